#pragma once

// The fonts markup text asks for by style (the bold form of the current font, a face
// named in a tag). Each distinct face, size, style and scale is made once and kept, so
// repeated paints reuse it and no font in use is ever deleted under a text being drawn.

#include <windows.h>

#include <vector>

#include "FontInfo.h"

namespace SkinUI {

class CPaintManagerUI;

// The manager's own font of that form when it has one, else a kept markup font (made now
// when missing). Once the kept set is full, new forms are made for one call only and
// appended to `temporary`, whose fonts the caller deletes with DeleteTemporaryFonts.
FontInfo* FindMarkupFont(CPaintManagerUI* manager, HDC dc, const wchar_t* faceName, int size, bool bold, bool underline,
                         bool italic, std::vector<FontInfo*>& temporary);
void DeleteTemporaryFonts(std::vector<FontInfo*>& temporary);

// Fills in the text metrics of a record that has none yet, measured on `dc`.
void MeasureFontOnce(FontInfo* font, HDC dc);

// How many markup fonts are kept for the process at most.
const size_t kMaxKeptMarkupFonts = 64;
size_t KeptMarkupFontCount();

}  // namespace SkinUI
