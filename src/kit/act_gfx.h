// Colour lookup for the action stage: the pixel value of an RGB colour in a slot's
// format (its palette index on 8-bit surfaces).
#pragma once

// -1 when the slot is empty.
int MapSlotColor(int slot, int r, int g, int b);
