// Drawing fixtures: fingerprints of drawn pixels (FNV-1a over the palette indices,
// row by row) for tests that compare what is drawn now with what an earlier way of
// drawing drew, and pictures of the test palette for them.
#pragma once
#include <cstdint>
#include <string>

constexpr uint64_t kFingerprintStart = 14695981039346656037ull;

// Folds the 320x240 screen into a running fingerprint.
uint64_t FoldScreen(uint64_t h);
// Folds every pixel of an image slot into a running fingerprint.
uint64_t FoldSlot(uint64_t h, int slot);

// A 640x480 frame overlay, drawn at (-160, -120) over the screen: a two-colour bezel
// outside the middle 320x240, and inside it a few opaque pixels (index 9) in the
// corners and scattered over the screen; everything else is index 0, the key.
void WriteFrameOverlay(const std::string& path);
