// Without a sound device the game starts silently with one line on standard error,
// however much the audio libraries below SDL have to say while they search.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "kit/util_snd.h"

namespace {

TEST(SoundQuiet, NoDeviceIsOneLine) {
  // ALSA asked for a sound card this machine cannot have: the same search and the
  // same errors as on a machine without any.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CARD", "99", 1);
  testing::internal::CaptureStderr();
  soundInitBuffer();
  const std::string err = testing::internal::GetCapturedStderr();
  soundRelease();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("ALSA_CARD");
  EXPECT_EQ(sound_use, 0);
  EXPECT_EQ(err.find("Tumblegate: no sound device"), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;

  // With a device (the dummy driver) nothing is printed and sound is on.
  testing::internal::CaptureStderr();
  soundInitBuffer();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sound_use, 1);
  soundRelease();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
