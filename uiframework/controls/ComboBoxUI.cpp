// The arrow combo: the strip cell for the state drawn at the right edge, and the current
// item drawing its own text left of the arrow.

#include "ComboBoxUI.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "DPIScaler.h"
#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

// The same bit values the base combo keeps in m_buttonState; the cell choice below tests them in
// its own order.
const UINT kStateDisabled = 0x04;
const UINT kStateHot = 0x08;
const UINT kStatePushed = 0x10;
const UINT kStateFocused = 0x01;
// The arrow strip is cut into this many equal cells: 0 normal, 1 hot, 2 pushed, 3 focused and 4
// disabled, as PaintStateImage picks them.
const int kStripCells = 5;

}  // namespace

CComboBoxUI::CComboBoxUI() : m_arrowWidth(0) {}

CComboBoxUI::~CComboBoxUI() {}

CControlUI* CComboBoxUI::CreateControl()
{
    return new CComboBoxUI;
}

const wchar_t* CComboBoxUI::GetClass() const
{
    return L"ComboBoxUI";
}

void CComboBoxUI::SetArrowImage(const wchar_t* image)
{
    m_arrowImage = image;
    InvalidateSelf();
}

void CComboBoxUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"arrowimage") == 0)
        SetArrowImage(value);
    else
        CComboUI::SetAttribute(name, value);
}

// Reads the first "source" value of the image string and builds a modifier from it. The modifier
// points source at one cell of the strip and dest at the control's right edge. Both out parameters
// are written only after every check has passed.
bool CComboBoxUI::MakeArrowModifier(const CUIString& arrowImage, int cell, int width, int height, int border,
                                    CUIString& modifier, int& cellWidth)
{
    const wchar_t* text = arrowImage;
    const wchar_t* source = wcsstr(text, L"source");
    if (source == NULL)
        return false;
    const wchar_t* scanFrom = source;
    // Steps past the word and one more character, at most seven in all and never past the
    // terminator, so the search for the opening quote starts beyond them.
    for (int i = 0; i < 7 && *scanFrom != L'\0'; ++i)
        ++scanFrom;
    const wchar_t* open = wcschr(scanFrom, L'\'');
    if (open == NULL)
        return false;
    const wchar_t* close = wcschr(open + 1, L'\'');
    if (close == NULL)
        return false;
    // The quoted value without its quotes.
    CUIString value(open + 1, static_cast<int>(close - open - 1));
    int numbers[4] = {0, 0, 0, 0};
    // A value with fewer than four numbers is read up to its end and names no strip.
    if (ParseAttributeInts(value, numbers, 4) < 4)
        return false;
    // Example: source='0,0,100,20' gives cellWidth (100-0)/5 = 20, and cell 2 takes x 40..60 with
    // the full height 0..20.
    cellWidth = (numbers[2] - numbers[0]) / kStripCells;
    RECT sourceRect = {numbers[0] + cell * cellWidth, numbers[1], 0, numbers[3]};
    sourceRect.right = sourceRect.left + cellWidth;
    // Example: width 120, height 30 and border 1 give dest right 119, so the 20-wide cell lands at
    // 99..119, from y 1 to 29.
    RECT dest = {border, border, width - border, height - border};
    dest.left = dest.right - cellWidth;

    CUIString filled;
    filled.SmallFormat(L"source='%d,%d,%d,%d' dest='%d,%d,%d,%d'", sourceRect.left, sourceRect.top, sourceRect.right,
                       sourceRect.bottom, dest.left, dest.top, dest.right, dest.bottom);
    // The modifier keeps the text before the word, puts the filled source and dest in place of the
    // old source value, then keeps everything after its closing quote.
    const int start = static_cast<int>(source - text);
    modifier = CUIString(text, start);
    modifier += filled;
    modifier += close + 1;
    return true;
}

void CComboBoxUI::PaintStateImage(HDC dc)
{
    if (m_arrowImage.IsEmpty()) {
        CComboUI::PaintStateImage(dc);
        return;
    }
    // Focused and disabled are refreshed here; hot and pushed come from the mouse events the base
    // combo handles.
    RefreshStateBits();
    // Disabled wins over pushed, pushed over hot and hot over focused. With none of these bits
    // set, cell 0 is drawn.
    int cell = 0;
    if ((m_buttonState & kStateDisabled) != 0)
        cell = 4;
    else if ((m_buttonState & kStatePushed) != 0)
        cell = 2;
    else if ((m_buttonState & kStateHot) != 0)
        cell = 1;
    else if ((m_buttonState & kStateFocused) != 0)
        cell = 3;
    // The destination is written in skin units: the image loader scales it, once, as it
    // scales every rectangle of an image string.
    int width = m_itemRect.GetWidth();
    int height = m_itemRect.GetHeight();
    if (m_manager != NULL) {
        // Converts pixels back to skin units, so the loader's own scaling of dest is applied only
        // once.
        width = m_manager->GetDPIScaler()->ScaleBack(width);
        height = m_manager->GetDPIScaler()->ScaleBack(height);
    }
    CUIString modifier;
    int cellWidth = m_arrowWidth;
    if (!MakeArrowModifier(m_arrowImage, cell, width, height, m_borderSize, modifier, cellWidth))
        return;
    // Kept only after a successful build, so PaintText narrows its text by the width of the last
    // arrow that was drawn.
    m_arrowWidth = cellWidth;
    DrawImage(dc, m_arrowImage, modifier);
}

void CComboBoxUI::PaintText(HDC dc)
{
    if (m_curSel < 0 || m_curSel >= m_items.GetSize())
        return;
    CUIRect rect = m_itemRect;
    rect.left += ScaleValue(m_textPadding.left);
    rect.top += ScaleValue(m_textPadding.top);
    // The right edge also keeps clear of the arrow cell, which is scaled from skin units to
    // pixels.
    rect.right -= ScaleValue(m_textPadding.right) + ScaleValue(m_arrowWidth);
    rect.bottom -= ScaleValue(m_textPadding.bottom);
    CControlUI* current = static_cast<CControlUI*>(m_items[m_curSel]);
    IListItemUI* item = static_cast<IListItemUI*>(current->GetInterface(L"ListItem"));
    // A list item draws its text into the given rectangle without being moved.
    if (item != NULL) {
        item->DrawItemText(dc, rect);
        return;
    }
    // Items are otherwise parked at an empty rectangle by the combo's SetPos. The item is placed
    // in the text area only for this paint, then put back, and neither move invalidates anything.
    const CUIRect former = current->GetPos();
    current->SetPos(rect, false);
    current->PaintControl(dc, rect);
    current->SetPos(former, false);
}

}  // namespace SkinUI
