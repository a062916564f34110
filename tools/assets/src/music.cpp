// Songs written as note data: per section a chord per bar and a melody line
// (note:steps tokens, 16 steps to the bar, "|" between bars); per song the
// accompaniment patterns and instruments that turn the chords into parts.
#include "music.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// id is matched against the song's arrangement letters regardless of case.
struct Section {
  char id;
  const char* chords;  // one chord per bar; "C,G" splits a bar in halves
  const char* melody;
};

struct Style {
  // The lead always plays. The bass, arpeggio and chord parts and the drums play only when their
  // pattern string is non-empty, and the pad only when pad_on is set.
  Instr lead, arp, bass, chord, pad;
  const char* bass_pat;   // per step: 1 root, 5 fifth, 8 octave, 3 third, . rest, - hold
  const char* arp_pat;    // per step: 0-3 chord tone (3 = root an octave up), . rest
  const char* chord_pat;  // per step: x = short chord hit
  bool pad_on;
  // 16-character step strings where 'x' marks a hit. An empty string silences that drum.
  const char* kick;
  const char* snare;
  const char* hat;        // x closed, o open
  int arp_octave;         // MIDI octave base of the arpeggio (60 = C4)
  double echo_beats;      // echo delay in 16th steps (0 = none)
  // Passed to mix_echo together with the delay.
  double echo_fb;
};

struct Song {
  // One bar is 16 of these. A step of 5000 makes an 80000-frame bar.
  int step;            // samples per 16th step
  // Also decides the length: a looped track has no tail and no fade.
  bool loop;
  const char* arrangement;  // section ids; lower case = melody an octave up
  // Exactly two sections. An arrangement letter that matches neither adds no sound and no length.
  Section sec[2];
  Style style;
};

