#include "support/settings_support.h"

#include <sys/wait.h>

#include <cstdio>

int Settings(const std::string& args, std::string* out) {
#ifdef TG_SETTINGS_TOOL
  // timeout: a command waiting on a FIFO fails the test instead of hanging it.
  const std::string cmd = "TUMBLEGATE_HOME=. timeout 20 " TG_SETTINGS_TOOL " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) text += buf;
  const int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
  (void)args;
  if (out) out->clear();
  return -1;
#endif
}
