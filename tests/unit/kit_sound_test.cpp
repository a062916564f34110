// The sound module over SDL_mixer on the dummy audio driver: channel bookkeeping,
// the silent fallbacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/function.h"
#include "kit/util_snd.h"
#include "support/harness.h"

namespace {

// A short 16-bit stereo 44.1 kHz WAV of a square wave.
void WriteWav(const std::string& path, int frames) {
  std::string d;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) d += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](uint16_t v) { d += static_cast<char>(v & 0xFF); d += static_cast<char>(v >> 8); };
  // Each frame holds two 16-bit samples, so 44100 frames give 176400 bytes, one second of sound.
  const uint32_t bytes = static_cast<uint32_t>(frames) * 4;
  // The RIFF size of 36 plus the data counts the "WAVE" tag, the 24-byte fmt chunk and the 8-byte
  // data header; the fields are PCM, 2 channels, 44100 Hz, 176400 bytes a second, 4-byte frames,
  // 16 bits.
  d += "RIFF"; u32(36 + bytes); d += "WAVEfmt "; u32(16); u16(1); u16(2); u32(44100); u32(44100 * 4); u16(4); u16(16);
  d += "data"; u32(bytes);
  // The sign flips every 50 frames, a 100-frame period, about 441 Hz at this rate.
  for (int i = 0; i < frames; i++) { int16_t s = (i / 50) % 2 ? 3000 : -3000; u16(static_cast<uint16_t>(s)); u16(static_cast<uint16_t>(s)); }
  WriteFileBytes(path, d.data(), d.size());
}

int ChannelsPlaying(int n) {
  int c = 0;
  // The comparison adds 1 for each channel whose entry names effect n.
  for (int i = 0; i < SOUND_CHANNELS; i++) c += chunkChannel[i] == n;
  return c;
}

class Sound : public ::testing::Test {
 protected:
  TestDir dir{false};
  void SetUp() override {
    soundInitBuffer();
    ASSERT_EQ(sound_use, 1) << "dummy audio driver expected";
    // Slots 0-9 each hold a one-second effect, long enough to still be playing when the tests
    // check the channels.
    for (int i = 0; i < 10; i++) {
      std::string p = "se" + std::to_string(i) + ".wav";
      WriteWav(p, 44100);
      soundLoadBufferSE(i, p.c_str());
    }
  }
  void TearDown() override { soundRelease(); }
};

TEST_F(Sound, AnEffectIsRestartedNotDoubledAndTheNinthIsDropped) {
  soundPlaySe(5);
  soundPlaySe(5);
  EXPECT_EQ(ChannelsPlaying(5), 1);
  soundStopSeAll();
  // Nine effects are started at once and only the first eight get a channel.
  for (int i = 0; i < 9; i++) soundPlaySe(i);
  for (int i = 0; i < 8; i++) EXPECT_EQ(ChannelsPlaying(i), 1) << i;
  EXPECT_EQ(ChannelsPlaying(8), 0);
  soundStopSe(3);
  EXPECT_EQ(ChannelsPlaying(3), 0);
  soundPlaySe(8);
  EXPECT_EQ(chunkChannel[3], 8) << "the lowest free channel is reused";
  // Slot 25 was never loaded, and -1 and 1000 fall outside the slots; none may take a channel.
  soundPlaySe(25);   // empty slot
  soundPlaySe(-1);
  soundPlaySe(1000);
  EXPECT_EQ(ChannelsPlaying(25) + ChannelsPlaying(1000), 0);
}

TEST_F(Sound, VolumeZeroStillStartsAndStops) {
  Set_Volume(0);
  EXPECT_EQ(play_sevol, 0);
  EXPECT_EQ(play_bgmvol, 0);
  soundPlaySe(2);
  EXPECT_EQ(ChannelsPlaying(2), 1);
  soundStopSe(2);
  EXPECT_EQ(ChannelsPlaying(2), 0);
}

TEST_F(Sound, AMissingEffectSilencesEverything) {
  // One failed load turns sound_use off, after which even the loaded effect 1 starts nothing.
  soundLoadBufferSE(11, "missing.wav");
  EXPECT_EQ(sound_use, 0);
  soundPlaySe(1);
  EXPECT_EQ(ChannelsPlaying(1), 0);
  soundLoadBuffer(0, "missing.ogg", -1);
  EXPECT_EQ(soundMusicLoaded(0), 0);
  soundPlayBgm(0);
  soundStopBgm(0);
  EXPECT_EQ(soundMusicPlaying(), 0);
}

TEST_F(Sound, MasterMusicVolumeIsAShareOfTheSetting) {
  soundSetVolumeBgm(100);
  soundSetVolumeMasterBgm(10);
  EXPECT_EQ(soundMusicVolume(), 10);
  EXPECT_EQ(play_bgmvol, 100);
}

}  // namespace
