// Packed time: how the stage timer, the best times, the targets and the clear
// screen hold a time in one number, 1000000 + 10000 * minutes + 100 * seconds +
// frames (60 frames a second). Its decimal groups are what the screens draw.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  PACKED_TIME_ZERO = 1000000,  // 0:00:00
  PACKED_MINUTE = 10000,       // weight of the minutes group
  PACKED_SECOND = 100,         // weight of the seconds group
  FRAMES_PER_SECOND = 60,
  PACKED_MINUTES_MAX = 59,     // the stage timer stops at 59:59:59
};

inline int32_t pack_time(int minutes, int seconds, int frames) {
  return PACKED_TIME_ZERO + PACKED_MINUTE * minutes + PACKED_SECOND * seconds + frames;
}

// The two-digit groups of a packed value, read as the screens read them:
// (value / weight) mod 100, so that a wild stored value shows its own digits.
inline int packed_group(int32_t t, int32_t weight) {
  return weight == 0 ? 0 : static_cast<int>(static_cast<int64_t>(t) / weight % 100);
}
inline int packed_minutes(int32_t t) { return packed_group(t, PACKED_MINUTE); }
inline int packed_seconds(int32_t t) { return packed_group(t, PACKED_SECOND); }
inline int packed_frames(int32_t t) { return packed_group(t, 1); }

// A packed time as its three groups "mm:ss:ff", as the tools print it.
struct PackedText { char s[16]; };
inline PackedText packed_text(int32_t t) {
  PackedText p;
  snprintf(p.s, sizeof p.s, "%02d:%02d:%02d", packed_minutes(t), packed_seconds(t), packed_frames(t));
  return p;
}

// A packed time in frames, and frames packed (held at 59:59:59, as the timer holds).
inline int packed_to_frames(int32_t t) {
  const int32_t r = t - PACKED_TIME_ZERO;
  return (r / PACKED_MINUTE * 60 + r / PACKED_SECOND % 100) * FRAMES_PER_SECOND + r % 100;
}
inline int32_t packed_from_frames(int frames) {
  const int minute = 60 * FRAMES_PER_SECOND;
  const int most = (PACKED_MINUTES_MAX + 1) * minute - 1;
  if (frames > most) frames = most;
  return pack_time(frames / minute, frames / FRAMES_PER_SECOND % 60, frames % FRAMES_PER_SECOND);
}
