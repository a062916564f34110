// Browser build: what the page and the game tell each other beyond SDL.
#pragma once

// Called after a save file has been written: the page copies the save folders to the
// browser's storage (saves survive reloads and browser restarts).
void WebSavesWritten();
