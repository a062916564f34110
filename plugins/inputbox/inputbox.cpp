// inputbox: GetEditBox asks the user for one line of text in a modal dialog and
// copies the confirmed text into the host's buffer.
#include "inputbox.h"

#include "plugin_abi.h"

#include <stdint.h>
#include <string.h>

PLUGIN_EXPORT int32_t PLUGIN_CALL GetEditBox(void **args);

const char *ib_prompt;
char ib_text[IB_TEXT_SIZE];

// slot 0 the prompt, slot 1 a 1024-byte buffer for the text.  Always 1; when the
// dialog could not be shown the buffer receives the previously confirmed text.
int32_t PLUGIN_CALL GetEditBox(void **args) {
    ib_prompt = (const char *)args[0];
    ib_run_dialog();
    ib_prompt = nullptr;  // the host's string is not kept past the call
    ib_text[IB_TEXT_SIZE - 1] = 0;
    memcpy(args[1], ib_text, strlen(ib_text) + 1);
    return 1;
}

namespace {
const PluginRecord function_table[] = {
    {"GetEditBox", GetEditBox},
    {nullptr, nullptr},
};
}

PLUGIN_EXPORT const PluginRecord *PLUGIN_CALL InquireFunction(void) {
    return function_table;
}
