// A small synthesiser: oscillators with envelopes, drums, a circular mix bus
// (notes that ring past the end of a looped track wrap to its start, so the
// loop is seamless), and writers for 16-bit WAV and Ogg Vorbis files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kRate = 44100;

enum Wave { SQUARE, TRI, SAW, SINE, NOISE, FM, KICK, SNARE, HAT, OPENHAT, WAVE_COUNT };

struct Instr {
  Wave wave;
  double duty;          // square duty, or FM modulation ratio
  double a, d, s, r;    // envelope: attack, decay (s), sustain level, release (s)
  double vib_depth;     // semitones
  double vib_rate;      // Hz
  double cutoff;        // one-pole low-pass, Hz (0 = none)
  double gain;
  double pan;           // -1 left .. 1 right
  double slide;         // semitones per second of pitch drift (+ up)
};

struct Mix {
  std::vector<float> l, r;
  bool wrap = true;  // circular: samples past the end land at the start
};

Mix mix_new(int64_t frames, bool wrap);
// Adds one note: `len` samples held (then the release rings on), `note` a
// MIDI number (fractional allowed), velocity 0..1.
void mix_note(Mix& m, const Instr& in, int64_t start, int64_t len, double note, double vel, uint32_t seed);
// Feedback echo applied circularly (twice round, so the tail wraps too).
void mix_echo(Mix& m, int64_t delay, double feedback, double wet);
// Scales to the given peak with a gentle soft clip; returns the peak before.
double mix_master(Mix& m, double peak);

bool write_wav_mono(const std::string& path, const std::vector<float>& s);
bool write_ogg(const std::string& path, const Mix& m, float quality, int serial);
