// tumblegate-settings: speed, rotate and ghost, kept in the flag table like the
// assist page of the options keeps them.
#include "settings_assist.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "kit/function.h"
#include "shell/gameflag.h"

// Game speed, rotate mode and the ghost switch are read and written directly in the shared
// gameflag table. assist_set parses a value, stores it and echoes what the table now reads.
// assist_show prints one line per setting through print. Writing the table to disk is left to the
// caller, which saves on ASSIST_SET.
enum { SPEED_MIN = 50, SPEED_MAX = 100, SPEED_STEP = 10 };

static int speed_now() {
  const int v = gameflag[GF_SPEED];
  // Stored values outside 50-100 show as 100, and values inside round down to a step, e.g. 77
  // reads as 70.
  return v >= SPEED_MIN && v <= SPEED_MAX ? v - v % SPEED_STEP : SPEED_MAX;
}

static void print(const char* name) {
  if (!strcasecmp(name, "speed")) printf("%-13s %-6d (50-100, steps of 10)\n", "speed", speed_now());
  if (!strcasecmp(name, "rotate"))
    printf("%-13s %-6s (hold|toggle)\n", "rotate", gameflag[GF_ROTATE_TOGGLE] == 1 ? "toggle" : "hold");
  if (!strcasecmp(name, "ghost")) printf("%-13s %-6s (on|off)\n", "ghost", gameflag[GF_GHOST] == 1 ? "on" : "off");
}

int assist_set(const char* name, const char* value) {
  if (!strcasecmp(name, "speed")) {
    char* end = nullptr;
    const long v = strtol(value, &end, 10);
    // Only exact multiples of 10 pass, so 75 is refused even though it lies in range.
    if (!*value || *end || v < SPEED_MIN || v > SPEED_MAX || v % SPEED_STEP != 0) {
      fprintf(stderr, "tumblegate-settings: speed takes 50, 60, 70, 80, 90 or 100\n");
      return ASSIST_BAD_VALUE;
    }
    gameflag[GF_SPEED] = static_cast<int32_t>(v);
  } else if (!strcasecmp(name, "rotate") || !strcasecmp(name, "ghost")) {
    const bool rotate = !strcasecmp(name, "rotate");
    const char* words[2] = {rotate ? "hold" : "off", rotate ? "toggle" : "on"};
    int v = -1;
    for (int i = 0; i < 2; i++)
      if (!strcasecmp(value, words[i])) v = i;
    if (v < 0) {
      fprintf(stderr, "tumblegate-settings: %s takes %s|%s\n", name, words[0], words[1]);
      return ASSIST_BAD_VALUE;
    }
    // Index 0 means hold or off and 1 means toggle or on, matching the == 1 checks used when
    // printing.
    gameflag[rotate ? GF_ROTATE_TOGGLE : GF_GHOST] = v;
  } else {
    return ASSIST_NOT_MINE;
  }
  // The echo reads back through speed_now and the stored flags, the same way show does.
  printf("%s = ", name);
  if (!strcasecmp(name, "speed")) printf("%d\n", speed_now());
  else if (!strcasecmp(name, "rotate")) printf("%s\n", gameflag[GF_ROTATE_TOGGLE] == 1 ? "toggle" : "hold");
  else printf("%s\n", gameflag[GF_GHOST] == 1 ? "on" : "off");
  return ASSIST_SET;
}

void assist_show() {
  static const char* const kNames[] = {"speed", "rotate", "ghost"};
  for (const char* n : kNames) {
    printf("  ");
    print(n);
  }
}
