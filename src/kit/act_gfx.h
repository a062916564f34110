// Action-stage helpers for the kit: colour lookup in a slot's format, and the turned
// blit of one rectangle of a slot (the part of the rotation snapshot that can reach
// the screen).
#pragma once

// -1 when the slot is empty.
int MapSlotColor(int slot, int r, int g, int b);

// Draws the w x h rectangle at (srcX, srcY) of the slot turned by angle degrees
// counter-clockwise (no zoom, no smoothing), centred on (centreX, centreY), keyed
// and coloured as BltRectRotZoom draws the whole slot. The rectangle is clipped to
// the slot.
void BltRectRotPart(int slot, int centreX, int centreY, int srcX, int srcY, int w, int h, double angle);
