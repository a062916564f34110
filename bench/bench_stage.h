// The benchmarks' working folder, program start-up and stage files (the four layer
// files of world 1 stage 1 and the suspend record naming it).
#pragma once
#include <cstdint>

// Makes a fresh folder (named from prefix) with save/ and the built image/ and sound/
// linked in, and works there.
void EnterBenchFolder(const char* prefix);

// Brings the program up as the real start-up does (dummy drivers), once per process.
void BenchProgramUp();

// Each grid holds the full layer (collision with its info block); items may be null.
void WriteBenchStage(const int32_t* map1, const int32_t* map2, const int32_t* items, const int32_t* snacks);
