// Fixtures for the item, snack and effect tests: picture sheets whose every cell has
// its own palette index and a record of which effects the stage played since the
// last look (the sounds are linked in by LinkSounds of act_flow_support.h).
#pragma once

// Item sheet of world 1 (slot 12), 512x352: cell (variant, category) is index
// ItemColour(category, variant).
void WriteItemSheet();
int ItemColour(int category, int variant);

// Snack sheet (slot 40), 768x256: cell (column, row) of band b (category b + 1) is
// index SnackColour(category, column, row).
void WriteSnackSheet();
int SnackColour(int category, int column, int row);

// Effect sheet (slot 5), 256x224: cell (column, row) is index AtkfColour(column, row).
void WriteAtkfSheet();
int AtkfColour(int column, int row);

// Whether effect n was started since the last call; forgets every playing effect so
// that the next start of the same effect shows again.
bool EffectStarted(int n);
