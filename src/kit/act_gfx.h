// Action-stage helpers for the kit: colour lookup in a slot's format, and the clip
// rectangle of the drawing target (the rotation snapshot draws only what can turn
// onto the screen).
#pragma once

// -1 when the slot is empty.
int MapSlotColor(int slot, int r, int g, int b);

// Every blit and fill into g_screen is clipped to this rectangle; w <= 0 or h <= 0
// clips to the whole target again. Lines and points keep their own bounds.
void SetDrawClip(int x, int y, int w, int h);
// The clip rectangle of g_screen (all 0 when there is no target).
void GetDrawClip(int* x, int* y, int* w, int* h);
