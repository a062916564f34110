// Asset generator: writes every picture and sound of the runtime data tree.
// Usage: tg_assetgen OUTPUT_DIR [--contact CONTACT_DIR] [--no-sound]
//        tg_assetgen OUTPUT_DIR --stage-text STAGES_DIR   (only the stage name and idea pictures)
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "font.h"
#include "gen.h"
#include "palette.h"
#include "stage_text.h"

namespace {

// Output root, set by main before the first emit.
std::string g_out;
struct Entry { std::string name; Img im; };
// Every picture passed to emit or emit_contact_only, in order, kept even without --contact;
// emitted() searches it and the contact sheets are built from it.
std::vector<Entry> g_contact;
int g_written = 0, g_failed = 0;

// Lays pictures out in rows on a sheet with their names above them.
void contact_sheet(const std::string& path, const std::vector<const Entry*>& items, int max_w, int zoom_small) {
  // Places cells left to right. Pictures no larger than 160 on either side are zoomed by
  // zoom_small. A cell is as wide as its picture or its name, plus 8; its height is the picture
  // plus 14, with 10 of that for the label. A cell starts a new row when it would pass max_w,
  // unless it is first in its row, so an oversized picture sits alone and widens the sheet.
  struct Place { const Entry* e; int x, y, z; };
  std::vector<Place> pl;
  int x = 4, y = 4, row_h = 0, sheet_w = 0;
  for (const Entry* e : items) {
    int z = (e->im.w <= 160 && e->im.h <= 160) ? zoom_small : 1;
    int w = std::max(e->im.w * z, text_w(e->name)) + 8, h = e->im.h * z + 14;
    if (x + w > max_w && x > 4) { x = 4; y += row_h; row_h = 0; }
    pl.push_back({e, x, y, z});
    x += w;
    row_h = std::max(row_h, h);
    sheet_w = std::max(sheet_w, x);
  }
  // At least 64 wide; the height covers the last row plus a 4-pixel margin.
  Img sheet = img_new(std::max(sheet_w, 64), y + row_h + 4, R(INK, 1));
  for (const Place& p : pl) {
    text(sheet, p.x, p.y, p.e->name, R(INK, 7));
    Img im = p.z > 1 ? scale_n(p.e->im, p.z) : p.e->im;
    blit_opaque(sheet, im, p.x, p.y + 10);
  }
  save_png(sheet, path);
}

}  // namespace

// The picture is kept for the contact sheets even when writing it fails.
void emit(const std::string& rel, const Img& im) {
  if (save_bmp(im, g_out + "/" + rel)) ++g_written;
  else { std::fprintf(stderr, "tg_assetgen: cannot write %s\n", rel.c_str()); ++g_failed; }
  g_contact.push_back({rel, im});
}

void emit_contact_only(const std::string& name, const Img& im) { g_contact.push_back({name, im}); }

// Returns the first match. The pointer points into g_contact, so a later emit that grows the
// vector can invalidate it.
const Img* emitted(const std::string& rel) {
  for (const Entry& e : g_contact)
    if (e.name == rel) return &e.im;
  return nullptr;
}

// Exits 2 without an output folder and 1 if any picture failed to write. Unknown arguments, and
// flags missing their value, are ignored.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [--contact DIR] [--no-sound]\n", argv[0]);
    return 2;
  }
  g_out = argv[1];
  std::string contact, stages;
  bool sound = true;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--contact") && i + 1 < argc) contact = argv[++i];
    else if (!std::strcmp(argv[i], "--no-sound")) sound = false;
    else if (!std::strcmp(argv[i], "--stage-text") && i + 1 < argc) stages = argv[++i];
  }
  // The stage texts follow the stage sources, so they are made in a step of their own.
  if (!stages.empty()) {
    // Stage-text mode writes only these pictures and returns before any other generator runs.
    for (int w = 0; w < STAGE_TEXT_WORLDS; ++w)
      emit("image/sys/stagetext" + std::to_string(w) + ".bmp", stage_text_world(stages, w));
    std::printf("tg_assetgen: %d stage text pictures written to %s\n", g_written, g_out.c_str());
    return g_failed ? 1 : 0;
  }
  gen_palette_files();
  gen_player();
  gen_tiles();
  gen_items();
  gen_snacks();
  gen_ui();
  gen_scenes();
  gen_icon(g_out);
  if (sound) gen_sounds(g_out);
  if (!contact.empty()) {
    make_mock_screens(contact);
    std::vector<const Entry*> big, small;
    // Pictures at least 300x200 go to the screens sheet; the rest are split by whether their path
    // starts with image/map/.
    for (const Entry& e : g_contact) (e.im.w >= 300 && e.im.h >= 200 ? big : small).push_back(&e);
    std::vector<const Entry*> tiles, sprites;
    for (const Entry* e : small) (e->name.find("image/map/") == 0 ? tiles : sprites).push_back(e);
    contact_sheet(contact + "/sprites.png", sprites, 1400, 2);
    contact_sheet(contact + "/tiles.png", tiles, 2100, 1);
    contact_sheet(contact + "/screens.png", big, 1400, 1);
  }
  std::printf("tg_assetgen: %d pictures written to %s\n", g_written, g_out.c_str());
  return g_failed ? 1 : 0;
}
