/*
 * Frees a page's picture through the graphics driver when the page is deleted.
 */
#include "assets/mappage.h"

#include "driver/gfxcore.h"

MapPage::~MapPage() { GFX_DeleteImage(texture); }
