// Runs the settings command on the current folder (the test's game folder).
#pragma once
#include <string>

// The command's exit status, with what it printed (standard output and error) in *out.
int Settings(const std::string& args, std::string* out = nullptr);
