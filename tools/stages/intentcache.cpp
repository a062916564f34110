// The intent check's stored answer: reading, writing and stamping stages/<w>/<n>.intent.
#include "intentcache.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "keyscript.h"
#include "stagefmt.h"
#include "stagerun.h"

namespace {

// Raised whenever the search itself changes what it finds, so that every stored
// answer is searched again.
const char kSearchVersion[] = "search 1";
const uint32_t kFnvBasis = 2166136261u;

uint32_t fnv(uint32_t h, const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 16777619u;
  return h;
}

std::string intent_path(const std::string& source) {
  return sr_home_path(source.substr(0, source.size() - 4) + ".intent");
}

}  // namespace

uint32_t ic_stamp(const std::string& source, const Search& s) {
  uint32_t h = fnv(kFnvBasis, kSearchVersion, sizeof kSearchVersion);
  const double bounds[] = {static_cast<double>(s.max_states), s.greedy, static_cast<double>(s.no_turn)};
  h = fnv(h, bounds, sizeof bounds);
  // The stage and, through its exits, every stage a run can reach: their cells, info
  // blocks and layers (not their names, intents or targets, which the search never reads).
  const size_t slash = source.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : source.substr(0, slash);
  std::vector<std::string> todo = {source};
  std::set<std::string> seen = {source};
  static StageData st;
  while (!todo.empty()) {
    const std::string path = todo.back();
    todo.pop_back();
    std::string err;
    if (sr_read_stage(path, &st, &err) != 0) {
      h = fnv(h, path.data(), path.size());  // a stage that cannot be read counts as its name
      continue;
    }
    h = fnv(h, st.cell, sizeof st.cell);
    h = fnv(h, st.info, sizeof st.info);
    h = fnv(h, st.present, sizeof st.present);
    const int exits[][2] = {{SF_INFO_UP_ON, SF_INFO_UP_STAGE}, {SF_INFO_DOWN_ON, SF_INFO_DOWN_STAGE},
                            {SF_INFO_LEFT_ON, SF_INFO_LEFT_STAGE}, {SF_INFO_RIGHT_ON, SF_INFO_RIGHT_STAGE}};
    for (const auto& e : exits) {
      if (st.info[e[0]] == 0) continue;
      const std::string next = folder + "/" + std::to_string(st.info[e[1]]) + ".txt";
      if (seen.insert(next).second) todo.push_back(next);
    }
  }
  return h;
}

bool ic_load(const std::string& source, uint32_t stamp, std::vector<int32_t>* fast, std::vector<int32_t>* turns) {
  FILE* f = fopen(intent_path(source).c_str(), "r");
  if (!f) return false;
  std::string line, stamp_text, fast_text, turns_text;
  char buf[4096];
  bool ok = true;
  while (ok && fgets(buf, sizeof buf, f)) {
    line += buf;
    if (line.back() != '\n' && !feof(f)) continue;  // a long run goes on in the next read
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.compare(0, 6, "stamp ")) stamp_text = line.substr(6);
    else if (!line.compare(0, 5, "fast ")) fast_text = line.substr(5);
    else if (!line.compare(0, 6, "turns ")) turns_text = line.substr(6);
    line.clear();
  }
  fclose(f);
  char want[16];
  snprintf(want, sizeof want, "%08x", stamp);
  return ok && stamp_text == want && sr_parse_script(fast_text, fast) && sr_parse_script(turns_text, turns);
}

bool ic_save(const std::string& source, uint32_t stamp, const std::vector<int32_t>& fast,
             const std::vector<int32_t>& turns) {
  const std::string path = intent_path(source);
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return false;
  fprintf(f,
          "# The intent check's stored answer (tg_stagesolve --intent --write): the fastest and the\n"
          "# fewest-turns clears the search found for the stage as the stamp describes it.\n"
          "stamp %08x\nfast %s\nturns %s\n",
          stamp, sr_format_script(fast).c_str(), sr_format_script(turns).c_str());
  return fclose(f) == 0;
}
