// The colour palette control.
#include "ColorPaletteUI.h"

#include <string.h>
#include <wchar.h>

#include "AttributeValues.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

const int kMaxHue = 360;
const int kMaxLevel = 200;
const int kThumbSize = 8;

// Maps one channel's hue offset t, in turns, to that channel's value between p and q. t is first
// wrapped into 0 to 1 once; this is enough because callers shift the hue by at most a third of a
// turn.
float HueToChannel(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

int Limit(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

// Uses the usual HSL formula. For example, hue 0, saturation 1 and lightness 0.5 give q = 1 and p
// = 0; red has t = 1/3, which gives q; green has t = 0, which gives p; blue wraps to 2/3, which
// gives p. The result is 0xFFFF0000. Channels are truncated, not rounded.
DWORD CColorPaletteUI::HslToArgb(float hue, float saturation, float lightness)
{
    DWORD red, green, blue;
    if (saturation == 0.0f) {
        red = green = blue = static_cast<DWORD>(lightness * 255.0f);
    } else {
        const float q =
            lightness < 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
        const float p = 2.0f * lightness - q;
        red = static_cast<DWORD>(HueToChannel(p, q, hue + 1.0f / 3.0f) * 255.0f);
        green = static_cast<DWORD>(HueToChannel(p, q, hue) * 255.0f);
        blue = static_cast<DWORD>(HueToChannel(p, q, hue - 1.0f / 3.0f) * 255.0f);
    }
    // The alpha is always forced to opaque, whatever the inputs are.
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

CColorPaletteUI::CColorPaletteUI()
    : m_memoryDC(NULL), m_bitmap(NULL), m_oldBitmap(NULL), m_pixels(NULL), m_buttonState(0), m_draggingBar(false),
      m_draggingPalette(false), m_hue(180), m_saturation(200), m_lightness(100), m_palletHeight(200), m_barHeight(10)
{
    memset(&m_bitmapInfo, 0, sizeof(m_bitmapInfo));
    m_selection.x = m_selection.y = 0;
}

CColorPaletteUI::~CColorPaletteUI()
{
    ReleasePicture();
}

const wchar_t* CColorPaletteUI::GetClass() const
{
    return L"ColorPaletteUI";
}

void* CColorPaletteUI::GetInterface(const wchar_t* name)
{
    // Unlike the button controls, this comparison is case-sensitive.
    if (name != NULL && wcscmp(name, L"ColorPalette") == 0)
        return this;
    return CControlUI::GetInterface(name);
}

DWORD CColorPaletteUI::GetColor() const
{
    // The integer settings become fractions here: hue over 360, and saturation and lightness over
    // 200.
    return HslToArgb(static_cast<float>(m_hue) / kMaxHue, static_cast<float>(m_saturation) / kMaxLevel,
                     static_cast<float>(m_lightness) / kMaxLevel);
}

// The old bitmap is selected back before the DC is deleted, so the bitmap is no longer selected
// into any DC when it is freed. Every handle is then reset, so calling this again does nothing.
void CColorPaletteUI::ReleasePicture()
{
    if (m_memoryDC != NULL) {
        if (m_oldBitmap != NULL)
            SelectObject(m_memoryDC, m_oldBitmap);
        DeleteDC(m_memoryDC);
    }
    if (m_bitmap != NULL)
        DeleteObject(m_bitmap);
    delete[] m_pixels;
    m_memoryDC = NULL;
    m_bitmap = NULL;
    m_oldBitmap = NULL;
    m_pixels = NULL;
    memset(&m_bitmapInfo, 0, sizeof(m_bitmapInfo));
}

void CColorPaletteUI::OnInitHook()
{
    // Initialised again (moved to another window): the old picture goes first.
    ReleasePicture();
    if (m_manager == NULL)
        return;
    HDC paintDC = m_manager->GetPaintDC();
    m_memoryDC = CreateCompatibleDC(paintDC);
    m_bitmap = CreateCompatibleBitmap(paintDC, kPictureWidth, kPictureHeight);
    // The bar's rows run up to row 359, which is why a bitmap shorter than kPictureHeight is
    // rejected.
    if (m_memoryDC == NULL || m_bitmap == NULL || GetObjectW(m_bitmap, sizeof(m_bitmapInfo), &m_bitmapInfo) == 0 ||
        m_bitmapInfo.bmWidthBytes <= 0 || m_bitmapInfo.bmHeight < kPictureHeight) {
        ReleasePicture();
        return;
    }
    m_oldBitmap = SelectObject(m_memoryDC, m_bitmap);
    const LONG size = m_bitmapInfo.bmWidthBytes * m_bitmapInfo.bmHeight;
    // The buffer covers the whole bitmap. GetBitmapBits fills it first, so the areas that are
    // never written keep the bitmap's content when the buffer is written back.
    m_pixels = new BYTE[size];
    GetBitmapBits(m_bitmap, size, m_pixels);
    UpdatePalette();
    UpdateBar();
}

void CColorPaletteUI::WritePixel(int column, int row, DWORD color)
{
    // Black is kept just off zero, which some blits treat as transparent.
    if ((color & 0x00FFFFFF) == 0)
        color = 0xFF000001;
    else
        color |= 0xFF000000;
    // Pixel bytes are written from the low byte up, so a 32-bit pixel is stored as blue, green,
    // red and alpha.
    const int bytes = m_bitmapInfo.bmBitsPixel >= 32 ? 4 : m_bitmapInfo.bmBitsPixel / 8;
    BYTE* pixel = m_pixels + row * m_bitmapInfo.bmWidthBytes + column * m_bitmapInfo.bmBitsPixel / 8;
    for (int i = 0; i < bytes; ++i)
        pixel[i] = static_cast<BYTE>(color >> (8 * i));
}

DWORD CColorPaletteUI::GetPicturePixel(int column, int row) const
{
    // Reading works only from a 32-bit picture; any other depth returns 0.
    if (m_pixels == NULL || m_bitmapInfo.bmBitsPixel < 32 || column < 0 || column >= kPictureWidth || row < 0 ||
        row >= kPictureHeight)
        return 0;
    DWORD color;
    memcpy(&color, m_pixels + row * m_bitmapInfo.bmWidthBytes + column * 4, sizeof(color));
    return color;
}

void CColorPaletteUI::CommitPicture()
{
    SetBitmapBits(m_bitmap, m_bitmapInfo.bmWidthBytes * m_bitmapInfo.bmHeight, m_pixels);
}

void CColorPaletteUI::UpdatePalette()
{
    if (m_pixels == NULL)
        return;
    const float saturation = static_cast<float>(m_saturation) / kMaxLevel;
    for (int level = 0; level < kPaletteRows; ++level) {
        // Level 0 is stored at row 200 and level 199 at row 1, so lightness falls from top to
        // bottom and row 0 is never written.
        const int row = kPaletteRows - level;
        const float lightness = static_cast<float>(level) / kMaxLevel;
        for (int column = 0; column < kPaletteColumns; ++column)
            WritePixel(column, row, HslToArgb(static_cast<float>(column) / kMaxHue, saturation, lightness));
    }
    CommitPicture();
}

void CColorPaletteUI::UpdateBar()
{
    if (m_pixels == NULL)
        return;
    const float hue = static_cast<float>(m_hue) / kMaxHue;
    const float lightness = static_cast<float>(m_lightness) / kMaxLevel;
    // Every bar row is the same: saturation runs across 200 columns at the current hue and
    // lightness.
    for (int r = 0; r < m_barHeight; ++r) {
        for (int column = 0; column < kBarColumns; ++column)
            WritePixel(column, kBarTop + r, HslToArgb(hue, static_cast<float>(column) / kMaxLevel, lightness));
    }
    CommitPicture();
}

void CColorPaletteUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    // This places the selection from the stored values. For example, a width of 360 and a hue of
    // 180 give left + 180; a lightness of 100 with a palette height of 200 gives top + 100.
    m_selection.x = m_itemRect.left + m_itemRect.GetWidth() * m_hue / kMaxHue;
    m_selection.y = m_itemRect.top + (kMaxLevel - m_lightness) * PaletteHeight() / kMaxLevel;
    UpdatePalette();
    UpdateBar();
}

void CColorPaletteUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // These names are compared case-sensitively, unlike the button's attributes.
    if (wcscmp(name, L"palletheight") == 0) {
        m_palletHeight = ParseAttributeInt(value);
    } else if (wcscmp(name, L"barheight") == 0) {
        const int height = ParseAttributeInt(value);
        // The cap keeps rows kBarTop + 150 inside the 360-row picture. The palette height has no
        // such cap.
        m_barHeight = height < kMaxBarHeight ? height : kMaxBarHeight;
    } else if (wcscmp(name, L"thumbimage") == 0) {
        if (m_thumbImage != value) {
            m_thumbImage = value;
            RequestLayout();
        }
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CColorPaletteUI::PickInPalette(POINT point)
{
    const int width = m_itemRect.GetWidth();
    const int height = PaletteHeight();
    if (width <= 0 || height <= 0)
        return;
    // For example, a width of 180 and a point 90 pixels in give hue 180. Both results are clamped,
    // so the hue can reach 360, which is one full turn.
    m_hue = Limit((point.x - m_itemRect.left) * kMaxHue / width, 0, kMaxHue);
    const int level = Limit((point.y - m_itemRect.top) * kMaxLevel / height, 0, kMaxLevel);
    m_lightness = kMaxLevel - level;
    m_selection.x = Limit(point.x, m_itemRect.left, m_itemRect.right);
    m_selection.y = Limit(point.y, m_itemRect.top, m_itemRect.top + height);
}

void CColorPaletteUI::PickInBar(POINT point)
{
    const int width = m_itemRect.GetWidth();
    if (width <= 0)
        return;
    // Saturation is taken across the full width; the vertical position of the point is not used.
    m_saturation = Limit((point.x - m_itemRect.left) * kMaxLevel / width, 0, kMaxLevel);
}

void CColorPaletteUI::HandleEvent(UIEvent& event)
{
    // The base control sees every event first; this control's picking then runs on the same event.
    CControlUI::HandleEvent(event);
    const POINT point = event.mousePos;
    const bool insideColumns = point.x >= m_itemRect.left && point.x < m_itemRect.right;
    switch (event.type) {
    case UIEventType::ButtonDown:
        // The palette band is taken first, so where it overlaps the bar band a press picks in the
        // palette. A palette pick redraws the bar, which depends on hue and lightness; a bar pick
        // redraws the palette, which depends on saturation.
        if (insideColumns && point.y >= m_itemRect.top && point.y < m_itemRect.top + PaletteHeight()) {
            PickInPalette(point);
            m_buttonState |= kStatePushed;
            m_draggingPalette = true;
            UpdateBar();
        } else if (insideColumns && point.y >= m_itemRect.bottom - BarHeight() && point.y < m_itemRect.bottom) {
            m_draggingBar = true;
            m_buttonState |= kStatePushed;
            PickInBar(point);
            UpdatePalette();
        }
        break;
    case UIEventType::ButtonUp:
        // "colorchanged" is sent on every release delivered while enabled, whether or not a pick
        // began in this control.
        if (IsEnabled() && m_manager != NULL)
            m_manager->RaiseNotify(this, L"colorchanged", GetColor(), 0);
        m_buttonState &= ~kStatePushed;
        m_draggingBar = m_draggingPalette = false;
        break;
    case UIEventType::MouseMove:
        // A move without the pushed bit ends any drag, in case the release was never received.
        if ((m_buttonState & kStatePushed) == 0)
            m_draggingBar = m_draggingPalette = false;
        if (m_draggingPalette) {
            const int x = point.x - m_itemRect.left;
            const int y = point.y - m_itemRect.top;
            if (x >= 0 && y >= 0 && x <= m_itemRect.right && y <= m_itemRect.top + PaletteHeight()) {
                PickInPalette(point);
                UpdateBar();
            }
        }
        if (m_draggingBar) {
            PickInBar(point);
            UpdatePalette();
        }
        break;
    default:
        // Events not handled here return early, so they do not repaint the control.
        return;
    }
    InvalidateSelf();
}

void CColorPaletteUI::PaintBkColor(HDC dc)
{
    PaintPallet(dc);
}

void CColorPaletteUI::PaintPallet(HDC dc)
{
    if (m_memoryDC == NULL)
        return;
    // Saving the DC restores the caller's stretch mode after the halftone blits.
    const int saved = SaveDC(dc);
    SetStretchBltMode(dc, HALFTONE);
    const int width = m_itemRect.GetWidth();
    const int barHeight = BarHeight();
    // The source starts at row 1 because row 0 of the picture is not part of the palette.
    StretchBlt(dc, m_itemRect.left, m_itemRect.top, width, PaletteHeight(), m_memoryDC, 0, 1, kPaletteColumns,
               kPaletteRows, SRCCOPY);
    // The picture holds the bar at its stored height; the window shows it scaled.
    StretchBlt(dc, m_itemRect.left, m_itemRect.bottom - barHeight, width, barHeight, m_memoryDC, 0, kBarTop,
               kBarColumns, m_barHeight, SRCCOPY);

    const int half = ScaleValue(kThumbSize) / 2;
    const RECT paletteThumb = {m_selection.x - half, m_selection.y - half, m_selection.x + half, m_selection.y + half};
    CUIRender::DrawImageSpec(dc, m_manager, paletteThumb, m_paintRect, m_thumbImage);
    // The bar thumb's x follows saturation. For example, a width of 200 and a saturation of 100
    // give left + 100, centred vertically in the bar.
    const int barX = m_itemRect.left + width * m_saturation / kMaxLevel;
    const int barY = m_itemRect.bottom - barHeight / 2;
    const RECT barThumb = {barX - half, barY - half, barX + half, barY + half};
    CUIRender::DrawImageSpec(dc, m_manager, barThumb, m_paintRect, m_thumbImage);
    RestoreDC(dc, saved);
}

}  // namespace SkinUI
