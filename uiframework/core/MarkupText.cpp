// Markup text: runs of text with inline tags for links, styles, colours, fonts, images,
// line breaks, paragraphs and selection. List cells feed it file names, so any text at
// all must lay out without reading past its end and without stalling: every tag scan
// stops at the terminator and every line takes at least one character.

#include "UIRender.h"

#include <stdlib.h>

#include <vector>

#include "GdiplusText.h"
#include "MarkupFonts.h"
#include "PaintManagerUI.h"
#include "RenderPlatform.h"

namespace SkinUI {

namespace {

// Pixel numbers in tags are kept in a range where positions cannot overflow.
const long kLargestTagNumber = 100000;
// The box DrawMarkupText measures in before it aligns: a single line is measured 9999 wide and 99
// tall, so its width is not limited by the target's own width.
const int kMeasureWidth = 9999;
const int kMeasureHeight = 99;
// A longer stretch of plain text is laid out as several runs, so that a huge text in a
// narrow box costs each line a bounded measurement instead of one over the whole rest.
const int kLongestRun = 1024;

// Either bracket opens and either closes, and they may be mixed: "<b}" and "{b>" both read as a
// bold tag.
bool IsOpener(wchar_t ch)
{
    return ch == L'<' || ch == L'{';
}

bool IsCloser(wchar_t ch)
{
    return ch == L'>' || ch == L'}';
}

// Only lowercase ASCII letters name tags, so "<B>" is drawn as text.
bool IsTagLetter(wchar_t ch)
{
    return ch >= L'a' && ch <= L'z';
}

// Word breaking treats every character that is not an ASCII letter as a place to cut after, so
// digits, punctuation and non-Latin letters all allow a break.
bool IsAsciiLetter(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

// "<{>" draws "{" and "{<}" draws "<": a bracket the text wants to show.
wchar_t EscapedCharacter(const wchar_t* p)
{
    // The && chains stop at the first mismatch, so a terminator at p[1] ends the checks before
    // p[2] is read.
    if (p[0] == L'<' && (p[1] == L'{' || p[1] == L'}') && p[2] == L'>')
        return p[1];
    if (p[0] == L'{' && (p[1] == L'<' || p[1] == L'>') && p[2] == L'}')
        return p[1];
    return 0;
}

// An opening tag is an opener, one letter, then a blank or a closer: "<b>" and "<f 12>" qualify;
// "<br>" does not and is drawn as text.
bool IsOpeningTag(const wchar_t* p)
{
    return IsOpener(p[0]) && IsTagLetter(p[1]) && (p[2] == L' ' || IsCloser(p[2]));
}

// Only the first letter after the slash counts and PastCloser skips the rest, so "</bold>" acts
// exactly like "</b>".
bool IsClosingTag(const wchar_t* p)
{
    return IsOpener(p[0]) && p[1] == L'/' && IsTagLetter(p[2]);
}

// In raw mode this is the only thing still recognised, and any letters after "</r" are skipped up
// to the closer.
bool IsRawCloser(const wchar_t* p)
{
    return IsOpener(p[0]) && p[1] == L'/' && p[2] == L'r';
}

// Only spaces are skipped; a tab is part of the next word.
const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (*p == L' ')
        ++p;
    return p;
}

// Past the next closer, or at the terminator when the tag is never closed (which ends
// the text).
const wchar_t* PastCloser(const wchar_t* p)
{
    while (*p != L'\0' && !IsCloser(*p))
        ++p;
    return *p != L'\0' ? p + 1 : p;
}

// Text up to a closer (or the terminator).
const wchar_t* ReadUntilCloser(const wchar_t* p, CUIString& text)
{
    // Returns at the closer rather than past it, so callers still finish the tag with PastCloser.
    const wchar_t* start = p;
    while (*p != L'\0' && !IsCloser(*p))
        ++p;
    text.Assign(start, static_cast<int>(p - start));
    return p;
}

// Text up to a blank or a closer.
const wchar_t* ReadWord(const wchar_t* p, CUIString& text)
{
    const wchar_t* start = p;
    while (*p != L'\0' && *p != L' ' && !IsCloser(*p))
        ++p;
    text.Assign(start, static_cast<int>(p - start));
    return p;
}

// With no digits at p, wcstol leaves end at p and gives 0. Out-of-range values are clamped, so "<x
// 999999>" moves the pen by 100000.
const wchar_t* ReadNumber(const wchar_t* p, int base, long& value)
{
    wchar_t* end = NULL;
    long number = wcstol(p, &end, base);
    if (number > kLargestTagNumber)
        number = kLargestTagNumber;
    if (number < -kLargestTagNumber)
        number = -kLargestTagNumber;
    value = number;
    return end;
}

// Everything one line's passes must start from again.
struct MarkupState
{
    // Each stack has the innermost open tag at its back; an empty stack means the manager's
    // default font, the caller's colour, or no extra paragraph height.
    std::vector<FontInfo*> fonts;
    std::vector<DWORD> colors;
    std::vector<int> paragraphs;
    bool raw;
    bool selected;
    bool inLink;
    // Left x of the open link's part on the current line; each new line resets it to the line's
    // left edge, so a wrapped link yields one rectangle per line.
    int linkStartX;
};

struct LineResult
{
    // Where the next line begins; the drawing pass also uses it as the point where it stops.
    const wchar_t* end;
    // The largest of font heights plus paragraph extra and image heights seen on the line, unless
    // a <y> tag set it.
    int height;
    int width;        // right-most x reached on the line, from the line's left
    int imageBottom;  // bottom of the line's lowest image, 0 when none
};

// Each line is laid out twice: a measuring pass decides where it ends and how tall it is, then a
// drawing pass replays it from the same state with that height.
class MarkupPainter
{
public:
    MarkupPainter(HDC dc, CPaintManagerUI* manager, const RECT& rect, DWORD color, RECT* links, CUIString* linkNames,
                  int linkCapacity, UINT format);
    ~MarkupPainter();