// Instruments: wave, duty, a, d, s, r, vibrato depth, rate, cutoff, gain, pan, slide
const Instr kLeadSq{SQUARE, 0.25, 0.005, 0.12, 0.65, 0.08, 0.12, 5.5, 6000, 0.20, 0.0, 0};
const Instr kLeadTri{TRI, 0, 0.01, 0.2, 0.7, 0.15, 0.15, 5.0, 0, 0.34, 0.0, 0};
const Instr kLeadSaw{SAW, 0, 0.02, 0.2, 0.6, 0.12, 0.2, 5.0, 2400, 0.18, 0.0, 0};
const Instr kBell{FM, 3.5, 0.002, 0.6, 0.0, 0.5, 0, 0, 0, 0.26, 0.0, 0};
const Instr kArpSq{SQUARE, 0.125, 0.002, 0.08, 0.0, 0.04, 0, 0, 5000, 0.09, -0.45, 0};
const Instr kArpBell{FM, 2.0, 0.002, 0.35, 0.0, 0.3, 0, 0, 0, 0.10, 0.45, 0};
const Instr kBassTri{TRI, 0, 0.004, 0.15, 0.6, 0.05, 0, 0, 0, 0.42, 0.0, 0};
const Instr kBassSaw{SAW, 0, 0.004, 0.1, 0.5, 0.04, 0, 0, 700, 0.30, 0.0, 0};
const Instr kBassSine{SINE, 0, 0.01, 0.3, 0.7, 0.2, 0, 0, 0, 0.45, 0.0, 0};
const Instr kChordSq{SQUARE, 0.3, 0.003, 0.07, 0.0, 0.05, 0, 0, 3500, 0.06, 0.35, 0};
const Instr kPadSaw{SAW, 0, 0.35, 0.5, 0.7, 0.5, 0.08, 4.0, 1400, 0.05, -0.2, 0};
const Instr kNone{SINE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Drums are triggered with length 0 and note 0, so their envelope sets how long they sound.
const Instr kKick{KICK, 0, 0, 0.3, 0, 0, 0, 0, 0, 0.55, 0.0, 0};
const Instr kSnare{SNARE, 0, 0, 0.2, 0, 0, 0, 0, 9000, 0.30, 0.1, 0};
const Instr kHat{HAT, 0, 0, 0.05, 0, 0, 0, 0, 0, 0.12, 0.35, 0};
const Instr kOpenHat{OPENHAT, 0, 0, 0.25, 0, 0, 0, 0, 0, 0.10, 0.35, 0};

// Indexed by track number. Every melody bar must total 16 steps and every section must have one
// melody bar per chord, or rendering stops with an error.
const Song kSongs[kTrackCount] = {
  // 0 title: C major, bright and quick
  {5000, true, "AABa",
   {{'A', "C G Am F C G F G",
     "E5:4 G5:4 C6:6 B5:2 | A5:4 G5:4 D5:8 | E5:2 D5:2 C5:4 E5:4 A5:4 | G5:6 F5:2 E5:4 C5:4 |"
     "E5:4 G5:4 C6:4 E6:4 | D6:6 C6:2 B5:4 G5:4 | A5:4 C6:4 F5:4 A5:4 | G5:12 r:4"},
    {'B', "Am F C G Am F D7 G7",
     "C6:3 B5:1 A5:4 E5:4 A5:4 | C6:4 A5:4 F5:8 | G5:3 E5:1 C5:4 E5:4 G5:4 | B5:8 D6:8 |"
     "C6:3 B5:1 A5:4 E6:4 C6:4 | A5:4 F5:4 C6:8 | D6:4 C6:4 A5:4 F#5:4 | G5:4 B5:4 D6:4 F6:4"}},
   {kLeadSq, kArpSq, kBassTri, kNone, kPadSaw, "1.......5...8...", "0123012301230123", "", true,
    "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.xo", 60, 3, 0.3}},
  // 1 green meadow: G major, bouncy two-step
  {5500, true, "ABA",
   {{'A', "G C G D G C D G",
     "B4:2 D5:2 G5:4 F#5:2 G5:2 A5:4 | G5:4 E5:4 C5:4 E5:4 | D5:2 B4:2 G4:4 B4:2 D5:2 G5:4 | F#5:4 E5:4 D5:8 |"
     "B4:2 D5:2 G5:4 A5:2 B5:2 C6:4 | B5:4 A5:4 G5:4 E5:4 | F#5:4 A5:4 D6:4 C6:4 | B5:8 G5:4 r:4"},
    {'B', "Em C G D Em C A7 D7",
     "E5:4 G5:4 B5:6 A5:2 | G5:4 E5:4 C5:8 | D5:4 G5:4 B5:4 D6:4 | C6:4 B5:4 A5:8 |"
     "B5:4 G5:4 E5:6 F#5:2 | G5:4 A5:4 E5:8 | C#5:4 E5:4 A5:4 G5:4 | F#5:4 A5:4 D6:4 C6:4"}},
   {kLeadTri, kNone, kBassTri, kChordSq, kNone, "1...5...1...5...", "", "..x...x...x...x.", false,
    "x.......x.......", "....x.......x...", "..x...x...x...x.", 60, 6, 0.2}},
  // 2 sunset canyon: D minor, a lonely trail song
  {5900, true, "ABA",
   {{'A', "Dm C Dm Am Dm C Bb A7",
     "D5:6 A4:2 D5:4 F5:4 | E5:6 C5:2 G4:8 | D5:4 F5:4 A5:4 G5:2 F5:2 | E5:12 r:4 |"
     "A5:6 G5:2 F5:4 D5:4 | E5:6 G5:2 C6:8 | Bb5:4 A5:4 G5:4 F5:4 | E5:8 C#5:8"},
    {'B', "F C Bb F Gm Dm Bb A7",
     "A5:4 C6:4 F5:8 | G5:4 E5:4 C5:8 | D5:4 F5:4 Bb5:6 A5:2 | A5:12 r:4 |"
     "G5:4 Bb5:4 D6:6 C6:2 | A5:4 F5:4 D5:8 | F5:4 G5:4 Bb5:4 D6:4 | C#6:8 E5:8"}},
   {kLeadSaw, kNone, kBassTri, kChordSq, kNone, "1..1..5.1..1..5.", "", "x..x..x.x..x..x.", false,
    "x.....x.x.......", "....x.......x...", "x..x..x.x..x..x.", 60, 4, 0.25}},
  // 3 crystal cave: A minor, slow bells and a low drone
  {6900, true, "ABa",
   {{'A', "Am F C E Am F Dm E",
     "E5:8 A5:8 | C6:8 A5:4 F5:4 | G5:8 E5:4 C5:4 | B4:12 r:4 |"
     "E5:4 A5:4 C6:4 E6:4 | D6:8 C6:4 A5:4 | F5:6 A5:2 D6:8 | B5:8 G#5:8"},
    {'B', "F G Em Am Dm G C E7",
     "A5:4 C6:4 F6:8 | D6:8 B5:8 | G5:4 B5:4 E6:8 | C6:8 A5:8 |"
     "A5:4 F5:4 D5:8 | B5:4 D6:4 G5:8 | E6:6 D6:2 C6:8 | B5:8 G#5:4 E5:4"}},
   {kBell, kArpBell, kBassSine, kNone, kPadSaw, "1-------5-------", "0.1.2.3.2.1.0.1.", "", true,
    "", "", "......x.......x.", 72, 6, 0.45}},
  // 4 night ruins: E minor, driving
  {4720, true, "AABA",
   {{'A', "Em C D Bm Em C Am B7",
     "E5:2 E5:2 G5:2 B5:2 A5:4 G5:4 | E5:4 G5:4 C6:4 B5:4 | A5:2 A5:2 F#5:2 D5:2 A5:4 F#5:4 | B5:12 r:4 |"
     "E5:2 G5:2 B5:2 E6:2 D6:4 B5:4 | C6:4 B5:4 G5:4 E5:4 | A5:4 C6:4 E6:4 C6:4 | D#6:8 B5:8"},
    {'B', "C D G Em Am B7 Em B7",
     "G5:4 E5:4 C5:4 E5:4 | F#5:4 A5:4 D6:8 | B5:4 G5:4 D5:4 G5:4 | E5:8 B4:8 |"
     "C6:4 A5:4 E5:4 A5:4 | D#6:4 B5:4 F#5:8 | G5:4 B5:4 E6:8 | F#6:8 D#6:8"}},
   {kLeadSq, kArpSq, kBassSaw, kNone, kNone, "1.1.1.1.1.1.8.5.", "0.2.3.2.0.2.3.2.", "", false,
    "x.....x.x.....x.", "....x.......x..x", "xxxxxxxxxxxxxxxo", 48, 3, 0.25}},
  // 5 sky garden: F major, airy and bright
  {5250, true, "ABA",
   {{'A', "F C Dm Bb F C Bb C",
     "A5:4 C6:4 F6:6 E6:2 | D6:4 C6:4 G5:8 | A5:4 D6:4 F6:4 E6:4 | D6:12 r:4 |"
     "C6:4 A5:4 F5:4 A5:4 | G5:4 C6:4 E6:8 | D6:4 F6:4 Bb5:4 D6:4 | C6:8 E6:8"},
    {'B', "Bb C Am Dm Gm C F C7",
     "D6:4 F6:4 Bb6:8 | G6:4 E6:4 C6:8 | C6:4 E6:4 A6:8 | F6:4 D6:4 A5:8 |"
     "Bb5:4 D6:4 G6:8 | E6:4 G6:4 C7:8 | A6:6 G6:2 F6:8 | E6:4 D6:4 C6:4 Bb5:4"}},
   {kLeadTri, kArpSq, kBassTri, kNone, kPadSaw, "1.....5.8.....5.", "0123321001233210", "", true,
    "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", 72, 3, 0.3}},
  // 6 ending: C major, slow, plays once
  {7875, false, "AB",
   {{'A', "C Am F G C Am Dm G",
     "G5:8 E5:4 C5:4 | A5:8 C6:8 | F5:4 A5:4 C6:4 A5:4 | G5:12 r:4 |"
     "E5:4 G5:4 C6:8 | B5:4 A5:4 E5:8 | F5:4 A5:4 D6:4 C6:4 | B5:8 D6:8"},
    {'B', "F G Em Am F G C C",
     "A5:4 C6:4 F6:8 | D6:8 B5:8 | G5:4 B5:4 E6:8 | C6:12 r:4 |"
     "A5:4 C6:4 F6:4 A6:4 | G6:8 F6:4 D6:4 | E6:16 | C6:16"}},
   {kLeadTri, kArpBell, kBassSine, kNone, kPadSaw, "1-------5-------", "0...1...2...1...", "", true,
    "", "", "", 72, 6, 0.35}},
};

// Extra frames added only to non-looping tracks. render_track fades them linearly to silence.
const int64_t kEndingTail = 3 * kRate;  // the last chord rings out

// Turns a name such as "C#5" into 12*(octave+1) + semitone. "A4" gives 69 and "C#5" gives 73.
// Without a digit the octave is 4. The first character must be a letter A to G in either case, and
// a sharp or flat sign must be '#' or lower-case 'b'. *used receives the count of characters read.
int note_number(const std::string& s, size_t* used) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  size_t i = 0;
  int n = base[std::toupper(s[i]) - 'A'];
  ++i;
  if (i < s.size() && s[i] == '#') { ++n; ++i; }
  else if (i < s.size() && s[i] == 'b') { --n; ++i; }
  int oct = 4;
  if (i < s.size() && std::isdigit((unsigned char)s[i])) { oct = s[i] - '0'; ++i; }
  if (used) *used = i;
  return 12 * (oct + 1) + n;
}

