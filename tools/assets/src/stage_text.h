// Stage names and ideas drawn as pictures from the stage sources' first lines.
#pragma once
#include <string>
#include <vector>

#include "canvas.h"

// One band per stage number (band 0 unused) of image/sys/stagetext<w>.bmp; each text
// is centred on the sheet's middle column.
enum {
  STAGE_TEXT_W = 320,
  STAGE_TEXT_BAND = 58,
  STAGE_TEXT_BIG_Y = 0,      // the name in large letters (20 rows)
  STAGE_TEXT_SMALL_Y = 20,   // the name in the 5x7 face (10 rows)
  STAGE_TEXT_IDEA_Y = 30,    // the idea, up to three lines 9 rows apart
};

struct StageText { std::string name, idea; };

// Name and idea from a stage source's first lines: "# W-N Name: idea". The idea is
// its first sentence, read on into the next comment lines when the first ends
// mid-sentence. Any other first line gives what it can (a line that is no comment:
// nothing).
StageText stage_text_parse(const std::vector<std::string>& lines);
// The sheet of the given bands (index = stage number).
Img stage_text_sheet(const std::vector<StageText>& stages);
// The sheet of world w from <stages_dir>/<w>/<n>.txt (a missing stage: an empty band).
Img stage_text_world(const std::string& stages_dir, int world);
enum { STAGE_TEXT_WORLDS = 3 };
