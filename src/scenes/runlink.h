// A shared run offered to the title (the browser page's #run= link): checked against
// the stage it names, stored as replay/shared.dat, and played back by the title once.
#pragma once
#include <cstdint>

// Checks a run code against this game's stage and, when it fits, stores its replay
// and keeps it for the title. Returns 0, or 1 with one line saying why in why.
int runlink_offer(const char* code, char* why, int why_size);
// A code handed in as the file run-link.txt in the game folder (the page writes it
// from its #run= link): the file is taken and its code offered; when it is refused,
// the reason is written to run-link.why for the page to show. The title calls this
// once a frame.
void runlink_poll();
extern const char kRunLinkFile[];
extern const char kRunLinkWhyFile[];
enum { RUNLINK_WHY_MAX = 160 };
// The title asks once a frame: 1 (with the stage) when a shared run waits to be
// played; it is then taken.
int runlink_take(int32_t* world, int32_t* stage);
