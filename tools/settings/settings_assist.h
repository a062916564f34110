// tumblegate-settings: the comfort settings of the options' assist page
// (game speed, rotate hold or toggle, the ghost switch).
#pragma once

enum { ASSIST_SET = 0, ASSIST_BAD_VALUE = 2, ASSIST_NOT_MINE = -1 };

// `set NAME VALUE` for speed 50..100 (steps of 10), rotate hold|toggle, ghost on|off:
// ASSIST_SET with the flag table changed and the new value printed, ASSIST_BAD_VALUE
// with the message printed, ASSIST_NOT_MINE for any other name.
int assist_set(const char* name, const char* value);
// The three lines of `show`.
void assist_show();
