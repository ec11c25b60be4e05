#pragma once

class QWidget;

// Filling the tiles of the 4-, 9- and 16-camera screens. Tile t of a screen of n tiles in block
// b shows layout position n × b + t of the page gCurPage.

// The block a screen of n tiles shows: gQuadBlock for 4, gNineBlock for 9, 0 otherwise.
int GridBlock(int n);
// The index of the first gSelTable row at position n × block + tile of gCurPage, or -1.
int FindGridCamera(int n, int block, int tile);
// Fills the n tiles of form (views ie_t, titles lblTitle_t, placeholders lblNoCamera_t and the
// arrows lblCamMae, lblCamAto where the screen has them) for the current page and block. Every
// tile gets its title and placeholder first; then the store addresses of the occupied tiles are
// pinged all at once, every occupied tile's page is requested, and only then each is awaited,
// so the tiles load in parallel.
void FillCameraGrid(int n, QWidget* form);
