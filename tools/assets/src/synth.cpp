// Synthesiser voices, mix bus and file writers.
#include "synth.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "canvas.h"  // make_dirs

namespace {

// Phases below are kept in cycles (0..1) and multiplied by this only when a sine is taken.
const double kTau = 6.283185307179586;

// Equal-tempered MIDI note to Hz, with note 69 at 440 Hz: 81 gives 880, and fractional notes bend
// smoothly between semitones.
double note_hz(double n) { return 440.0 * std::pow(2.0, (n - 69.0) / 12.0); }

// Xorshift step that advances the caller's state in place and returns it; a zero state stays zero
// forever, which is why mix_note never seeds it with 0.
uint32_t xs(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// Linear attack to 1, linear decay to s, then sustain. With a=0.1 and t=0.05 the level is 0.5. A
// zero attack starts at 1, and a zero decay is never divided by because that branch then cannot be
// reached.
double env(const Instr& in, double t, double held) {
  double v;
  if (t < in.a) v = in.a > 0 ? t / in.a : 1;
  else if (t < in.a + in.d) v = 1 - (1 - in.s) * (t - in.a) / in.d;
  else v = in.s;
  // Release ramps down from the level actually reached at key-up, so letting go mid-attack fades
  // from there rather than jumping to the sustain level. A zero release cuts to silence at once.
  if (t > held) {
    double hv;
    if (held < in.a) hv = in.a > 0 ? held / in.a : 1;
    else if (held < in.a + in.d) hv = 1 - (1 - in.s) * (held - in.a) / in.d;
    else hv = in.s;
    double rt = t - held;
    v = in.r > 0 ? hv * std::max(0.0, 1 - rt / in.r) : 0;
  }
  return v;
}

}  // namespace

Mix mix_new(int64_t frames, bool wrap) {
  Mix m;
  m.l.assign((size_t)frames, 0.f);
  m.r.assign((size_t)frames, 0.f);
  m.wrap = wrap;
  return m;
}

// Each frame is computed from the note's own time t and added into both channels, so notes overlap
// by summing. Pitched notes last held plus release: len=44100 and r=0.5 give 1.5 s, which is 66151
// frames.
void mix_note(Mix& m, const Instr& in, int64_t start, int64_t len, double note, double vel, uint32_t seed) {
  int64_t n = (int64_t)m.l.size();
  double held = len / (double)kRate;
  double total = held + in.r;
  // Drums ignore len and ring for attack, decay and release alone.
  if (in.wave == KICK || in.wave == SNARE || in.wave == HAT || in.wave == OPENHAT) total = in.a + in.d + in.r;
  int64_t frames = (int64_t)(total * kRate) + 1;
  double ph = 0, mph = 0, lp = 0, hpPrev = 0, hpOut = 0;
  // The seed is scrambled by a multiplicative hash so that neighbouring seeds give unrelated
  // noise.
  uint32_t rs = seed * 2654435761u + 12345u;
  if (!rs) rs = 1;
  // Equal-power pan: pan 0 gives each side sqrt(0.5), about 0.707, and pan -1 puts everything on
  // the left.
  double gl = in.gain * vel * std::sqrt(0.5 * (1 - in.pan)), gr = in.gain * vel * std::sqrt(0.5 * (1 + in.pan));
  // One-pole low-pass coefficient. An alpha of 1, meaning no cutoff, makes lp follow v exactly.
  double alpha = in.cutoff > 0 ? 1 - std::exp(-kTau * in.cutoff / kRate) : 1;
  for (int64_t i = 0; i < frames; ++i) {
    double t = i / (double)kRate;
    double v = 0;
    switch (in.wave) {
      case KICK: {
        // Pitch sweeps down from 158 Hz toward 48 Hz, faster than the loudness decays.
        double f = 48 + 110 * std::exp(-t * 28);
        ph += f / kRate;
        v = std::sin(kTau * ph) * std::exp(-t * 9);
        break;
      }
      case SNARE: {
        // The low 16 bits scaled to noise in [-1, 1).
        double nz = (xs(rs) & 0xFFFF) / 32768.0 - 1;
        ph += 185.0 / kRate;
        v = 0.55 * nz * std::exp(-t * 18) + 0.5 * std::sin(kTau * ph) * std::exp(-t * 30);
        break;
      }
      case HAT:
      case OPENHAT: {
        double nz = (xs(rs) & 0xFFFF) / 32768.0 - 1;
        hpOut = 0.6 * (hpOut + nz - hpPrev);  // crude high-pass
        hpPrev = nz;
        v = hpOut * std::exp(-t * (in.wave == HAT ? 60 : 14));
        break;
      }
      default: {
        // Vibrato fades in over the first quarter second.
        double vib = in.vib_depth * std::sin(kTau * in.vib_rate * t) * std::min(1.0, t * 4);
        double f = note_hz(note + vib + in.slide * t);
        ph += f / kRate;
        // Wrapping keeps ph in [0,1) for the shapes below and keeps precision over long notes.
        ph -= std::floor(ph);
        switch (in.wave) {
          case SQUARE: v = ph < in.duty ? 0.8 : -0.8; break;
          case TRI: v = 4 * std::fabs(ph - 0.5) - 1; break;
          case SAW: v = 2 * ph - 1; break;
          case SINE: v = std::sin(kTau * ph); break;
          case NOISE: v = (xs(rs) & 0xFFFF) / 32768.0 - 1; break;
          case FM: {
            // The modulator runs at duty times the carrier frequency. Its index decays from 2.2,
            // so the tone settles toward a plain sine.
            mph += f * in.duty / kRate;
            mph -= std::floor(mph);
            double idx = 2.2 * std::exp(-t * 6);
            v = std::sin(kTau * ph + idx * std::sin(kTau * mph));
            break;
          }
          default: break;
        }
        // Only pitched waves use the envelope; the drums shape themselves with their own
        // exponentials.
        v *= env(in, t, held);
      }
    }
    // The low-pass runs on every wave, drums included.
    lp += alpha * (v - lp);
    int64_t k = start + i;
    // In a wrapping mix a note ringing past the end lands at the start. A negative start leaves k
    // negative either way, and those frames are skipped.
    if (m.wrap) k %= n;
    else if (k >= n) break;
    if (k < 0) continue;
    m.l[(size_t)k] += (float)(lp * gl);
    m.r[(size_t)k] += (float)(lp * gr);
  }
}

// Echoes are built in separate buffers and added once at the end. A delay outside 1..n-1 leaves
// the mix untouched.
void mix_echo(Mix& m, int64_t delay, double feedback, double wet) {
  int64_t n = (int64_t)m.l.size();
  if (delay <= 0 || delay >= n) return;
  std::vector<float> el(m.l.size(), 0.f), er(m.r.size(), 0.f);
  // On the first pass, reads that wrap to the end still see zero echo there. The second pass picks
  // up the tails that cross the loop point.
  int passes = m.wrap ? 2 : 1;
  for (int p = 0; p < passes; ++p)
    for (int64_t i = 0; i < n; ++i) {
      int64_t j = i - delay;
      if (j < 0) {
        if (!m.wrap) continue;
        j += n;
      }
      // ping-pong: left feeds right and right feeds left
      el[(size_t)i] = (float)((m.r[(size_t)j] + er[(size_t)j]) * feedback);
      // Each side echoes the other's dry signal plus its echo, so repeats alternate sides and
      // shrink by feedback each time.
      er[(size_t)i] = (float)((m.l[(size_t)j] + el[(size_t)j]) * feedback);
    }
  for (int64_t i = 0; i < n; ++i) {
    m.l[(size_t)i] += (float)(el[(size_t)i] * wet);
    m.r[(size_t)i] += (float)(er[(size_t)i] * wet);
  }
}

// mx starts at 1e-9 so silence does not divide by zero. The loudest sample maps to
// tanh(1.6)/tanh(1.6), which is exactly peak. One at half of mx gets tanh(0.8)/tanh(1.6), about
// 0.72 of peak, so quiet parts are lifted slightly.
double mix_master(Mix& m, double peak) {
  double mx = 1e-9;
  for (size_t i = 0; i < m.l.size(); ++i) mx = std::max(mx, (double)std::max(std::fabs(m.l[i]), std::fabs(m.r[i])));
  double g = 1.6 / mx;
  double norm = std::tanh(1.6);
  for (size_t i = 0; i < m.l.size(); ++i) {
    m.l[i] = (float)(std::tanh(m.l[i] * g) / norm * peak);
    m.r[i] = (float)(std::tanh(m.r[i] * g) / norm * peak);
  }
  return mx;
}

// Little-endian is written byte by byte, so the file does not depend on host byte order.
static void le16(FILE* f, int v) { std::fputc(v & 0xFF, f); std::fputc((v >> 8) & 0xFF, f); }
static void le32(FILE* f, uint32_t v) { le16(f, (int)(v & 0xFFFF)); le16(f, (int)(v >> 16)); }

bool write_wav_mono(const std::string& path, const std::vector<float>& s) {
  make_dirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Two bytes per mono sample; the RIFF size counts the 36 header bytes after it plus the data.
  uint32_t data = (uint32_t)s.size() * 2;
  std::fwrite("RIFF", 1, 4, f);
  le32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  le32(f, 16);
  le16(f, 1);          // PCM
  le16(f, 1);          // mono
  le32(f, kRate);
  le32(f, kRate * 2);  // bytes per second
  le16(f, 2);          // block align
  le16(f, 16);         // bits
  std::fwrite("data", 1, 4, f);
  le32(f, data);
  for (float v : s) {
    // Clamping before scaling keeps values in the 16-bit range: 1.0 becomes 32767.
    double c = std::max(-1.0, std::min(1.0, (double)v));
    le16(f, (int)std::lround(c * 32767));
  }
  return std::fclose(f) == 0;
}

// Stereo VBR at kRate. serial names the logical stream, and ok collects any short write.
bool write_ogg(const std::string& path, const Mix& m, float quality, int serial) {
  make_dirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) {
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "tg_assetgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet hdr, hdr_comm, hdr_code;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdr_comm, &hdr_code);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdr_comm);
  ogg_stream_packetin(&os, &hdr_code);
  ogg_page og;
  bool ok = true;
  // The three header packets are flushed onto their own pages before any audio packet.
  while (ogg_stream_flush(&os, &og)) {
    ok &= std::fwrite(og.header, 1, (size_t)og.header_len, f) == (size_t)og.header_len;
    ok &= std::fwrite(og.body, 1, (size_t)og.body_len, f) == (size_t)og.body_len;
  }
  size_t pos = 0, n = m.l.size();
  bool eos = false;
  while (!eos) {
    // Once pos reaches n the chunk is 0, and wrote(0) tells the encoder input has ended so it
    // emits the final packets.
    size_t chunk = std::min<size_t>(4096, n - pos);
    if (chunk == 0) vorbis_analysis_wrote(&vd, 0);
    else {
      float** buf = vorbis_analysis_buffer(&vd, (int)chunk);
      std::memcpy(buf[0], &m.l[pos], chunk * sizeof(float));
      std::memcpy(buf[1], &m.r[pos], chunk * sizeof(float));
      vorbis_analysis_wrote(&vd, (int)chunk);
      pos += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          ok &= std::fwrite(og.header, 1, (size_t)og.header_len, f) == (size_t)og.header_len;
          ok &= std::fwrite(og.body, 1, (size_t)og.body_len, f) == (size_t)og.body_len;
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // If no end-of-stream page has come out after the input ended, the remaining pages are flushed
    // and the loop is stopped anyway.
    if (chunk == 0 && !eos) {
      // flush whatever is left
      while (ogg_stream_flush(&os, &og)) {
        ok &= std::fwrite(og.header, 1, (size_t)og.header_len, f) == (size_t)og.header_len;
        ok &= std::fwrite(og.body, 1, (size_t)og.body_len, f) == (size_t)og.body_len;
        if (ogg_page_eos(&og)) eos = true;
      }
      eos = true;
    }
  }
  // Encoder state is cleared in the reverse order of its setup.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0 && ok;
}
