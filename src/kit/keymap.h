// The player's keyboard table, keys.conf in the game folder: one "KEY = NUMBER" line
// per keyboard key, KEY an SDL key name ("up", "w", "space", "[8]" for keypad 8),
// NUMBER a game key 0..19 or its name ("up", "a", "quit"); '#' starts a comment.
// Several keyboard keys may feed one game key. Names and line parsing live in
// keymap.cpp (shared with the settings tool); the table in use lives with the key
// sampling in function_input.cpp.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

enum { KEYMAP_MAX = 128 };

int KeyCodeFromName(const char* name);  // SDL key number of a key name (any case), -1 unknown
const char* KeyCodeName(int code);      // SDL's name of a key number, "" when it has none
int KeyIndexFromName(const char* s);    // 0..19 from a number or a game key name, -1 otherwise
const char* KeyIndexName(int key);      // "up", "a", "volup", ...; the digits for 1, 3, 5, 7
const char* SysKeyName(int sk);         // key name of a SysKey of the built-in table

// One line of keys.conf: 1 with *code and *key set; 0 for a blank or comment line;
// -1 for a line that means nothing, with the reason in *why.
int KeyMapParseLine(const char* line, int* code, int* key, const char** why);

// Reads the usable lines of keys.conf at path into table ({SDL key number, key index},
// KEYMAP_MAX rows); bad lines (a NUL byte in one is a bad line, its neighbours stay
// whole) are skipped, and when report is set the first KEYMAP_REPORTED of them are
// told on standard error, then their count. Returns the number of rows, or -1 when
// the file cannot be opened; a FIFO, a device or a folder at path is not opened
// (nothing waits on it) and is told in one line.
enum { KEYMAP_REPORTED = 5 };
int KeyMapRead(const char* path, int32_t (*table)[2], int report);
// Reads the next line of f into *line without its newline, NUL bytes and all, at
// most max bytes of it (the rest of a longer line is passed over); *len is the whole
// line's length. False at the end of the file.
bool KeyMapNextLine(FILE* f, std::string* line, size_t max, size_t* len);
// Makes keys.conf at path the keyboard table in use (KeyInit does, once per run,
// desktop build), bad lines reported; without the file, or without one usable line,
// the built-in table stays in use.
void KeyMapLoad(const char* path);
// The built-in keyboard table, entry i of KeyBuiltinCount(): a SysKey and its key index.
int KeyBuiltinCount();
void KeyBuiltinEntry(int i, int* sk, int* key);
// The keyboard table the game would use now: keys.conf's usable lines, or the
// built-in table when there is no such file or no usable line in it (*fromFile 0).
// Returns the number of rows.
int KeyMapCurrent(const char* path, int32_t (*table)[2], int* fromFile);
// Makes keyboard key `code` feed game key `key` in keys.conf at path (key -1 takes
// the key out), keeping the file's other lines and comments; a file not yet written
// starts with the built-in table. The settings tool's map and the keys page both
// write through here. Returns SaveFile's result, or (nothing changed) KEYMAP_NOT_REGULAR
// when the path holds no regular file, KEYMAP_TOO_BIG for a file over 1 MiB.
enum { KEYMAP_NOT_REGULAR = -2, KEYMAP_TOO_BIG = -3, KEYMAP_WRITE_MAX_BYTES = 1 << 20 };
int KeyMapWrite(const char* path, int code, int key);
// Writes the built-in table as keys.conf at path (the keys page's reset).
int KeyMapReset(const char* path);
