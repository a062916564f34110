// Sound: seven music tracks and nineteen effects loaded once into numbered slots,
// played by number over SDL_mixer; the module remembers which effect each of the
// eight channels plays so an effect never overlaps itself.
#pragma once
#include <cstdint>

enum { SOUND_MUSIC_SLOTS = 32, SOUND_SE_SLOTS = 32, SOUND_CHANNELS = 8 };

extern int32_t musicLoop[SOUND_MUSIC_SLOTS];
extern int32_t chunkChannel[SOUND_CHANNELS];
extern int32_t sound_use;
extern int32_t play_bgmvol;
extern int32_t play_sevol;

void soundInitBuffer();
// Called before soundInitBuffer by tools that need no sound: no audio device is
// opened and every sound call stays quiet.
void soundUseNoDevice();
void soundLoadBuffer(int n, const char* path, int loops);
void soundReleaseBuffer(int n);  // frees music slot n (a new track can then be loaded into it)
void soundLoadBufferSE(int n, const char* path);
void soundPlayBgm(int n);
void soundStopBgm(int n);
void soundSetVolumeBgm(int v);
void soundSetVolumeAll(int v);
void soundSetVolumeMasterBgm(int p);
void soundPlaySe(int n);
void soundStopSe(int n);
void soundStopSeAll();
void soundPlayCtrl();
void soundRelease();

// For tests and the options scene: whether slot n holds a sound, whether music plays,
// and which effect channel c is playing (-1 free).
int soundMusicLoaded(int n);
int soundSeLoaded(int n);
int soundMusicPlaying();
int soundMusicTrack();   // number of the music playing now, -1 when none plays
int soundMusicVolume();