struct Chord { int root; int tones[4]; };

Chord parse_chord(const std::string& s) {
  size_t used;
  Chord c;
  // The octave is discarded by % 12, so "Am" gives root 9.
  c.root = note_number(s, &used) % 12;  // pitch class
  std::string q = s.substr(used);
  // an octave digit is not part of chord symbols; qualities follow the root
  int third = 4, fifth = 7, top = 12;
  // rfind(x, 0) == 0 is a prefix test. "m7" and "maj7" are checked before "m" because both also
  // start with "m". For example "Am7" gets third 3 and top 10.
  if (q.rfind("m7", 0) == 0) { third = 3; top = 10; }
  else if (q.rfind("maj7", 0) == 0) top = 11;
  else if (q.rfind("m", 0) == 0) third = 3;
  else if (q.rfind("7", 0) == 0) top = 10;
  else if (q.rfind("dim", 0) == 0) { third = 3; fifth = 6; }
  else if (q.rfind("sus4", 0) == 0) third = 5;
  // tones[] are semitone offsets from the root: 0, third, fifth, top.
  c.tones[0] = 0;
  c.tones[1] = third;
  c.tones[2] = fifth;
  c.tones[3] = top;
  return c;
}

// Spaces are put around every '|' so bar marks become their own tokens even when written against a
// note. The text is then split on whitespace. "C,G" stays one token, so it counts as one bar.
std::vector<std::string> split(const std::string& text) {
  std::string s;
  for (char ch : text) {
    if (ch == '|') s += " | ";
    else s += ch;
  }
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// Reports the bar 1-based and exits with status 1. Since it never returns, callers need no path
// after the check.
[[noreturn]] void bad_data(const char* what, int song, char sec, int bar) {
  std::fprintf(stderr, "tg_assetgen: song %d section %c bar %d: %s\n", song, sec, bar + 1, what);
  std::exit(1);
}

// A section's length in bars is its count of chord tokens.
int section_bars(const Section& s) { return (int)split(s.chords).size(); }

// Sums each arrangement letter's section length. "AABa" with 8-bar sections gives 32.
int song_bars(const Song& s) {
  int bars = 0;
  for (const char* a = s.arrangement; *a; ++a)
    for (const Section& sec : s.sec)
      if (sec.id == std::toupper(*a)) bars += section_bars(sec);
  return bars;
}

// start is a frame offset. up raises only the melody by 12 semitones.
void render_section(Mix& m, const Song& song, int songno, const Section& sec, int64_t start, bool up) {
  const Style& st = song.style;
  int64_t step = song.step;
  std::vector<std::string> chords = split(sec.chords);
  int bars = (int)chords.size();
  // The seed depends on song and start step, and is then incremented per note. Every note gets its
  // own value and a re-render produces the same output. Song 0 starting at bar 8 begins with seed
  // 128, since 8*16*5000/5000 = 128.
  uint32_t seed = (uint32_t)(songno * 1000 + (int)(start / step));

  // melody
  {
    std::vector<std::string> tok = split(sec.melody);
    // pos counts steps from the section start, and bar_steps counts steps within the current bar.
    int64_t pos = 0;
    int bar = 0;
    int64_t bar_steps = 0;
    for (const std::string& t : tok) {
      if (t == "|") {
        // Every '|' must close exactly 16 steps.
        if (bar_steps != 16) bad_data("melody bar is not 16 steps", songno, sec.id, bar);
        ++bar;
        bar_steps = 0;
        continue;
      }
      size_t colon = t.find(':');
      if (colon == std::string::npos) bad_data("melody token without length", songno, sec.id, bar);
      int len = std::atoi(t.c_str() + colon + 1);
      // Tokens starting with 'r' are rests: they only advance pos.
      if (t[0] != 'r') {
        int n = note_number(t.substr(0, colon), nullptr) + (up ? 12 : 0);
        // Notes on a quarter (pos a multiple of 4) play at full velocity. In "C6:6 B5:2", B5 falls
        // on step 6 and gets 0.85.
        double vel = (pos % 4 == 0) ? 1.0 : 0.85;
        // The note is shortened by a quarter step so repeated notes separate. With step 5000 and
        // len 4, the note lasts 20000 - 1250 = 18750 frames.
        mix_note(m, st.lead, start + pos * step, len * step - step / 4, n, vel, seed++);
      }
      pos += len;
      bar_steps += len;
    }
    // The last bar has no trailing '|', so it is checked here: it must hold 16 steps, and the bar
    // count must match, as with 8 chords and seven separators.
    if (bar_steps != 16 || bar != bars - 1) bad_data("melody does not fill the chord bars", songno, sec.id, bar);
  }

  for (int b = 0; b < bars; ++b) {
    // a bar may hold two chords split at the half
    std::string cs = chords[(size_t)b];
    size_t comma = cs.find(',');
    // Without a comma both halves are the same chord. With "C,G", steps 0 to 7 use C and steps 8
    // to 15 use G.
    Chord half[2] = {parse_chord(cs.substr(0, comma)), parse_chord(comma == std::string::npos ? cs : cs.substr(comma + 1))};
    int64_t bar0 = start + (int64_t)b * 16 * step;
    for (int i = 0; i < 16; ++i) {
      const Chord& c = half[i / 8];
      int64_t at = bar0 + i * step;
      // bass
      if (st.bass_pat[0] && st.bass_pat[i] != '.' && st.bass_pat[i] != '-') {
        // Each '-' after a note step extends it by one step. "1-------5-------" plays two notes of
        // 8 steps each, ending a third of a step early.
        int hold = 1;
        while (i + hold < 16 && st.bass_pat[i + hold] == '-') ++hold;
        // '5' adds 7 semitones, '8' adds 12, '3' adds the chord's third, and anything else (such
        // as '1') adds 0. The bass then sits at 36 + root + off, so C with '5' gives 43.
        int off = st.bass_pat[i] == '5' ? 7 : st.bass_pat[i] == '8' ? 12 : st.bass_pat[i] == '3' ? c.tones[1] : 0;
        mix_note(m, st.bass, at, hold * step - step / 3, 36 + c.root + off, 1.0, seed++);
      }
      // arpeggio
      if (st.arp_pat[0] && st.arp_pat[i] >= '0' && st.arp_pat[i] <= '3') {
        int tone = c.tones[st.arp_pat[i] - '0'];
        // '3' always means the root an octave up, whatever the chord's top tone is.
        if (st.arp_pat[i] == '3') tone = 12;
        // Am with '1' and arp_octave 60 gives 60 + 9 + 3 = 72. Steps off the quarter play at 0.75.
        mix_note(m, st.arp, at, step, st.arp_octave + c.root + tone, (i % 4 == 0) ? 1.0 : 0.75, seed++);
      }
      // chord hits
      if (st.chord_pat[0] && st.chord_pat[i] == 'x')
        for (int k = 0; k < 3; ++k) mix_note(m, st.chord, at, step, 60 + (c.root + c.tones[k]) % 12 + (k ? 0 : 0), 1.0, seed++);
      // drums
      if (st.kick[0] && st.kick[i] == 'x') mix_note(m, kKick, at, 0, 0, 1.0, seed++);
      if (st.snare[0] && st.snare[i] == 'x') mix_note(m, kSnare, at, 0, 0, 1.0, seed++);
      // Closed hats are quieter (0.7) off the quarter. An 'o' step plays the open hat instead.
      if (st.hat[0] && st.hat[i] == 'x') mix_note(m, kHat, at, 0, 0, (i % 4 == 0) ? 1.0 : 0.7, seed++);
      if (st.hat[0] && st.hat[i] == 'o') mix_note(m, kOpenHat, at, 0, 0, 1.0, seed++);
    }
    // Two half-bar pad notes per bar, one for each half chord. Each note is folded into 55 + (root
    // + tone + 5) % 12, so C major is voiced 60, 64, 55.
    if (st.pad_on)
      for (int h = 0; h < 2; ++h)
        for (int k = 0; k < 3; ++k)
          mix_note(m, st.pad, bar0 + h * 8 * step, 8 * step - step / 2, 55 + (half[h].root + half[h].tones[k] + 5) % 12, 1.0, seed++);
  }
}

}  // namespace

