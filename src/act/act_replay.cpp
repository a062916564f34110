// Replay recording and play-back, replay files, and the suspend files written at run end.
#include "act/act.h"

int32_t replay[REPLAY_MAX];
int32_t replay_time;
int32_t replay_time_MAX;
int32_t replay_load_key[REPLAY_KEYS];
int32_t save_data[SAVE_DATA_SIZE];
int32_t item_wk[ITEM_WK_SIZE];

void replay_input_save() {}
void replay_input_load() {}
int replay_file_save(int kind) { (void)kind; return -1; }
int replay_file_save_w() { return -1; }
int replay_file_load() { return 0; }
int save_file_w() { return 0; }