    // Lays out (and unless measuring, draws) the text; returns the extent reached.
    void Run(const wchar_t* text);

    // Link rectangles filled so far, never more than the capacity.
    int LinksFound() const { return m_linkIndex; }
    // Lowest y reached by any line or image, used as the measured bottom.
    int LastBottom() const { return m_lastBottom; }
    int WidestX() const { return m_widestX; }

private:
    // Declared private and never defined, so a painter holding a GDI+ helper and temporary fonts
    // cannot be copied.
    MarkupPainter(const MarkupPainter&);
    MarkupPainter& operator=(const MarkupPainter&);

    // DT_CALCRECT means layout only: no GDI+ helper is made and no drawing pass runs.
    bool Measuring() const { return m_format & DT_CALCRECT; }
    bool SingleLine() const { return m_format & DT_SINGLELINE; }

    // With drawing false it measures and finds the line's end; with drawing true it replays up to
    // measured->end using measured->height.
    LineResult LayoutLine(const wchar_t* start, int top, bool drawing, const LineResult* measured);
    // One tag at `p`; false when it ends the line before it (it is then read again at
    // the next line's start).
    bool HandleTag(const wchar_t*& p, bool atLineStart, bool drawing, int top, int lineHeight, LineResult& line);
    bool HandleImage(const wchar_t* arguments, bool atLineStart, bool drawing, int top, int lineHeight,
                     LineResult& line);
    // A run of text at `p`; false when the line ends after it.
    bool HandleRun(const wchar_t*& p, bool atLineStart, bool drawing, int top, int lineHeight, LineResult& line);
    void DrawRun(const wchar_t* text, int length, int top, int lineHeight, int width);

    FontInfo* CurrentFont();
    DWORD CurrentColor() const;
    int ParagraphExtra() const;
    int FontLineHeight(FontInfo* font) const;
    void SelectCurrentFont();
    void PushStyledFont(bool bold, bool underline, bool italic);
    void PopFont();
    void PopColor();
    void EndLink(int top);
    void FinishLinksOfLine(int bottom, int offset);

    HDC m_dc;
    CPaintManagerUI* m_manager;
    // The layout box, already shifted by DrawMarkupText for single-line or vertical alignment.
    RECT m_rect;
    DWORD m_color;
    RECT* m_links;
    CUIString* m_linkNames;
    int m_linkCapacity;
    UINT m_format;
    bool m_layered;
    CUIString m_hoveredLink;
    CGdiplusText* m_gdiplus;
    std::vector<FontInfo*> m_temporaryFonts;

