// Writes a benchmark stage into the current folder: the four layer files of world 1
// stage 1 and the suspend record naming it.
#pragma once
#include <cstdint>

// Each grid holds the full layer (collision with its info block); items may be null.
void WriteBenchStage(const int32_t* map1, const int32_t* map2, const int32_t* items, const int32_t* snacks);
