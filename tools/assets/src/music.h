// The seven music tracks: note data, arrangement, and rendering.
#pragma once
#include <cstdint>
#include <string>

#include "synth.h"

constexpr int kTrackCount = 7;

// File name of track n under sound/bgm/ ("01.ogg" .. "07.ogg").
std::string track_file(int n);
// Whether track n repeats (every track but the ending).
bool track_loops(int n);
// Length of track n in sample frames: a looped track is exactly its bars,
// so it loops sample-exactly; the ending adds its closing chord's ring.
int64_t track_frames(int n);
// Renders track n (stereo, 44.1 kHz).
Mix render_track(int n);
