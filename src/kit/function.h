// Platform kit: numbered image slots and blits, digit strips, points and thick lines,
// the twenty numbered keys with frame pacing and system keys, the flag tables, raw
// files, the debug key file. Everything a scene needs from the machine except sound
// (util_snd.h) and the turn-angle tables (dconv.h).
#pragma once
#include <cstdint>

struct SDL_Surface;

// ---- image slots and drawing -------------------------------------------------
enum { BITMAP_SLOTS = 128, SCREEN_W = 320, SCREEN_H = 240 };

extern SDL_Surface* g_screen;          // current drawing target (display or a slot)
extern int32_t g_scene;                // scene the loop runs next; 0 ends the program (the quit keys)
extern SDL_Surface* g_surface_bakup;   // the display while drawing is redirected
extern SDL_Surface* bitmap[BITMAP_SLOTS];

int LoadBitmap(const char* path, int slot, int keyed);  // 0, or -1 (slot empty)
void ReleaseBitmap(int slot);
void SetColorKey(int slot, int on);
void Blt(int slot, int x, int y);
void BltRect(int slot, int dstX, int dstY, int srcX, int srcY, int w, int h);
// BltRect of every other pixel, in a checkerboard fixed to the screen: a see-through
// picture on an 8-bit screen. Keyed pixels stay transparent; both surfaces 8-bit.
void BltRectHalf(int slot, int dstX, int dstY, int srcX, int srcY, int w, int h);
void SetGscreenPalette(SDL_Surface* surface);
void SetPalette(int srcSlot, int dstSlot);
void CreateSurface(int slot, int w, int h);
void SwapToSecondary(int slot);
void ClearSecondary();
void BltRectRotZoom(int slot, int centreX, int centreY, int srcX, int srcY, int srcW, int srcH,
                    double angle, double zoom, int smooth);
void pointSDLsurface(int32_t x, int32_t y, int32_t pixel);      // 16.16 coordinates
void drawGRPline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pixel);
void BltNumericImage(int32_t value, int digits, int x, int y, int slot, int srcX, int srcY, int w, int h);
void BltNumericImage2(int32_t value, int digits, int x, int y, int slot, int srcX, int srcY, int w, int h);

// Small helpers the scenes and tests use instead of touching surfaces directly.
void FlipScreen();                               // presents g_screen (unless presenting is off)
void SetPresenting(int on);                      // 0: frames are drawn but never presented (headless checks)
void FillRect(int x, int y, int w, int h, int pixel);  // solid fill of g_screen, clipped
int BitmapWidth(int slot);                       // 0 for an empty slot
int BitmapHeight(int slot);
int ScreenPixel(int x, int y);                   // palette index at (x, y) of g_screen, -1 outside
int SlotPixel(int slot, int x, int y);           // palette index in a slot, -1 outside or empty
void ReleaseAllBitmaps();                        // empties all 128 slots

// ---- keys, pacing, system keys -----------------------------------------------
enum { KEY_COUNT = 20 };
enum KeyIndex {
  KEY_UP = 0, KEY_LEFT = 2, KEY_DOWN = 4, KEY_RIGHT = 6,
  KEY_START = 8, KEY_SELECT = 9, KEY_L = 10, KEY_R = 11,
  KEY_A = 12, KEY_B = 13, KEY_X = 14, KEY_Y = 15,
  KEY_VOLUP = 16, KEY_VOLDOWN = 17, KEY_CLICK = 18, KEY_QUIT = 19,
};
#ifdef TG_GP2X
enum { KEY_OK = KEY_B };
#else
enum { KEY_OK = KEY_A };
#endif
enum { KEY_CANCEL = KEY_Y };

extern int32_t key_eventPress[KEY_COUNT];
extern int32_t key_eventPress_old[KEY_COUNT];
extern int32_t key_eventPush[KEY_COUNT];
extern uint32_t prvTickCount;
extern uint32_t nowTick;

void KeyInit();
int initPAD();
void closePAD();
void KeyInput();
int IsPressKey(int i);
int IsPushKey(int i);
int IsPushOKKey();
int IsPushCancelKey();
int MenuOKKey();       // key index of menu OK (entry 142 when set, else the build's own)
int MenuCancelKey();   // key index of menu cancel (entry 143 when set)
// For the keys page: the keyboard key (SDL key number) and the pad button that went
// down in this frame's snapshot, -1 when none; and the key index a pad button feeds
// (-1 for none, e.g. a handheld diagonal).
int KeyCodePushed();
int PadButtonPushed();
int PadButtonKey(int button);
// Name of the key the player presses for key index `key`: the first keyboard key of
// the table in use that feeds it (desktop), the handheld's button (GP2X); "" when no
// key feeds it.
const char* KeyBoundName(int key);
void FPSWait();
// Frame length of the FPSWait calls that follow: 16 ms at 100 %, longer for 50..99 %
// (the action stage's slower speeds); anything else is 100 %.
void FPSSetSpeed(int percent);
int system_keys();
int Set_Volume(int v);

// ---- flag tables, raw files, key file ----------------------------------------
enum { GAMEFLAG_SIZE = 1024 };
extern int32_t gameflag[GAMEFLAG_SIZE];
extern int32_t gameflag2[GAMEFLAG_SIZE];

void ResetGameFlag();
int LoadGameFlag(const char* path);
int SaveGameFlag(const char* path);
void ResetGameFlag2();
// A failed SaveGameFlag2 keeps the table: LoadGameFlag2 of the same path reads it
// back for the rest of the run (until a save of that path succeeds).
int LoadGameFlag2(const char* path);
int SaveGameFlag2(const char* path);
// Saves never leave a torn file where the folder allows a temporary file; a failed
// save prints one line with the path and the reason on standard error.
int SaveFile(const char* path, const void* data, int len);
int LoadFile(const char* path, void* buf, int len);
int LoadFilePart(const char* path, void* buf, int len);  // bytes read, or -1 (not opened)
// Opens path for reading without waiting on a FIFO or a device: the descriptor of a
// regular file, -1 when it cannot be opened (errno set), or FILE_NOT_REGULAR for a
// FIFO, a device, a folder or a socket (nothing is left open). The loads above use
// it and say in one line when they refuse such a file.
enum { FILE_NOT_REGULAR = -2 };
int OpenRegularFile(const char* path);
int GetConfig(const char* path, const char* key);
