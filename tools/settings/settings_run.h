// The settings command's "run" subcommands: export and import of run codes.
#pragma once

// argv[0] is "export" or "import"; the game folder is the working directory and its
// flag table is loaded. Returns the exit status.
int settings_run(int argc, char** argv);