    MarkupState m_state;
    int m_x;
    // Horizontal shift of the current line for centre or right alignment; link rectangles and
    // drawing add it, m_x never includes it.
    int m_lineOffset;
    int m_linkIndex;
    // First link rectangle belonging to the current line, so FinishLinksOfLine adjusts only that
    // line's links.
    int m_firstLinkOfLine;
    int m_widestX;
    int m_lastBottom;
    // The font last selected into the DC, to skip repeated SelectObject calls.
    HFONT m_selectedFont;
};

MarkupPainter::MarkupPainter(HDC dc, CPaintManagerUI* manager, const RECT& rect, DWORD color, RECT* links,
                             CUIString* linkNames, int linkCapacity, UINT format)
    : m_dc(dc), m_manager(manager), m_rect(rect), m_color(color), m_links(links), m_linkNames(linkNames),
      m_linkCapacity(links != NULL && linkNames != NULL && linkCapacity > 0 ? linkCapacity : 0), m_format(format),
      m_layered(manager->IsLayered()), m_gdiplus(NULL), m_x(rect.left), m_lineOffset(0), m_linkIndex(0),
      m_firstLinkOfLine(0), m_widestX(rect.left), m_lastBottom(rect.top), m_selectedFont(NULL)
{
    m_state.raw = m_state.selected = m_state.inLink = false;
    m_state.linkStartX = rect.left;
    // The link arrays still hold the rectangles of the previous paint; the first one containing
    // the last mouse position names the hovered link, and every link with that name gets the hover
    // colour.
    if (m_links != NULL && m_linkNames != NULL && linkCapacity > 0) {
        const POINT mouse = manager->GetLastMousePos();
        for (int i = 0; i < linkCapacity; ++i) {
            if (PtInRect(&m_links[i], mouse)) {
                m_hoveredLink = m_linkNames[i];
                break;
            }
        }
    }
    // GDI+ text is used only for layered windows and only when actually drawing.
    if (m_layered && !Measuring())
        m_gdiplus = new CGdiplusText(dc, manager);
}

MarkupPainter::~MarkupPainter()
{
    // Runs at the end of DrawMarkupText, after RestoreDC has put the original font back, so no
    // temporary font is still selected when it is deleted.
    delete m_gdiplus;
    DeleteTemporaryFonts(m_temporaryFonts);
}

FontInfo* MarkupPainter::CurrentFont()
{
    // Metrics are filled on every access, so FontLineHeight can read them for any font on the
    // stacks.
    FontInfo* font = m_state.fonts.empty() ? m_manager->GetDefaultFontInfo() : m_state.fonts.back();
    MeasureFontOnce(font, m_dc);
    return font;
}

DWORD MarkupPainter::CurrentColor() const
{
    return m_state.colors.empty() ? m_color : m_state.colors.back();
}

int MarkupPainter::ParagraphExtra() const
{
    return m_state.paragraphs.empty() ? 0 : m_state.paragraphs.back();
}

int MarkupPainter::FontLineHeight(FontInfo* font) const
{
    // For example, tmHeight 16 and tmExternalLeading 2 give an 18-pixel line.
    return font->metrics.tmHeight + font->metrics.tmExternalLeading;
}

void MarkupPainter::SelectCurrentFont()
{
    HFONT font = CurrentFont()->font;
    // A record without a font handle leaves the DC's current font in place.
    if (font != m_selectedFont && font != NULL) {
        SelectObject(m_dc, font);
        m_selectedFont = font;
    }
}

void MarkupPainter::PushStyledFont(bool bold, bool underline, bool italic)
{
    // Styles add to the current font: bold inside italic asks for the bold italic form of the same
    // face and size.
    FontInfo* current = CurrentFont();
    FontInfo* styled = FindMarkupFont(m_manager, m_dc, current->faceName, current->size, current->bold || bold,
                                      current->underline || underline, current->italic || italic, m_temporaryFonts);
    if (styled != NULL)
        m_state.fonts.push_back(styled);
}

void MarkupPainter::PopFont()
{
    // Extra closing tags with nothing left to pop are ignored.
    if (m_state.fonts.empty())
        return;
    FontInfo* leaving = m_state.fonts.back();
    m_state.fonts.pop_back();
    FontInfo* restored = CurrentFont();
    // An italic run leans past its last glyph's cell; the upright text after it starts
    // further right so the two do not touch.
    if (leaving->italic && !restored->italic && leaving->font != NULL) {
        // The italic font is selected only to measure the space and the earlier selection is put
        // back, so m_selectedFont still matches the DC; if GetCharABCWidthsW fails the pen does
        // not move.
        HGDIOBJ old = SelectObject(m_dc, leaving->font);
        ABC blank;
        if (GetCharABCWidthsW(m_dc, L' ', L' ', &blank))
            m_x += blank.abcC / 2;
        SelectObject(m_dc, old);
    }
}

void MarkupPainter::PopColor()
{
    if (!m_state.colors.empty())
        m_state.colors.pop_back();
}

void MarkupPainter::EndLink(int top)
{
    // Rectangles beyond the caller's capacity are dropped while the text is still laid out; the
    // bottom set here is replaced by FinishLinksOfLine.
    if (m_linkIndex < m_linkCapacity) {
        FontInfo* font = CurrentFont();
        const RECT link = {m_state.linkStartX, top, m_x, top + FontLineHeight(font)};
        m_links[m_linkIndex++] = link;
    }
}

// Every link rectangle of the line reaches the line's bottom and moves with the line.
void MarkupPainter::FinishLinksOfLine(int bottom, int offset)
{
    // For example, a line at top 20 that is 18 tall with offset 30 turns {10,20,60,36} into
    // {40,20,90,38}.
    for (int i = m_firstLinkOfLine; i < m_linkIndex; ++i) {
        m_links[i].bottom = bottom;
        OffsetRect(&m_links[i], offset, 0);
    }
    m_firstLinkOfLine = m_linkIndex;
}

void MarkupPainter::DrawRun(const wchar_t* text, int length, int top, int lineHeight, int width)
{
    // An ellipsis cut can leave nothing of the run to show.
    if (length <= 0)
        return;
    FontInfo* font = CurrentFont();
    const int x = m_x + m_lineOffset;
    // Text sits on the line's bottom edge: a 24-pixel line with a 16-pixel font draws at top + 8,
    // so mixed sizes share a bottom line.
    const int y = top + lineHeight - FontLineHeight(font);
    // The GDI+ path fills the selection background itself; if DrawAt fails, the text falls through
    // to plain GDI.
    if (m_gdiplus != NULL) {
        if (m_state.selected) {
            const RECT back = {x, top, x + width, top + lineHeight};
            CUIRender::FillRectArgb(m_dc, back, m_manager->GetSelectedBackColor() | 0xFF000000);
        }
        if (m_gdiplus->DrawAt(font->font, text, length, x, y, CurrentColor()))
            return;
    }
    SetTextColor(m_dc, ArgbToColorRef(CurrentColor()));
    // OPAQUE paints with the DC background colour, which DrawMarkupText set to the selected back
    // colour.
    SetBkMode(m_dc, m_state.selected ? OPAQUE : TRANSPARENT);
    TextOutW(m_dc, x, y, text, length);
}

bool MarkupPainter::HandleImage(const wchar_t* arguments, bool atLineStart, bool drawing, int top, int lineHeight,
                                LineResult& line)
{
    // Two forms: "name frames frame", such as "<i strip 3 1>", or a key=value list when the first
    // word holds '='.
    CUIString name, resourceType;
    long frames = 1, frame = 0;
    const wchar_t* p = SkipBlanks(arguments);
    CUIString first;
    ReadWord(p, first);
    if (first.Find(L'=') >= 0) {
        ImageDrawInfo pairs;
        CUIString list;
        ReadUntilCloser(p, list);
        pairs.ParseImageSpec(list, NULL, static_cast<const CDPIScaler*>(NULL));
        name = pairs.imageName;
        resourceType = pairs.resourceType;
    } else {
        p = SkipBlanks(ReadWord(p, name));
        if (*p >= L'0' && *p <= L'9')
            p = SkipBlanks(ReadNumber(p, 10, frames));
        if (*p >= L'0' && *p <= L'9')
            ReadNumber(p, 10, frame);
    }
    // Bad counts are clamped: 0 frames becomes 1, and frame 5 of 3 becomes frame 0.
    if (frames < 1)
        frames = 1;
    if (frame < 0 || frame >= frames)
        frame = 0;
    const ImageInfo* image =
        name.IsEmpty() ? NULL
                       : m_manager->GetOrLoadImage(name, resourceType.IsEmpty() ? NULL : resourceType.GetData(), 0);
    // A missing or unknown image consumes its tag and changes nothing.
    if (image == NULL)
        return true;
    // One frame of a strip: a 90-pixel image with 3 frames gives 30.
    const int width = image->width / frames;
    // An image that does not fit wraps to the next line unless it is the line's first item, which
    // keeps layout moving, or the text is single-line.
    if (m_x + width > m_rect.right && !atLineStart && !SingleLine())
        return false;
    if (drawing) {
        // A shorter image is centred vertically: a 16-pixel image in a 24-pixel line moves down 4.
        const int shift = image->height < lineHeight ? (lineHeight - image->height) / 2 : 0;
        const RECT dest = {m_x + m_lineOffset, top + shift, m_x + m_lineOffset + width, top + shift + image->height};
        const RECT source = {width * frame, 0, width * (frame + 1), image->height};
        const RECT noCorners = {0, 0, 0, 0};
        // m_rect as the paint rectangle keeps the image inside the layout box.
        CUIRender::BlitNineGrid(m_dc, image->bitmap, dest, m_rect, source, noCorners, image->alpha);
    } else {
        // Only the measuring pass grows the line for images.
        if (image->height > line.height)
            line.height = image->height;
        if (top + image->height > line.imageBottom)
            line.imageBottom = top + image->height;
    }
    m_x += width;
    return true;
}

bool MarkupPainter::HandleTag(const wchar_t*& p, bool atLineStart, bool drawing, int top, int lineHeight,
                              LineResult& line)
{
    const bool closing = p[1] == L'/';
    const wchar_t letter = closing ? p[2] : p[1];
    const wchar_t* arguments = closing ? p + 3 : p + 2;
    if (closing) {
        switch (letter) {
        // "</a>" undoes both the colour and the underline font that "<a>" pushed.
        case L'a':
            if (m_state.inLink && !drawing)
                EndLink(top);
            m_state.inLink = false;
            PopColor();
            PopFont();
            break;
        case L'b':
        case L'f':
        case L'i':
        case L'u':
            PopFont();
            break;
        case L'c':
            PopColor();
            break;
        case L'p':
            // The paragraph's last line keeps its height; the line after it starts plain.
            if (!m_state.paragraphs.empty())
                m_state.paragraphs.pop_back();
            // Mid-line, "</p>" ends the line after itself because p is already past it; at a
            // line's start it only pops and the line goes on.
            p = PastCloser(arguments);
            return atLineStart;
        case L'r':
            m_state.raw = false;
            break;
        case L's':
            // "</s>" toggles selection just as "<s>" does.
            m_state.selected = !m_state.selected;
            break;
        default:
            break;
        }
        // Closing tags with unknown letters are consumed without effect.
        p = PastCloser(arguments);
        return true;
    }

    const wchar_t* q = SkipBlanks(arguments);
    switch (letter) {
    case L'a': {
        CUIString name;
        ReadUntilCloser(q, name);
        // Names are stored only while measuring, at the index the link's rectangle will get, so
        // names and rectangles line up.
        if (!drawing && m_linkIndex < m_linkCapacity)
            m_linkNames[m_linkIndex] = name;
        // A caller colour of 0 selects the manager's link colour.
        DWORD color = m_color != 0 ? m_color : m_manager->GetLinkTextColor();
        if (!m_hoveredLink.IsEmpty() && name == m_hoveredLink)
            color = m_manager->GetLinkHoverTextColor();
        m_state.colors.push_back(color);
        // Links are underlined unless the font already is.
        if (!CurrentFont()->underline)
            PushStyledFont(false, true, false);
        m_state.inLink = true;
        m_state.linkStartX = m_x;
        break;
    }
    case L'b':
        if (!CurrentFont()->bold)
            PushStyledFont(true, false, false);
        break;
    case L'c': {
        // "<c #FF0000>" and "<c FF0000>" read alike; text that is not hexadecimal yields 0.
        if (*q == L'#')
            ++q;
        m_state.colors.push_back(static_cast<DWORD>(wcstoul(q, NULL, 16)));
        break;
    }
    case L'f': {
        // "<f 3>" picks a manager font by id; "<f face 12 bold italic>" names a face, a size (10
        // when absent) and style words found anywhere in the rest, in any case.
        if (*q >= L'0' && *q <= L'9') {
            long id = 0;
            ReadNumber(q, 10, id);
            FontInfo* font = m_manager->GetFontInfoById(static_cast<int>(id));
            if (font != NULL) {
                MeasureFontOnce(font, m_dc);
                m_state.fonts.push_back(font);
            }
        } else if (!IsCloser(*q) && *q != L'\0') {
            CUIString face, styles;
            long size = 10;
            q = SkipBlanks(ReadWord(q, face));
            if (*q >= L'0' && *q <= L'9')
                q = ReadNumber(q, 10, size);
            ReadUntilCloser(q, styles);
            styles.MakeLower();
            FontInfo* font =
                FindMarkupFont(m_manager, m_dc, face, static_cast<int>(size), styles.Find(L"bold") >= 0,
                               styles.Find(L"underline") >= 0, styles.Find(L"italic") >= 0, m_temporaryFonts);
            if (font != NULL)
                m_state.fonts.push_back(font);
        }
        break;
    }
    case L'i':
        // A bare "<i>" means italic; "<i" with arguments shows an image.
        if (IsCloser(*q) || *q == L'\0') {
            if (!CurrentFont()->italic)
                PushStyledFont(false, false, true);
        } else if (!HandleImage(q, atLineStart, drawing, top, lineHeight, line)) {
            return false;
        }
        break;
    case L'n':
        // In multi-line text "<n>" ends the line after itself; in single-line text it is ignored.
        if (!SingleLine()) {
            p = PastCloser(arguments);
            return false;
        }
        break;
    case L'p': {
        // "<p>" mid-line ends the line before itself with p unmoved, so it becomes the first item
        // of the next line.
        if (!atLineStart)
            return false;
        long extra = 0;
        // "<p 6>" adds 6 pixels to each line of the paragraph until "</p>".
        ReadNumber(q, 10, extra);
        m_state.paragraphs.push_back(static_cast<int>(extra));
        break;
    }
    case L'r':
        m_state.raw = true;
        break;
    case L's':
        m_state.selected = !m_state.selected;
        break;
    case L'u':
        if (!CurrentFont()->underline)
            PushStyledFont(false, true, false);
        break;
    case L'x': {
        long pixels = 0;
        // "<x 10>" moves the pen right by 10; negative values move it left.
        ReadNumber(q, 10, pixels);
        m_x += static_cast<int>(pixels);
        break;
    }
    case L'y': {
        long pixels = 0;
        ReadNumber(q, 10, pixels);
        // Sets the measured height outright, only while measuring; later text or images on the
        // line can still raise it.
        if (!drawing)
            line.height = static_cast<int>(pixels);
        break;
    }
    default:
        break;
    }
    p = PastCloser(arguments);
    return true;
}

bool MarkupPainter::HandleRun(const wchar_t*& p, bool atLineStart, bool drawing, int top, int lineHeight,
                              LineResult& line)
{
    // A blank on its own, or characters up to the next opener (the raw closer in raw
    // mode), newline or end; a run always takes its first character, also when that is
    // an opener that starts no tag.
    const wchar_t* end = p + 1;
    // An escape is drawn from a local copy of its one character.
    const wchar_t escaped = EscapedCharacter(p);
    const wchar_t* text = p;
    if (escaped != 0) {
        text = &escaped;
        end = p + 3;
    } else if (*p != L' ') {
        // Stops at 1024 characters, so a long text is measured in bounded runs.
        while (*end != L'\0' && *end != L'\n' && end - p < kLongestRun &&
               (m_state.raw ? !IsRawCloser(end) : !IsOpener(*end)))
            ++end;
    }
    const int length = escaped != 0 ? 1 : static_cast<int>(end - p);

    SelectCurrentFont();
    FontInfo* font = CurrentFont();
    // The room can be negative after "<x>" pushed the pen past the edge; GDI is given 0 instead.
    const int available = m_rect.right - m_x;
    int fit = length;
    SIZE extent = {0, 0};
    // If even the widest glyph times the length fits, for example 10 characters of at most 12
    // pixels in 200 of room, the run surely fits and no cut is needed; the 64-bit product cannot
    // overflow.
    if (static_cast<long long>(length) * font->metrics.tmMaxCharWidth >= available) {
        // Only runs that might reach the edge are asked where they must be cut.
        INT fitCount = 0;
        GetTextExtentExPointW(m_dc, text, length, available > 0 ? available : 0, &fitCount, NULL, &extent);
        fit = fitCount;
    } else {
        GetTextExtentPoint32W(m_dc, text, length, &extent);
    }
    if (!drawing) {
        const int height = FontLineHeight(font) + ParagraphExtra();
        if (height > line.height)
            line.height = height;
    }
    // The whole run fits: draw it and continue the line.
    if (fit >= length) {
        if (drawing)
            DrawRun(text, length, top, lineHeight, extent.cx);
        m_x += extent.cx;
        p = end;
        return true;
    }

    // The run does not fit: cut it, and end the line.
    int cut = fit;
    if (m_format & DT_WORDBREAK) {
        // Backs off to just after the last non-letter within the fit: "hello world" fitting 8
        // characters cuts after the space at index 5, showing "hello ". With no such character,
        // the fit is used as is.
        for (int i = cut - 1; i >= 0; --i) {
            if (!IsAsciiLetter(text[i])) {
                cut = i + 1;
                break;
            }
        }
    }
    // At least one character is taken at a line's start so layout always advances; elsewhere a cut
    // of 0 ends the line and the run starts the next one.
    if (cut == 0 && atLineStart)
        cut = 1;
    int shown = cut;
    if (m_format & DT_END_ELLIPSIS) {
        // Two characters give way to the ellipsis: a cut of 10 shows 8 plus "...". Not at a line's
        // start, a cut of 1 or 2 takes nothing.
        shown = cut > 2 ? cut - 2 : 0;
        if (shown == 0 && cut > 0 && !atLineStart)
            cut = 0;
    }
    SIZE shownExtent = {0, 0};
    GetTextExtentPoint32W(m_dc, text, shown, &shownExtent);
    if (drawing) {
        DrawRun(text, shown, top, lineHeight, shownExtent.cx);
        if (m_format & DT_END_ELLIPSIS) {
            const int x = m_x;
            m_x += shownExtent.cx;
            SIZE dots = {0, 0};
            GetTextExtentPoint32W(m_dc, L"...", 3, &dots);
            DrawRun(L"...", 3, top, lineHeight, dots.cx);
            m_x = x;
        }
    }
    // With an ellipsis the pen jumps to the right edge, so the line counts as full width.
    m_x = (m_format & DT_END_ELLIPSIS) ? m_rect.right : m_x + shownExtent.cx;
    // An escape is consumed whole (all three source characters) or not at all.
    if (escaped != 0)
        p = cut > 0 ? end : p;
    else
        p += cut;
    return false;
}

LineResult MarkupPainter::LayoutLine(const wchar_t* start, int top, bool drawing, const LineResult* measured)
{
    LineResult line = {start, 0, 0, 0};
    m_x = m_rect.left;
    // A link still open from the previous line restarts its rectangle at this line's left edge.
    if (m_state.inLink)
        m_state.linkStartX = m_x;
    if (!drawing)
        line.height = FontLineHeight(CurrentFont()) + ParagraphExtra();
    const int lineHeight = measured != NULL ? measured->height : 0;
    const wchar_t* limit = measured != NULL ? measured->end : NULL;
    const wchar_t* p = start;
    // The drawing pass stops at the measured end, so both passes break the line at the same place.
    while (*p != L'\0' && (limit == NULL || p < limit)) {
        const bool atLineStart = p == start;
        bool goesOn = true;
        // A newline ends the line and is consumed.
        if (*p == L'\n') {
            ++p;
            goesOn = false;
        } else if (m_state.raw) {
            if (IsRawCloser(p)) {
                m_state.raw = false;
                p = PastCloser(p + 3);
            } else {
                goesOn = HandleRun(p, atLineStart, drawing, top, lineHeight, line);
            }
        } else if (EscapedCharacter(p) == 0 && (IsOpeningTag(p) || IsClosingTag(p))) {
            goesOn = HandleTag(p, atLineStart, drawing, top, lineHeight, line);
        } else {
            goesOn = HandleRun(p, atLineStart, drawing, top, lineHeight, line);
        }
        // Widest and line widths are taken after every item, including cut runs.
        if (m_x > m_widestX)
            m_widestX = m_x;
        if (m_x - m_rect.left > line.width)
            line.width = m_x - m_rect.left;
        if (!goesOn)
            break;
    }
    line.end = p;
    return line;
}

void MarkupPainter::Run(const wchar_t* text)
{
    const wchar_t* p = text;
    int top = m_rect.top;
    // Multi-line alignment is done per line through m_lineOffset; single-line alignment was
    // already applied to m_rect by DrawMarkupText.
    const bool alignLines = !SingleLine() && (m_format & (DT_CENTER | DT_RIGHT)) != 0;
    // Lines that would start at or below the box's bottom are not laid out and record no links.
    while (*p != L'\0' && top < m_rect.bottom) {
        // The state before the line is kept so the drawing pass replays its tags from the same
        // fonts, colours and modes.
        const MarkupState lineStart = m_state;
        m_lineOffset = 0;
        LineResult line = LayoutLine(p, top, false, NULL);
        if (alignLines) {
            // For example, a 200-wide box and a 140-wide line give an offset of 30 when centred
            // and 60 when right-aligned.
            const int spare = (m_rect.right - m_rect.left) - line.width;
            if (spare > 0)
                m_lineOffset = (m_format & DT_CENTER) ? spare / 2 : spare;
        }
        // A link still open at the line's end gets a rectangle for this line's part.
        if (m_state.inLink)
            EndLink(top);
        FinishLinksOfLine(top + line.height, m_lineOffset);
        // The open link's name is copied to the next slot, so its rectangle on the following line
        // carries the same name.
        if (m_state.inLink && m_linkIndex > 0 && m_linkIndex < m_linkCapacity)
            m_linkNames[m_linkIndex] = m_linkNames[m_linkIndex - 1];
        if (!Measuring()) {
            const MarkupState afterLine = m_state;
            m_state = lineStart;
            LayoutLine(p, top, true, &line);
            // Restoring the state after measuring keeps the drawing pass from affecting the next
            // line.
            m_state = afterLine;
        }
        if (line.imageBottom > m_lastBottom)
            m_lastBottom = line.imageBottom;
        if (top + line.height > m_lastBottom)
            m_lastBottom = top + line.height;
        top += line.height;
        p = line.end;
        // Single-line text lays out exactly one line.
        if (SingleLine())
            break;
    }
}

}  // namespace

void CUIRender::DrawMarkupText(HDC dc, CPaintManagerUI* manager, RECT& rect, const wchar_t* text, DWORD color,
                               RECT* links, CUIString* linkNames, int& linkCount, UINT format)
{
    // linkCount carries the arrays' capacity in and the number of links found out.
    const int linkCapacity = linkCount;
    linkCount = 0;
    // On early return linkCount is 0 and rect is unchanged.
    if (dc == NULL || manager == NULL || text == NULL || IsRectEmpty(&rect))
        return;
    const bool measuring = (format & DT_CALCRECT) != 0;

    RECT layout = rect;
    // Alignment needs the text's extent first: a nested measuring call, which skips this block
    // because it is measuring.
    if (!measuring && (format & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) != 0) {
        // Wrapped text is measured at the width it wraps at; one line at any width.
        RECT extent = {0, 0, kMeasureWidth, kMeasureHeight};
        if (!(format & DT_SINGLELINE)) {
            extent.right = rect.right - rect.left;
            extent.bottom = kMeasureWidth;
        }
        int noLinks = 0;
        DrawMarkupText(dc, manager, extent, text, color, NULL, NULL, noLinks, format | DT_CALCRECT);
        // For example, a 200 by 50 box holding text measured at 140 by 16 has 60 spare in width
        // and 34 in height.
        const int spareWidth = (rect.right - rect.left) - (extent.right - extent.left);
        const int spareHeight = (rect.bottom - rect.top) - (extent.bottom - extent.top);
        // Only single-line text is shifted sideways here; wrapped lines are aligned one by one in
        // Run.
        if ((format & DT_SINGLELINE) && spareWidth > 0) {
            if (format & DT_CENTER)
                layout.left += spareWidth / 2;
            else if (format & DT_RIGHT)
                layout.left += spareWidth;
        }
        if (spareHeight > 0) {
            if (format & DT_VCENTER)
                layout.top += spareHeight / 2;
            else if (format & DT_BOTTOM)
                layout.top += spareHeight;
        }
    }

    const int savedDC = SaveDC(dc);
    // The clip is the caller's rectangle, not the shifted layout box.
    if (!measuring)
        IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, manager->GetDefaultFontInfo()->font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ArgbToColorRef(color));
    // Background colour for OPAQUE selected text on the GDI path.
    SetBkColor(dc, ArgbToColorRef(manager->GetSelectedBackColor()));

    MarkupPainter painter(dc, manager, layout, color, links, linkNames, linkCapacity, format);
    painter.Run(text);
    linkCount = painter.LinksFound();

    // The DC goes back as it came: its font, colours, background mode and clip.
    RestoreDC(dc, savedDC);
    // Measuring sets the bottom to the lowest point reached and narrows the right edge to the
    // widest line, never widening it: {0,0,200,99} with widest 140 and bottom 16 becomes
    // {0,0,140,16}.
    if (measuring) {
        rect.bottom = painter.LastBottom();
        if (painter.WidestX() < rect.right)
            rect.right = painter.WidestX();
    }
}

}  // namespace SkinUI