std::string track_file(int n) {
  char b[16];
  // Track n is stored as n+1 in two digits: 0 gives "01.ogg".
  std::snprintf(b, sizeof b, "%02d.ogg", n + 1);
  return b;
}

// n must lie in 0 to kTrackCount-1, since it indexes kSongs directly.
bool track_loops(int n) { return kSongs[n].loop; }

int64_t track_frames(int n) {
  const Song& s = kSongs[n];
  // Track 0 has 32 bars, 32*16*5000 = 2,560,000 frames. The ending adds kEndingTail to its 16 bars
  // of 7875-frame steps.
  int64_t frames = (int64_t)song_bars(s) * 16 * s.step;
  return s.loop ? frames : frames + kEndingTail;
}

Mix render_track(int n) {
  const Song& s = kSongs[n];
  Mix m = mix_new(track_frames(n), s.loop);
  int64_t pos = 0;
  // Walks the arrangement the same way song_bars does, so the sections exactly fill the frames
  // counted by track_frames, before any tail.
  for (const char* a = s.arrangement; *a; ++a)
    for (const Section& sec : s.sec)
      if (sec.id == std::toupper(*a)) {
        render_section(m, s, n, sec, pos, std::islower((unsigned char)*a) != 0);
        pos += (int64_t)section_bars(sec) * 16 * s.step;
      }
  // The delay is echo_beats steps converted to frames. Track 0 uses 3 * 5000 = 15000.
  if (s.style.echo_beats > 0) mix_echo(m, (int64_t)(s.style.echo_beats * s.step), s.style.echo_fb, 0.6);
  // Only the final kEndingTail frames are scaled, from 1 at the first frame falling linearly
  // toward 0 at the last.
  if (!s.loop) {
    // fade the closing chord out to silence
    int64_t n0 = (int64_t)m.l.size() - kEndingTail;
    for (int64_t i = n0; i < (int64_t)m.l.size(); ++i) {
      float g = (float)(1.0 - (double)(i - n0) / kEndingTail);
      m.l[(size_t)i] *= g;
      m.r[(size_t)i] *= g;
    }
  }
  // Runs after the echo and the fade, so both are part of the mastered level.
  mix_master(m, 0.85);
  return m;
}
