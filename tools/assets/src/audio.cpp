// Sound effects (sound/se/*.wav, 44.1 kHz 16-bit mono) made with the
// synthesiser, and the music tracks written as Ogg Vorbis (sound/bgm/*.ogg).
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "gen.h"
#include "music.h"
#include "synth.h"

namespace {

int64_t secs(double s) { return (int64_t)(s * kRate); }

Instr tone(Wave w, double duty, double a, double d, double s, double r, double gain, double slide = 0, double cutoff = 0) {
  return Instr{w, duty, a, d, s, r, 0, 0, cutoff, gain, 0, slide};
}

std::vector<float> finish(Mix& m, double peak) {
  mix_master(m, peak);
  // fade the last 5 ms so every effect ends on silence
  size_t n = m.l.size(), f = std::min<size_t>(n, 220);
  for (size_t i = 0; i < f; ++i) m.l[n - 1 - i] *= (float)i / (float)f;
  return m.l;
}

// Clear jingle: an arpeggio up the key of the area and a held chord; areas
// later in the game sit higher and use brighter waves.
std::vector<float> jingle(int area, bool record) {
  double len = record ? 1.7 : 1.2;
  Mix m = mix_new(secs(len), false);
  static const int keys[5] = {60, 62, 64, 65, 67};
  static const double duty[5] = {0.5, 0.4, 0.3, 0.25, 0.125};
  int root = keys[area];
  Instr lead = tone(SQUARE, duty[area], 0.003, 0.1, 0.55, 0.25, 0.25, 0, 2500 + area * 1500);
  Instr bell = tone(FM, 2.0 + area * 0.5, 0.002, 0.5, 0, 0.4, 0.2 + area * 0.03);
  Instr bass = tone(TRI, 0, 0.003, 0.2, 0.6, 0.3, 0.4);
  const int up[] = {0, 4, 7, 12, 16};
  double st = record ? 0.075 : 0.09;
  int notes = record ? 5 : 4;
  for (int i = 0; i < notes; ++i) mix_note(m, lead, secs(i * st), secs(st * 0.9), root + up[i], 1.0, 10 + i);
  double hold = notes * st;
  int top = record ? 24 : 12;
  for (int k : {0, 4, 7}) mix_note(m, lead, secs(hold), secs(len - hold - 0.35), root + top + k - 12, 0.8, 20 + k);
  mix_note(m, bell, secs(hold), secs(0.4), root + top, 1.0, 30);
  if (record) {
    mix_note(m, bell, secs(hold + 0.15), secs(0.3), root + top + 7, 0.8, 31);
    mix_note(m, bell, secs(hold + 0.3), secs(0.3), root + top + 12, 0.7, 32);
  }
  mix_note(m, bass, secs(hold), secs(len - hold - 0.4), root - 12, 1.0, 40);
  return finish(m, 0.8);
}

std::vector<float> effect(int n) {
  switch (n) {
    case 0: {  // rotation done: a heavy thunk, a clack, a bright ding
      Mix m = mix_new(secs(0.45), false);
      mix_note(m, tone(KICK, 0, 0, 0.25, 0, 0, 0.9), 0, 0, 0, 1, 1);
      mix_note(m, tone(NOISE, 0, 0.001, 0.04, 0, 0.02, 0.35, 0, 3000), 0, secs(0.02), 60, 1, 2);
      mix_note(m, tone(FM, 3.0, 0.002, 0.35, 0, 0.1, 0.35), secs(0.03), secs(0.05), 88, 1, 3);
      mix_note(m, tone(FM, 3.0, 0.002, 0.35, 0, 0.1, 0.25), secs(0.09), secs(0.05), 95, 1, 4);
      return finish(m, 0.85);
    }
    case 1: {  // damage: a falling buzz with a wobble
      Mix m = mix_new(secs(0.45), false);
      Instr b{SQUARE, 0.5, 0.002, 0.1, 0.7, 0.1, 0.8, 18, 3000, 0.5, 0, -36};
      mix_note(m, b, 0, secs(0.32), 76, 1, 1);
      return finish(m, 0.6);
    }
    case 2: {  // catch: a quick rising sparkle
      Mix m = mix_new(secs(0.45), false);
      Instr s = tone(SQUARE, 0.125, 0.001, 0.05, 0.5, 0.08, 0.4, 0, 7000);
      const int up[] = {84, 88, 91, 96};
      for (int i = 0; i < 4; ++i) mix_note(m, s, secs(i * 0.045), secs(0.04), up[i], 1, 1 + i);
      mix_note(m, tone(FM, 4.0, 0.001, 0.3, 0, 0.1, 0.3), secs(0.18), secs(0.05), 103, 1, 9);
      return finish(m, 0.8);
    }
    case 3: {  // landing: a soft thud
      Mix m = mix_new(secs(0.12), false);
      mix_note(m, tone(NOISE, 0, 0.001, 0.05, 0, 0.02, 0.5, 0, 600), 0, secs(0.02), 60, 1, 1);
      mix_note(m, tone(SINE, 0, 0.001, 0.08, 0, 0.02, 0.6, -40), 0, secs(0.03), 40, 1, 2);
      return finish(m, 0.55);
    }
    case 4: {  // refused: two low buzzes
      Mix m = mix_new(secs(0.3), false);
      Instr b = tone(SQUARE, 0.5, 0.002, 0.05, 0.8, 0.02, 0.4, 0, 1500);
      mix_note(m, b, 0, secs(0.08), 43, 1, 1);
      mix_note(m, b, secs(0.13), secs(0.1), 42, 1, 2);
      return finish(m, 0.5);
    }
    case 5: {  // menu select: a short blip
      Mix m = mix_new(secs(0.07), false);
      mix_note(m, tone(SQUARE, 0.25, 0.001, 0.03, 0.4, 0.02, 0.5, 30, 8000), 0, secs(0.035), 88, 1, 1);
      return finish(m, 0.55);
    }
    case 6: {  // switch: click then a two-tone chime
      Mix m = mix_new(secs(0.3), false);
      mix_note(m, tone(NOISE, 0, 0.0005, 0.01, 0, 0.005, 0.5, 0, 5000), 0, secs(0.005), 60, 1, 1);
      Instr c = tone(SQUARE, 0.25, 0.001, 0.06, 0.5, 0.08, 0.35, 0, 6000);
      mix_note(m, c, secs(0.02), secs(0.06), 81, 1, 2);
      mix_note(m, c, secs(0.09), secs(0.08), 88, 1, 3);
      return finish(m, 0.7);
    }
    case 7: {  // jump: a rising sweep
      Mix m = mix_new(secs(0.18), false);
      mix_note(m, tone(SQUARE, 0.25, 0.002, 0.05, 0.6, 0.04, 0.5, 90, 6000), 0, secs(0.12), 62, 1, 1);
      return finish(m, 0.6);
    }
    default: {  // rotation start: a whoosh with a rising "pwa"
      Mix m = mix_new(secs(0.5), false);
      Instr w{NOISE, 0, 0.15, 0.2, 0.3, 0.15, 0, 0, 1200, 0.35, 0, 0};
      mix_note(m, w, 0, secs(0.3), 60, 1, 1);
      Instr p{SINE, 0, 0.02, 0.2, 0.6, 0.15, 0.5, 9, 0, 0.5, 0, 24};
      mix_note(m, p, secs(0.02), secs(0.25), 55, 1, 2);
      Instr q{TRI, 0, 0.02, 0.2, 0.5, 0.15, 0.3, 9, 0, 0.3, 0, 24};
      mix_note(m, q, secs(0.05), secs(0.22), 67, 1, 3);
      return finish(m, 0.75);
    }
  }
}

}  // namespace

void gen_sounds(const std::string& out) {
  static const char* names[9] = {"atk1", "damage", "l1", "landing", "msg", "select", "sw", "jump", "puwa"};
  int failed = 0;
  for (int n = 0; n < 9; ++n) failed += !write_wav_mono(out + "/sound/se/" + names[n] + ".wav", effect(n));
  for (int k = 0; k < 10; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/sound/se/se%02d.wav", k + 1);
    failed += !write_wav_mono(out + name, jingle(k % 5, k < 5));
  }
  // music: each track is independent, so render them on worker threads
  std::vector<std::thread> workers;
  std::vector<int> ok(kTrackCount, 0);
  for (int t = 0; t < kTrackCount; ++t)
    workers.emplace_back([&, t] {
      Mix m = render_track(t);
      ok[(size_t)t] = write_ogg(out + "/sound/bgm/" + track_file(t), m, 0.25f, 0x54470000 + t);
    });
  for (auto& w : workers) w.join();
  for (int t = 0; t < kTrackCount; ++t) failed += !ok[(size_t)t];
  if (failed) std::fprintf(stderr, "tg_assetgen: %d sound files could not be written\n", failed);
}
