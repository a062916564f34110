// The settings command's "workshop" subcommands: the list of the game folder's
// workshop stages, and the export and import of shared stages.
#pragma once

// argv holds what follows "workshop" (nothing, "export N [FILE]" or "import
// FILE|CODE); the game folder is the working directory. Returns the exit status.
int settings_workshop(int argc, char** argv);
