// Terminal dialog layer of the input box for systems without the Windows dialog
// manager: the prompt goes to standard error, the edit line is read from
// standard input and Enter stands for OK.  End of input before Enter means the
// dialog could not be shown, so the previous text stays.
#include "inputbox.h"

#include <stdio.h>
#include <string.h>

void ib_run_dialog(void) {
    fprintf(stderr, "%s\n> ", ib_prompt ? ib_prompt : "");
    fflush(stderr);

    char line[IB_TEXT_SIZE];
    size_t length = 0;
    int c;
    while ((c = getchar()) != EOF && c != '\n') {
        if (c == '\r' || c == 0)
            continue;  // an edit box holds neither
        if (length < IB_TEXT_SIZE - 1)
            line[length++] = (char)c;
    }
    if (c == EOF)
        return;
    line[length] = 0;
    memcpy(ib_text, line, length + 1);
}
