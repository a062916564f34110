// Run codes: the replay buffer as run-length segments of key masks, with a header and
// a checksum, written five bits a character after the prefix "TG" in an alphabet of
// digits and capitals without I, L, O and U: safe in a link, read off a screen and
// typed back in either case without mistaking one character for another. Bounded
// both ways: a code over RUNCODE_TEXT_MAX characters or past REPLAY_MAX frames is
// refused.
#include "act/runcode.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "act/act.h"
#include "kit/function.h"

namespace {

// The prefix is matched in either case by prefix_at, and the five-bit characters start right after
// it.
const char kPrefix[] = "TG";
const int kPrefixLen = 2;
// Thirty-two symbols, so each character carries exactly five bits; alphabet_index gives a symbol's
// value as its place in this string.
const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
enum {
  CHAR_BITS = 5,
  // 8192 * 5 / 8 = 5120 bytes, an upper bound on what a code of RUNCODE_TEXT_MAX characters can
  // carry.
  BYTES_MAX = RUNCODE_TEXT_MAX * CHAR_BITS / 8,
  HEADER_BYTES = 8, CHECK_BYTES = 4,
  VARINT_BYTES_MAX = 3,           // 21 bits hold any frame count up to REPLAY_MAX
  KEY_BITS = REPLAY_CODE_KEYS,    // left, right, up, down, rotate, jump held, jump pushed
  WORLD_LAST = 2, STAGE_LAST = 50,
};
enum { BIT_LEFT = 1, BIT_RIGHT = 2, BIT_UP = 4, BIT_DOWN = 8 };

// FNV-1a over n bytes starting from h, so calls can be chained over several buffers, as
// runcode_stage_hash does.
uint32_t fnv1a(uint32_t h, const uint8_t* p, int n) {
  for (int i = 0; i < n; i++) h = (h ^ p[i]) * 16777619u;
  return h;
}
const uint32_t kFnvBasis = 2166136261u;

// The key mask of a frame code, or -1 when the code is not one the stage records.
int mask_of(int32_t code) {
  if (code < 0) return -1;
  int mask = 0;
  for (int b = KEY_BITS - 1; b >= 0; b--) {
    if (code >= kReplayWeight[b]) {
      code -= kReplayWeight[b];
      mask |= 1 << b;
    }
    if (code >= kReplayWeight[b]) return -1;  // a digit above 1
  }
  // Left with right, or up with down, is refused, so decode also rejects any mask holding such a
  // pair.
  if ((mask & (BIT_LEFT | BIT_RIGHT)) == (BIT_LEFT | BIT_RIGHT)) return -1;
  if ((mask & (BIT_UP | BIT_DOWN)) == (BIT_UP | BIT_DOWN)) return -1;
  return mask;
}

int32_t code_of(int mask) {
  int32_t c = 0;
  for (int b = 0; b < KEY_BITS; b++)
    if (mask & (1 << b)) c += kReplayWeight[b];
  return c;
}

// Bytes gathered before they are spelled as text. put drops anything past BYTES_MAX and sets full,
// which runcode_encode checks only once the checksum is written.
struct Writer {
  uint8_t buf[BYTES_MAX];
  int n = 0;
  bool full = false;
  void put(uint8_t b) {
    if (n < BYTES_MAX) buf[n++] = b;
    else full = true;
  }
  // Seven bits a byte, low group first, with 0x80 marking that more follows. For example, 300 is
  // written as 0xAC 0x02.
  void varint(uint32_t v) {
    while (v >= 0x80) {
      put(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    put(static_cast<uint8_t>(v));
  }
};

struct Reader {
  const uint8_t* p;
  int n, at = 0;
  bool bad = false;
  // Past the end it returns 0 and sets bad. The 0 has no continuation bit, so a varint read stops
  // there.
  int byte() {
    if (at >= n) {
      bad = true;
      return 0;
    }
    return p[at++];
  }
  uint32_t varint() {
    uint32_t v = 0;
    // At most VARINT_BYTES_MAX bytes are read; a longer varint is damaged.
    for (int i = 0; i < VARINT_BYTES_MAX; i++) {
      int b = byte();
      v |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) return v;
    }
    bad = true;
    return 0;
  }
};

// Lower case reads as upper case.
int alphabet_index(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // strchr would match the terminating NUL, so a NUL character is excluded before the search.
  const char* at = c ? strchr(kAlphabet, c) : nullptr;
  return at ? static_cast<int>(at - kAlphabet) : -1;
}

bool prefix_at(const char* text) {
  for (int i = 0; i < kPrefixLen; i++)
    if (text[i] != kPrefix[i] && text[i] != kPrefix[i] - 'A' + 'a') return false;
  return true;
}

}  // namespace

int runcode_encode(const RunHeader& h, const int32_t* replay, int len, char* out, int out_size) {
  if (h.world < 0 || h.world > WORLD_LAST || h.stage < 1 || h.stage > STAGE_LAST || h.kind < 0 || h.kind > 1)
    return RUNCODE_DAMAGED;
  if (len > REPLAY_MAX) return RUNCODE_TOO_LONG;
  // Trailing zero codes (no keys held) are trimmed. The decoder zero-fills past the frame count,
  // so they come back.
  int end = len;
  while (end > 0 && replay[end - 1] == 0) end--;
  Writer w;
  w.put(RUNCODE_VERSION);
  w.put(static_cast<uint8_t>(h.kind));
  w.put(static_cast<uint8_t>(h.world));
  w.put(static_cast<uint8_t>(h.stage));
  for (int i = 0; i < 4; i++) w.put(static_cast<uint8_t>(h.stage_hash >> (8 * i)));
  w.varint(static_cast<uint32_t>(end));
  // Each segment is a mask byte followed by a varint count of equal frames that follow in a row.
  for (int i = 0; i < end;) {
    int mask = mask_of(replay[i]);
    if (mask < 0) return RUNCODE_DAMAGED;
    int run = 1;
    while (i + run < end && replay[i + run] == replay[i]) run++;
    w.put(static_cast<uint8_t>(mask));
    w.varint(static_cast<uint32_t>(run));
    i += run;
  }
  uint32_t check = fnv1a(kFnvBasis, w.buf, w.n);
  for (int i = 0; i < CHECK_BYTES; i++) w.put(static_cast<uint8_t>(check >> (8 * i)));
  if (w.full) return RUNCODE_TOO_LONG;
  // Five bits a character, rounded up. For example, 16 bytes are 128 bits, giving 26 characters
  // plus the prefix, 28 in all.
  const int chars = kPrefixLen + (w.n * 8 + CHAR_BITS - 1) / CHAR_BITS;
  if (chars > RUNCODE_TEXT_MAX || chars + 1 > out_size) return RUNCODE_TOO_LONG;
  memcpy(out, kPrefix, kPrefixLen);
  int o = kPrefixLen;
  uint32_t acc = 0;
  int bits = 0;
  for (int i = 0; i < w.n; i++) {
    acc = (acc << 8) | w.buf[i];
    bits += 8;
    while (bits >= CHAR_BITS) {
      bits -= CHAR_BITS;
      out[o++] = kAlphabet[(acc >> bits) & 31];
    }
  }
  // The leftover bits go to the high end of one last character, zero-padded below. The decoder
  // drops these fewer than eight bits.
  if (bits > 0) out[o++] = kAlphabet[(acc << (CHAR_BITS - bits)) & 31];
  out[o] = 0;
  return o;
}

int runcode_decode(const char* text, int text_len, RunHeader* h, int32_t* replay, int replay_len, int* frames) {
  // Blanks at both ends are skipped, so a pasted line with a newline still reads.
  int a = 0, b = text_len;
  while (a < b && (text[a] == ' ' || text[a] == '\t' || text[a] == '\n' || text[a] == '\r')) a++;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\n' || text[b - 1] == '\r')) b--;
  if (b - a > RUNCODE_TEXT_MAX) return RUNCODE_TOO_LONG;
  if (b - a < kPrefixLen || !prefix_at(text + a)) return RUNCODE_NOT_A_CODE;
  uint8_t bytes[BYTES_MAX];
  int n = 0;
  uint32_t acc = 0;
  int bits = 0;
  for (int i = a + kPrefixLen; i < b; i++) {
    int v = alphabet_index(text[i]);
    if (v < 0) return RUNCODE_NOT_A_CODE;
    acc = (acc << CHAR_BITS) | static_cast<uint32_t>(v);
    bits += CHAR_BITS;
    if (bits >= 8) {
      bits -= 8;
      if (n >= BYTES_MAX) return RUNCODE_TOO_LONG;
      bytes[n++] = static_cast<uint8_t>(acc >> bits);
    }
  }
  // The smallest code is the header, a one-byte frame count and the checksum.
  if (n < HEADER_BYTES + 1 + CHECK_BYTES) return RUNCODE_DAMAGED;
  uint32_t stored = 0;
  for (int i = 0; i < CHECK_BYTES; i++) stored |= static_cast<uint32_t>(bytes[n - CHECK_BYTES + i]) << (8 * i);
  // The checksum is tested before the version, so a damaged code is never reported as newer.
  if (fnv1a(kFnvBasis, bytes, n - CHECK_BYTES) != stored) return RUNCODE_DAMAGED;
  if (bytes[0] > RUNCODE_VERSION) return RUNCODE_NEWER;
  if (bytes[0] != RUNCODE_VERSION) return RUNCODE_DAMAGED;
  RunHeader got;
  got.kind = bytes[1];
  got.world = bytes[2];
  got.stage = bytes[3];
  got.stage_hash = 0;
  for (int i = 0; i < 4; i++) got.stage_hash |= static_cast<uint32_t>(bytes[4 + i]) << (8 * i);
  if (got.kind > 1 || got.world > WORLD_LAST || got.stage < 1 || got.stage > STAGE_LAST) return RUNCODE_DAMAGED;
  // The reader spans only the bytes between the header and the checksum.
  Reader r{bytes + HEADER_BYTES, n - HEADER_BYTES - CHECK_BYTES};
  const uint32_t total = r.varint();
  if (r.bad) return RUNCODE_DAMAGED;
  if (total > static_cast<uint32_t>(replay_len) || total > REPLAY_MAX) return RUNCODE_TOO_LONG;
  memset(replay, 0, sizeof(int32_t) * static_cast<size_t>(replay_len));
  uint32_t at = 0;
  while (at < total) {
    int mask = r.byte();
    uint32_t run = r.varint();
    // A zero run or one past total is refused. The mask must round-trip through code_of and
    // mask_of, which rejects bits above the seven keys and opposing pairs.
    if (r.bad || run == 0 || run > total - at || mask >= (1 << KEY_BITS) || mask_of(code_of(mask)) != mask)
      return RUNCODE_DAMAGED;
    for (uint32_t i = 0; i < run; i++) replay[at + i] = code_of(mask);
    at += run;
  }
  // Every byte must be used; leftover bytes after the last run mean damage.
  if (r.at != r.n) return RUNCODE_DAMAGED;
  *h = got;
  *frames = static_cast<int>(total);
  return RUNCODE_OK;
}

const char* runcode_error_text(int err) {
  switch (err) {
    case RUNCODE_OK: return "a run code";
    case RUNCODE_NOT_A_CODE: return "not a run code";
    case RUNCODE_NEWER: return "a run code from a newer version of the game";
    case RUNCODE_TOO_LONG: return "a run code longer than any run the game keeps";
    // Covers RUNCODE_DAMAGED and any value not listed above.
    default: return "a damaged run code (a character is missing or changed)";
  }
}

uint32_t runcode_stage_hash(int w, int n) {
  enum { LAYER_BYTES_MAX = 65536 };
  std::vector<uint8_t> buf(LAYER_BYTES_MAX);
  char path[64];
  uint32_t h = kFnvBasis;
  for (int layer = 0; layer < STAGE_LAYERS; layer++) {
    stage_layer_path(path, sizeof path, "data", w, layer, n);
    int got = LoadFilePart(path, buf.data(), LAYER_BYTES_MAX);
    // The size is hashed before the bytes for every layer, so a layer that failed to load still
    // changes the hash.
    int32_t size = got;  // -1: the layer is missing
    h = fnv1a(h, reinterpret_cast<const uint8_t*>(&size), sizeof size);
    if (got > 0) h = fnv1a(h, buf.data(), got);
  }
  return h;
}

int runcode_of_stored(int w, int n, int kind, char* out, int out_size) {
  char path[64];
  replay_file_path(w, n, kind == RUNCODE_KIND_TURNS ? 1 : 0, path, sizeof path);
  // The buffer is zero-filled, so entries past a short file are zero and runcode_encode trims
  // them.
  std::vector<int32_t> buf(REPLAY_MAX, 0);
  if (LoadFilePart(path, buf.data(), static_cast<int>(buf.size() * sizeof(int32_t))) <= 0) return RUNCODE_NO_REPLAY;
  const RunHeader h{w, n, kind, runcode_stage_hash(w, n)};
  return runcode_encode(h, buf.data(), REPLAY_MAX, out, out_size);
}
