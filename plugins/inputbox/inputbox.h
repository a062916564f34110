// State shared by GetEditBox and the platform's dialog layer.  Calls must not
// overlap: the prompt and the text buffer are module state.
#ifndef TG_INPUTBOX_H
#define TG_INPUTBOX_H

enum { IB_TEXT_SIZE = 1024 };  // edit text: at most 1023 bytes and a NUL

extern const char *ib_prompt;     // prompt of the running call (slot 0)
extern char ib_text[IB_TEXT_SIZE];  // last confirmed text, kept until the next OK

// Shows the input dialog modally and returns when it ends.  On OK, ib_text
// receives the entered text (cut to 1023 bytes); otherwise ib_text is unchanged.
void ib_run_dialog(void);

#endif
