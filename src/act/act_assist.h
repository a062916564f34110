// Comfort and assists of the action stage: game speed, rotate hold or toggle, the
// undo of the last turns, showing the way (a shipped run played from the start,
// then the stage back as it was), the skip offered after repeated misses, and the
// mark that a run used an assist (such a clear keeps no record and writes no replay).
#pragma once
#include <cstdint>

#include "act/act.h"

enum { UNDO_TURNS = 8, SKIP_AFTER = 5, SPEED_FULL = 100 };

// 1 once this run used an assist (a slower speed, an undo, showing the way).
extern int32_t act_assisted;

// Run start (act_init, after the suspend record is read): clears the run's assists,
// counts the slower speed, loads the letters and the longer pause window.
void assist_run_start();
// Speed in percent for this frame: the stored speed while the player moves (play,
// turns, a miss), full speed for the start banner, the clear, the pause window and
// replay play-back (the stage's own replays; showing the way keeps the speed).
int assist_speed();

// Rotate as this frame's input sees it: held (hold mode), or armed (toggle mode, a
// push arms the turn for the next wall, a second push disarms). assist_rotate_step
// runs once at the start of the control step; assist_rotate_used when a turn starts.
void assist_rotate_step();
int assist_rotate_down();
void assist_rotate_used();

// Undo: rot_start notes the state before every turn; up to the last 8 are kept.
void assist_note_turn();
int assist_undo_count();
// Puts the stage back as it was just before the last turn started; 0 when none.
int assist_undo();

// Show the way: whether the stage the run started on has a shipped run; starting
// it from the pause window; the per-frame step that ends it (a push of pause,
// OK or cancel, or the run's clear) and puts the stage back.
int assist_way_available();
void assist_way_start();
int assist_way_showing();
void assist_way_step();

// Misses and retries on one stage; the pause window offers the skip from 5 on.
void assist_note_miss();
void assist_note_clear();
int assist_skip_offered();
void assist_skip();

// The HUD marks: the armed turn, the show-the-way banner.
void assist_drow();
