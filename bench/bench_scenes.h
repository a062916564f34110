// The benchmarks' stages and frames: a typical stage and a crowded one written into
// throw-away folders (removed at exit), the program brought up headless, and one
// frame of each kind as a function of its own, so that callgrind can count exactly
// that frame (--toggle-collect).
#pragma once
#include <cstdint>

// Makes the stage current: on first use its folder (with the built image/ and sound/
// linked in) and its files are written and the program is brought up; then, whenever
// another stage was current, the run is started again (act_init).
void UseTypicalStage();
// Every item kind (50 items, 25 of them on ropes), 30 snacks and 80 sparks on screen.
void UseCrowdedStage();

// One frame of play on the current stage (act_drow, nothing presented).
void PlayFrame();
// One frame of a turning stage: the shown angle steps from angle by 5 degrees and the
// snapshot (made before) is drawn turned by it.
void TurnFrame(int angle);
// The snapshot at the start of a turn.
void SnapshotFrame();
// One play frame of the crowded stage, its sparks restored first.
void CrowdedFrame();
