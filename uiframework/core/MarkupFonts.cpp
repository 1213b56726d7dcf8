// Markup fonts, kept per face, size, style and scale for the life of the process.

#include "MarkupFonts.h"

#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

// A markup font kept for the life of the process, with the DPI scale it was made at, so a request
// at another scale makes a new font instead of reusing this one.
struct KeptFont
{
    FontInfo info;
    int scale;
};

// Records are allocated with new and stay in this function-local list; it grows only while fewer
// than kMaxKeptMarkupFonts are kept.
std::vector<KeptFont*>& KeptFonts()
{
    static std::vector<KeptFont*> fonts;
    return fonts;
}

bool SameForm(const FontInfo& info, const wchar_t* faceName, int size, bool bold, bool underline, bool italic)
{
    return info.size == size && info.bold == bold && info.underline == underline && info.italic == italic &&
           info.faceName == faceName;
}

// Starts from the default GUI font's LOGFONT, so every field not set here (and the face, when none
// is asked for) comes from it. The height is negated so it is taken as the character height rather
// than the cell height.
HFONT MakeFont(const wchar_t* faceName, int height, bool bold, bool underline, bool italic, CUIString* usedFace)
{
    LOGFONTW font;
    ZeroMemory(&font, sizeof(font));
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    if (faceName != NULL && faceName[0] != L'\0')
        lstrcpynW(font.lfFaceName, faceName, LF_FACESIZE);
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfHeight = -height;
    if (bold)
        font.lfWeight = FW_BOLD;
    if (underline)
        font.lfUnderline = TRUE;
    if (italic)
        font.lfItalic = TRUE;
    *usedFace = font.lfFaceName;
    return CreateFontIndirectW(&font);
}

}  // namespace

void MeasureFontOnce(FontInfo* font, HDC dc)
{
    // A nonzero tmHeight marks the metrics as already measured, so each font is measured at most
    // once, and only when a DC is given.
    if (font == NULL || font->font == NULL || font->metrics.tmHeight != 0 || dc == NULL)
        return;
    HGDIOBJ old = SelectObject(dc, font->font);
    GetTextMetricsW(dc, &font->metrics);
    SelectObject(dc, old);
}

FontInfo* FindMarkupFont(CPaintManagerUI* manager, HDC dc, const wchar_t* faceName, int size, bool bold, bool underline,
                         bool italic, std::vector<FontInfo*>& temporary)
{
    // Looks in the manager's own fonts first, then in the kept fonts at the current scale, then in
    // this caller's temporary fonts. A new font is made only when all three miss.
    HFONT own = manager->FindFontHandle(faceName, size, bold, underline, italic);
    if (own != NULL) {
        FontInfo* info = manager->GetFontInfoByHandle(own);
        MeasureFontOnce(info, dc);
        return info;
    }
    const int scale = manager->GetDPIScaler()->GetScale();
    std::vector<KeptFont*>& kept = KeptFonts();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i]->scale == scale && SameForm(kept[i]->info, faceName, size, bold, underline, italic))
            return &kept[i]->info;
    }
    for (size_t i = 0; i < temporary.size(); ++i) {
        if (SameForm(*temporary[i], faceName, size, bold, underline, italic))
            return temporary[i];
    }

    CUIString usedFace;
    HFONT font = MakeFont(faceName, manager->GetDPIScaler()->Scale(size), bold, underline, italic, &usedFace);
    if (font == NULL)
        return NULL;
    FontInfo* info = NULL;
    // Once the kept list is full, new fonts go to the caller's temporary list, and the caller must
    // free them with DeleteTemporaryFonts.
    if (kept.size() < kMaxKeptMarkupFonts) {
        KeptFont* record = new KeptFont;
        record->scale = scale;
        kept.push_back(record);
        info = &record->info;
    } else {
        info = new FontInfo;
        temporary.push_back(info);
    }
    info->font = font;
    // Keyed by the face the text asked for, so the next request finds it again.
    info->faceName = faceName;
    info->size = size;
    info->bold = bold;
    info->underline = underline;
    info->italic = italic;
    MeasureFontOnce(info, dc);
    return info;
}

void DeleteTemporaryFonts(std::vector<FontInfo*>& temporary)
{
    // Deletes each GDI font and its record, then empties the list so it can be filled again; kept
    // fonts are untouched.
    for (size_t i = 0; i < temporary.size(); ++i) {
        DeleteObject(temporary[i]->font);
        delete temporary[i];
    }
    temporary.clear();
}

size_t KeptMarkupFontCount()
{
    return KeptFonts().size();
}

}  // namespace SkinUI
