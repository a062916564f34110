// Key hints that name the keys actually bound: the letters on the pictured keys of
// the replayed pad, the sign tiles and the area cards, drawn from the key font sheet
// image/sys/keyfont.bmp over a blank key cap.
#pragma once

// Draws the name of the key bound to key index `key` centred on (cx, cy): one
// character in the large bold face, a longer name shortened to three characters of
// the small face. held picks the lit key's ink.
void key_label_draw(int slot, int key, int cx, int cy, int held);
// The same; small_only draws even one character in the small face (a cap in a line
// of text).
void key_label_draw_face(int slot, int key, int cx, int cy, int held, int small_only);
// The short label of a key name as drawn (upper case, at most three characters).
void key_label_text(const char* name, char* out, int size);
