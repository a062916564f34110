// The saved state of a run of the action stage: every global the stage changes
// during play, as one flat byte image that can be saved and loaded at any frame.
// The solver searches with it and the pause window keeps its last turns with it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "act/act.h"

// Bytes of the image the two grids take; they come first (collision layer, then
// decoration layer), so a caller can pool them apart from the rest.
enum { ACT_STATE_GRID_BYTES = 2 * MAP_CELLS * 4 };

// Bytes of a whole image (the same for every run of the build).
size_t act_state_size();
// Copies the run's state into buf (act_state_size() bytes).
void act_state_save(void* buf);
// Puts a state saved by act_state_save back into the stage's globals. The flag
// table is part of it, as the stage writes the run's records and counters there.
void act_state_load(const void* buf);
// The same for bytes [from, from + bytes) of the image alone, for a caller that
// keeps the grids apart from the rest.
void act_state_read(void* buf, size_t from, size_t bytes);
void act_state_write(const void* buf, size_t from, size_t bytes);
