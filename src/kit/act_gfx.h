// Action-stage helpers for the kit: colour lookup in a slot's format.
#pragma once

// -1 when the slot is empty.
int MapSlotColor(int slot, int r, int g, int b);
