// The suspend record (save/work.sav): where the next run starts, written by the
// front end before a run and by the stage at its end. The file is a flag-table
// sized array of 32-bit entries; these are the ones that are read.
#pragma once

enum SaveDataIndex {
  SAVE_X = 0, SAVE_Y = 1,   // player position in map pixels
  SAVE_WORLD = 2,           // world (0 tutorial, 1, 2)
  SAVE_STAGE = 3,           // stage number 1..50
  SAVE_FACING = 4,
  SAVE_HP = 5, SAVE_HP2 = 6,
  SAVE_EDGE_LOCK = 9,
};
enum { SAVE_DATA_SIZE = 512 };  // entries the stage keeps of it
// A fresh run's record: the start position and hit points the front end writes.
enum { SAVE_START_X = 256, SAVE_START_Y = 48, SAVE_START_HP = 3 };
