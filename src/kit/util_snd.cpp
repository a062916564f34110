// Sound over SDL_mixer: numbered music and effect slots, channel bookkeeping,
// music and effect volumes. Every call is harmless when sound is unavailable.
#include "kit/util_snd.h"

#include "kit/sdl_api.h"
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <cstdio>
#include <cstring>

#ifdef TG_GP2X
static const int kChunkSize = 128;   // low effect latency on the handheld
#else
static const int kChunkSize = 4096;
#endif

static Mix_Music* music[SOUND_MUSIC_SLOTS];
static Mix_Chunk* chunk[SOUND_SE_SLOTS];
int32_t musicLoop[SOUND_MUSIC_SLOTS];
int32_t chunkChannel[SOUND_CHANNELS];
int32_t sound_use;
int32_t play_bgmvol;
int32_t play_sevol;
static bool s_audioOpen;
static int s_track = -1;  // the music last started by soundPlayBgm
static bool s_noDevice;  // a tool asked for silence: the device is never opened

static bool music_slot(int n) { return n >= 0 && n < SOUND_MUSIC_SLOTS; }
static bool se_slot(int n) { return n >= 0 && n < SOUND_SE_SLOTS; }

// Opens the audio device with the standard error stream muted: without a sound card
// the audio libraries below SDL print a screen of errors while they search. A
// failure is told in one line instead, and the game plays on without sound.
static bool open_audio_quietly() {
  fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int devnull = open("/dev/null", O_WRONLY);
  if (saved >= 0 && devnull >= 0) dup2(devnull, STDERR_FILENO);
  if (devnull >= 0) close(devnull);
  const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) >= 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, kChunkSize) == 0;
  fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (!ok) fprintf(stderr, "Tumblegate: no sound device, playing without sound (%s)\n", SDL_GetError());
  return ok;
}

void soundUseNoDevice() { s_noDevice = true; }

void soundInitBuffer() {
  play_bgmvol = 128;
  play_sevol = 128;
  for (int i = 0; i < SOUND_MUSIC_SLOTS; i++) { music[i] = nullptr; musicLoop[i] = 0; }
  for (int i = 0; i < SOUND_SE_SLOTS; i++) chunk[i] = nullptr;
  for (int c = 0; c < SOUND_CHANNELS; c++) chunkChannel[c] = -1;
  sound_use = 0;
  if (s_noDevice) return;
  s_audioOpen = open_audio_quietly();
  sound_use = s_audioOpen ? 1 : 0;
  if (s_audioOpen) Mix_VolumeMusic(128);
}

void soundLoadBuffer(int n, const char* path, int loops) {
  if (!music_slot(n) || music[n] || !s_audioOpen) return;
  music[n] = Mix_LoadMUS(path);
  musicLoop[n] = loops;
}

// Effects are RIFF WAVE files. Refuses, before the mixer allocates anything, a file
// that is not one or whose chunks claim more bytes than the file holds: a few
// hostile header bytes must not cost gigabytes. Returns 1 when the file may be
// handed to the mixer.
static int wav_file_ok(const char* path) {
  enum { MAX_BYTES = 64 << 20 };
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  unsigned char h[12];
  bool ok = fread(h, 1, sizeof h, f) == sizeof h && !memcmp(h, "RIFF", 4) && !memcmp(h + 8, "WAVE", 4);
  long len = ok && fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  ok = ok && len > 0 && len <= MAX_BYTES;
  for (long at = 12; ok && at + 8 <= len; ) {
    ok = fseek(f, at, SEEK_SET) == 0 && fread(h, 1, 8, f) == 8;
    const long chunk = static_cast<long>(h[4] | h[5] << 8 | h[6] << 16 | static_cast<uint32_t>(h[7]) << 24);
    ok = ok && chunk <= len - at - 8;
    at += 8 + chunk + (chunk & 1);  // chunks are padded to an even length
  }
  fclose(f);
  return ok ? 1 : 0;
}

void soundLoadBufferSE(int n, const char* path) {
  if (!se_slot(n)) return;
  if (chunk[n]) { Mix_FreeChunk(chunk[n]); chunk[n] = nullptr; }
  if (s_audioOpen && wav_file_ok(path)) chunk[n] = Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
  if (!chunk[n]) { sound_use = 0; return; }
  Mix_VolumeChunk(chunk[n], play_sevol);
}

void soundReleaseBuffer(int n) {
  if (!music_slot(n) || !music[n]) return;
  Mix_FreeMusic(music[n]);  // halts it first when it is playing
  music[n] = nullptr;
}

void soundPlayBgm(int n) {
  if (!music_slot(n) || !music[n] || sound_use != 1) return;
  Mix_PlayMusic(music[n], musicLoop[n]);
  Mix_VolumeMusic(play_bgmvol);
  s_track = n;
}

void soundStopBgm(int n) {
  if (sound_use != 1 || !music_slot(n) || !music[n]) return;
  Mix_HaltMusic();
}

void soundSetVolumeBgm(int v) { play_bgmvol = v; }

void soundSetVolumeAll(int v) {
  play_sevol = v;
  if (!s_audioOpen) return;
  for (int i = 0; i < SOUND_SE_SLOTS; i++)
    if (chunk[i]) Mix_VolumeChunk(chunk[i], v);
  Mix_VolumeMusic(v);
}

void soundSetVolumeMasterBgm(int p) {
  if (s_audioOpen) Mix_VolumeMusic(static_cast<int>(static_cast<int64_t>(p) * play_bgmvol / 100));
}

void soundStopSe(int n) {
  for (int c = 0; c < SOUND_CHANNELS; c++)
    if (chunkChannel[c] == n) {
      if (s_audioOpen) Mix_HaltChannel(c);
      chunkChannel[c] = -1;
    }
}

void soundStopSeAll() {
  for (int c = 0; c < SOUND_CHANNELS; c++) chunkChannel[c] = -1;
  if (s_audioOpen) Mix_HaltChannel(-1);
}

void soundPlaySe(int n) {
  if (sound_use == 0) return;
  soundStopSe(n);
  if (!se_slot(n) || !chunk[n]) return;
  for (int c = 0; c < SOUND_CHANNELS; c++)
    if (chunkChannel[c] == -1) {
      Mix_PlayChannelTimed(c, chunk[n], 0, -1);
      chunkChannel[c] = n;
      return;
    }
}

void soundPlayCtrl() {
  for (int c = 0; c < SOUND_CHANNELS; c++)
    if (chunkChannel[c] != -1 && (!s_audioOpen || !Mix_Playing(c))) chunkChannel[c] = -1;
}

void soundRelease() {
  for (int i = 0; i < SOUND_MUSIC_SLOTS; i++)
    if (music[i]) { Mix_FreeMusic(music[i]); music[i] = nullptr; }
  for (int i = 0; i < SOUND_SE_SLOTS; i++)
    if (chunk[i]) { Mix_FreeChunk(chunk[i]); chunk[i] = nullptr; }
  if (s_audioOpen) Mix_CloseAudio();
  s_audioOpen = false;
  sound_use = 0;
}

int soundMusicLoaded(int n) { return music_slot(n) && music[n] ? 1 : 0; }
int soundSeLoaded(int n) { return se_slot(n) && chunk[n] ? 1 : 0; }
int soundMusicPlaying() { return s_audioOpen && Mix_PlayingMusic() ? 1 : 0; }
int soundMusicTrack() { return soundMusicPlaying() ? s_track : -1; }
int soundMusicVolume() { return s_audioOpen ? Mix_VolumeMusic(-1) : 0; }
