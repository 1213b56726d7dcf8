// The rich edit's state, attributes, text operations, placement and painting. Its input
// path (message filter, events, context menu, notifications) is in RichEditInput.cpp.

#include "RichEditUI.h"

#include <richedit.h>
#include <textserv.h>

#include <new>
#include <vector>

#include "AttributeValues.h"
#include "EditStateImage.h"
#include "GdiAlphaRepair.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "TxtWinHost.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// These bits share m_buttonState: HandleEvent sets and clears the hot bit on MouseEnter and
// MouseLeave, and PaintStateImage reads all three.
const UINT kStateFocused = 0x01;
const UINT kStateDisabled = 0x04;
const UINT kStateHot = 0x08;
// This is the length used by LimitLength when no positive limit is set, matching the same constant
// in the limit code.
const int kDefaultMaxChar = 0x7FFF;
const DWORD kDefaultTipColor = 0xFFBAC0C5;
// Text length and text are both requested in this code page, so counts are UTF-16 units and match
// the wchar_t buffers.
const UINT kCodePageUtf16 = 1200;

// This is a case-sensitive substring test, so an alignment value is matched wherever the word
// appears, and "Left" is not matched.
bool Contains(const wchar_t* value, const wchar_t* word)
{
    return wcsstr(value, word) != NULL;
}

}  // namespace

// The edit starts multiline, wanting Tab, Return and Ctrl+Return, with the default limit and no
// host. The host is created only in OnInitHook, from whatever style the attributes built up by
// then.
CRichEditUI::CRichEditUI()
    : m_host(NULL), m_vBarForced(false), m_wantTab(true), m_wantReturn(true), m_wantCtrlReturn(true), m_rich(true),
      m_readOnly(false), m_textColor(0), m_font(-1), m_maxChar(kDefaultMaxChar), m_style(ES_MULTILINE),
      m_initialised(false), m_buttonState(0), m_tipValueColor(kDefaultTipColor), m_tipValueAlign(DT_SINGLELINE),
      m_swallowReturnChar(false), m_textCallDepth(0), m_changePending(false), m_lengthAtLimit(0)
{
}

CRichEditUI::~CRichEditUI()
{
    // m_host is cleared before Release, so anything that reaches the control while the host goes
    // away finds no host and SendTextMessage returns S_FALSE.
    if (m_host != NULL) {
        CTxtWinHost* host = m_host;
        m_host = NULL;
        host->Release();
    }
    if (m_manager != NULL)
        m_manager->DetachMessageFilter(this);
}

CControlUI* CRichEditUI::CreateControl()
{
    // On allocation failure this returns NULL instead of throwing.
    return new (std::nothrow) CRichEditUI;
}

const wchar_t* CRichEditUI::GetClass() const
{
    return L"RichEditUI";
}

void* CRichEditUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"RichEdit") == 0)
        return static_cast<CRichEditUI*>(this);
    // The paint manager asks this before it takes Tab for moving the focus.
    if (name != NULL && _wcsicmp(name, L"WantTab") == 0)
        return m_wantTab ? static_cast<CRichEditUI*>(this) : NULL;
    return CContainerUI::GetInterface(name);
}

// A disabled edit is neither a tab stop nor asks for the cursor.
UINT CRichEditUI::GetControlFlags() const
{
    return IsEnabled() ? kControlFlagTabStop | kControlFlagWantsCursor : 0;
}

void CRichEditUI::OnInitHook()
{
    // The host is created only once, however often initialisation is called.
    if (m_initialised)
        return;
    // The skin's text is cut to the limit as text set later is.
    std::wstring cut;
    CREATESTRUCTW create = {};
    create.style = static_cast<LONG>(m_style);
    create.dwExStyle = WS_EX_TRANSPARENT;
    create.lpszName = WithinLimit(m_text.GetData(), cut);
    // m_style is read only here, so style attributes such as scroll bars, read-only, password or
    // alignment take effect only when set before this call.
    m_host = CTxtWinHost::CreateTextHost(this, &create);
    if (m_host != NULL) {
        m_host->SetTransparent(true);
        // The limit is applied with the skin's text already in, so m_lengthAtLimit records that
        // text's length.
        ApplyMaxChar();
        SendTextMessage(EM_SETLANGOPTIONS, 0, 0);
        // The event mask turns on change, dropped-file and link notifications; without the change
        // bit, EN_CHANGE would never reach OnTextHostNotify.
        SendTextMessage(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_DROPFILES | ENM_LINK);
        m_host->ActivateInPlace(NULL);
        // This is the baseline that AnnounceTextChange compares against, so the skin's own text is
        // never announced as a change.
        m_announcedText = GetText();
    }
    if (m_manager != NULL) {
        m_manager->AttachMessageFilter(this);
        if (!IsEnabled() && m_host != NULL)
            m_host->SetColor(StateTextColor());
    }
    // The flag is set last, so EN_CHANGE raised during host creation is ignored by
    // OnTextHostNotify.
    m_initialised = true;
}

// The filter follows the control from window to window: a control taken out of its tree
// (deferred deletion does that before the delete) must not stay behind in the old window's
// filter list.
void CRichEditUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    CPaintManagerUI* previous = m_manager;
    // Initialisation, which the base may run now, registers with the first manager itself.
    const bool initialised = m_initialised;
    // Only an initialised edit was registered, so only it needs to leave the previous manager's
    // filter list.
    if (initialised && previous != NULL && previous != manager)
        previous->DetachMessageFilter(this);
    CContainerUI::SetManager(manager, parent, init);
    if (initialised && manager != NULL && manager != previous)
        manager->AttachMessageFilter(this);
}

// ---- text and selection ----

HRESULT CRichEditUI::SendTextMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The result pointer is optional, and *result is 0 whenever the message goes nowhere.
    LRESULT ignored = 0;
    if (result == NULL)
        result = &ignored;
    *result = 0;
    // S_FALSE without a host or text services, which the filter reads as not taken.
    if (m_host == NULL || m_host->GetTextServices() == NULL)
        return S_FALSE;
    if (message == WM_KEYDOWN) {
        // Each key press clears the flag, so a swallowed Return affects only the character
        // produced by that same press.
        m_swallowReturnChar = false;
        if (LOWORD(wParam) == VK_RETURN) {
            const bool ctrlDown = GetKeyState(VK_CONTROL) < 0;
            // Return is kept from the text services when Return is not wanted, or when Ctrl is
            // held and Ctrl+Return is not wanted; the owner gets a "return" notification instead.
            // For example, a single-line field with wantreturn false raises "return" on Enter and
            // types no line break.
            if (!m_wantReturn || (ctrlDown && !m_wantCtrlReturn)) {
                m_swallowReturnChar = true;
                if (m_manager != NULL)
                    m_manager->RaiseNotify(this, L"return");
                return S_OK;
            }
        }
    } else if (message == WM_CHAR && m_swallowReturnChar && (wParam == L'\r' || wParam == L'\n')) {
        // The key's own character (Enter gives CR, Ctrl+Enter LF) follows the key; it
        // must not type the line break the key was kept from.
        m_swallowReturnChar = false;
        return S_OK;
    }
    // Text beyond the limit never reaches the text services: some take all they are given
    // and then need time in proportion to it for every keystroke.
    if (IsKeptFromTextServices(message, wParam))
        return S_OK;
    // PasteWithinLimit returns true when it pasted, or found nothing that fits; false means the
    // text services may paste it themselves.
    if (IsPasteRequest(message, wParam)) {
        if (PasteWithinLimit())
            return S_OK;
        // A paste that fits is the text services' own, whichever key asked for it.
        if (message == WM_KEYDOWN) {
            message = WM_PASTE;
            wParam = 0;
            lParam = 0;
        }
    }
    std::wstring cut;
    int beyondLimit = 0;
    // False means a replacement where nothing fits: the message is swallowed, reported as taken,
    // and the text and selection stay as they were.
    if (!FitIncomingText(message, lParam, cut, beyondLimit))
        return S_OK;
    // A replacement no longer than the selection goes in whole where the text is already
    // beyond the limit: text services that hold to their limit would cut it.
    LRESULT limitResult = 0;
    if (beyondLimit > 0)
        m_host->GetTextServices()->TxSendMessage(EM_EXLIMITTEXT, 0, beyondLimit, &limitResult);

    // The depth counts nested sends; EN_CHANGE raised inside any of them only sets
    // m_changePending.
    ++m_textCallDepth;
    HRESULT processed = m_host->GetTextServices()->TxSendMessage(message, wParam, lParam, result);
    if (message == WM_IME_CHAR && processed != S_OK) {
        // Text services that leave input-method characters to the window take them as the
        // characters they are (UTF-16 units, as WM_CHAR carries them).
        processed = m_host->GetTextServices()->TxSendMessage(WM_CHAR, wParam, lParam, result);
    }
    --m_textCallDepth;
    // The raised limit is put back right after the one message that needed it.
    if (beyondLimit > 0)
        m_host->GetTextServices()->TxSendMessage(EM_EXLIMITTEXT, 0, LimitLength(), &limitResult);
    // Only the outermost send trims and announces, once, after the text services return. The flag
    // is cleared before the trim, whose own messages pass through here again, and trimming comes
    // before announcing so "textchanged" reports the text within the limit.
    if (m_textCallDepth == 0 && m_changePending) {
        m_changePending = false;
        KeepWithinLimit();
        AnnounceTextChange();
    }
    return processed;
}

LRESULT CRichEditUI::TextQuery(UINT message, WPARAM wParam, LPARAM lParam) const
{
    LRESULT result = 0;
    // A const wrapper over SendTextMessage; the result stays 0 when there is no host.
    const_cast<CRichEditUI*>(this)->SendTextMessage(message, wParam, lParam, &result);
    return result;
}

CUIString CRichEditUI::GetText() const
{
    if (m_host == NULL)
        return CUIString();
    const int length = GetTextLength(GTL_DEFAULT);
    if (length <= 0)
        return CUIString();
    // The buffer has one unit more than the length and cb counts bytes: a length of 5 gives 6
    // units and a cb of 12. The last unit is forced to the terminator afterwards.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    GETTEXTEX request = {};
    request.cb = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    request.flags = GT_DEFAULT;
    request.codepage = kCodePageUtf16;
    TextQuery(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = L'\0';
    return CUIString(buffer.data());
}

int CRichEditUI::GetTextLength(DWORD flags) const
{
    if (m_host == NULL)
        return 0;
    GETTEXTLENGTHEX request = {};
    request.flags = flags;
    request.codepage = kCodePageUtf16;
    return static_cast<int>(TextQuery(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request)));
}

void CRichEditUI::SetText(const wchar_t* text)
{
    // The text is kept even without a host, and OnInitHook creates the host with it.
    m_text = text != NULL ? text : L"";
    if (m_host == NULL)
        return;
    m_host->SetColor(StateTextColor());
    // The new text is cut to the limit whatever the text it replaces.
    std::wstring cut;
    // Replacing the whole selection goes through SendTextMessage, so the limit checks run, and the
    // replacement cannot be undone.
    SetSel(0, -1);
    ReplaceSel(WithinLimit(m_text.GetData(), cut), false);
}

LRESULT CRichEditUI::SetSel(LONG start, LONG end)
{
    CHARRANGE range = {start, end};
    return TextQuery(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditUI::SetSelAll()
{
    SetSel(0, -1);
}

void CRichEditUI::ReplaceSel(const wchar_t* text, bool canUndo)
{
    // NULL is sent as an empty string, so it deletes the selection.
    TextQuery(EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text != NULL ? text : L""));
}

WORD CRichEditUI::GetSelectionType() const
{
    return LOWORD(TextQuery(EM_SELECTIONTYPE));
}

bool CRichEditUI::CanUndo() const
{
    return m_host != NULL && TextQuery(EM_CANUNDO) == 1;
}

bool CRichEditUI::CanRedo() const
{
    return m_host != NULL && TextQuery(EM_CANREDO) == 1;
}

bool CRichEditUI::Undo()
{
    return m_host != NULL && TextQuery(EM_UNDO) == 1;
}

bool CRichEditUI::Redo()
{
    return m_host != NULL && TextQuery(EM_REDO) == 1;
}

void CRichEditUI::Cut()
{
    TextQuery(WM_CUT);
}

void CRichEditUI::Copy()
{
    TextQuery(WM_COPY);
}

void CRichEditUI::Paste()
{
    TextQuery(WM_PASTE);
}

void CRichEditUI::Clear()
{
    // This empties the whole text, not just the selection.
    SetSelAll();
    TextQuery(WM_CLEAR);
}

// ---- settings ----

void CRichEditUI::SetTextColor(DWORD color)
{
    m_textColor = color;
    if (m_host != NULL)
        m_host->SetColor(StateTextColor());
    InvalidateSelf();
}

// A disabled edit keeps the disabled colour whatever text or colour it is given meanwhile.
DWORD CRichEditUI::StateTextColor() const
{
    // Without a paint manager the edit's own colour is used even when disabled.
    return IsEnabled() || m_manager == NULL ? m_textColor : m_manager->GetDisabledTextColor();
}

void CRichEditUI::SetFont(int font)
{
    m_font = font;
    // Without a host or a manager the font id is only stored.
    if (m_host != NULL && m_manager != NULL)
        m_host->SetFont(m_manager->GetFontHandleById(font));
    InvalidateSelf();
}

void CRichEditUI::SetMaxChar(int maxChar)
{
    m_maxChar = maxChar;
    ApplyMaxChar();
}

void CRichEditUI::ApplyMaxChar()
{
    if (m_host == NULL)
        return;
    m_host->SetMaxLength(m_maxChar);
    // Text already longer than the new limit is left alone: with 120 units and SetMaxChar(100),
    // m_lengthAtLimit is 120, so KeepWithinLimit trims back to 120, not 100.
    m_lengthAtLimit = GetTextLength();
    // Some text services read the limit only from the message, never from the host.
    TextQuery(EM_EXLIMITTEXT, 0, LimitLength());
}

void CRichEditUI::SetRich(bool rich)
{
    // m_rich also decides whether the plain-text scroll corrections in SetScrollPos and
    // ScrollLineDown apply.
    m_rich = rich;
    if (m_host != NULL)
        m_host->SetRich(rich);
}

void CRichEditUI::SetTipValue(const wchar_t* text)
{
    m_tipValue = text != NULL ? text : L"";
    InvalidateSelf();
}

void CRichEditUI::SetTipValueColor(const wchar_t* text)
{
    m_tipValueColor = ParseAttributeColor(text != NULL ? text : L"");
    InvalidateSelf();
}

void CRichEditUI::SetTextPadding(RECT padding)
{
    m_textPadding = padding;
    // The padding changes the text box that SetPos hands to the host, so the layout is requested
    // again.
    RequestLayout();
}

void CRichEditUI::SetNormalImage(const wchar_t* image)
{
    SetImageField(m_normalImage, image);
}

void CRichEditUI::SetHotImage(const wchar_t* image)
{
    SetImageField(m_hotImage, image);
}

void CRichEditUI::SetFocusedImage(const wchar_t* image)
{
    SetImageField(m_focusedImage, image);
}

void CRichEditUI::SetDisabledImage(const wchar_t* image)
{
    SetImageField(m_disabledImage, image);
}

void CRichEditUI::SetEnabled(bool enable)
{
    // Setting the same state returns early; a real change swaps the host's text colour between the
    // own colour and the disabled colour.
    if (enable == IsEnabled())
        return;
    CContainerUI::SetEnabled(enable);
    if (m_host != NULL)
        m_host->SetColor(StateTextColor());
}

void CRichEditUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // Parsed once for every boolean attribute; it is unused for the others.
    const bool isTrue = ParseAttributeBool(value);
    if (_wcsicmp(name, L"vscrollbar") == 0) {
        // Most style attributes only add bits, so a false value leaves the style as it was.
        if (isTrue)
            m_style |= WS_VSCROLL | ES_DISABLENOSCROLL;
    } else if (_wcsicmp(name, L"autovscroll") == 0) {
        if (isTrue)
            m_style |= ES_AUTOVSCROLL;
    } else if (_wcsicmp(name, L"hscrollbar") == 0) {
        if (isTrue)
            m_style |= WS_HSCROLL | ES_DISABLENOSCROLL;
    } else if (_wcsicmp(name, L"autohscroll") == 0) {
        if (isTrue)
            m_style |= ES_AUTOHSCROLL;
    } else if (_wcsicmp(name, L"wanttab") == 0) {
        SetWantTab(isTrue);
    } else if (_wcsicmp(name, L"wantreturn") == 0) {
        SetWantReturn(isTrue);
    } else if (_wcsicmp(name, L"wantctrlreturn") == 0) {
        SetWantCtrlReturn(isTrue);
    } else if (_wcsicmp(name, L"rich") == 0) {
        SetRich(isTrue);
    } else if (_wcsicmp(name, L"multiline") == 0) {
        // Multiline is removed only by the literal "false" in any case, not by whatever else
        // ParseAttributeBool reads as false.
        if (_wcsicmp(value, L"false") == 0)
            m_style &= ~static_cast<DWORD>(ES_MULTILINE);
    } else if (_wcsicmp(name, L"readonly") == 0) {
        // The read-only flag also greys Cut, Clear and Paste in the context menu and stops
        // PasteWithinLimit.
        if (isTrue) {
            m_style |= ES_READONLY;
            m_readOnly = true;
        }
    } else if (_wcsicmp(name, L"password") == 0) {
        if (isTrue)
            m_style |= ES_PASSWORD;
    } else if (_wcsicmp(name, L"align") == 0) {
        // The words are checked in turn: "left" clears centre and right, and "center right" sets
        // both bits.
        if (Contains(value, L"left"))
            m_style &= ~static_cast<DWORD>(ES_CENTER | ES_RIGHT);
        if (Contains(value, L"center"))
            m_style |= ES_CENTER;
        if (Contains(value, L"right"))
            m_style |= ES_RIGHT;
    } else if (_wcsicmp(name, L"font") == 0) {
        SetFont(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"textcolor") == 0) {
        SetTextColor(ParseAttributeColor(value, true));
    } else if (_wcsicmp(name, L"maxchar") == 0) {
        SetMaxChar(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"normalimage") == 0) {
        SetNormalImage(value);
    } else if (_wcsicmp(name, L"hotimage") == 0) {
        SetHotImage(value);
    } else if (_wcsicmp(name, L"focusedimage") == 0) {
        SetFocusedImage(value);
    } else if (_wcsicmp(name, L"disabledimage") == 0) {
        SetDisabledImage(value);
    } else if (_wcsicmp(name, L"textpadding") == 0) {
        int sides[4] = {0, 0, 0, 0};
        // Numbers missing from the value leave those sides at 0.
        ParseAttributeInts(value, sides, 4);
        SetTextPadding(CUIRect(sides[0], sides[1], sides[2], sides[3]));
    } else if (_wcsicmp(name, L"tipvalue") == 0) {
        SetTipValue(value);
    } else if (_wcsicmp(name, L"tipvaluecolor") == 0) {
        SetTipValueColor(value);
    } else if (_wcsicmp(name, L"tipvaluealign") == 0) {
        // The last word matched wins: "left right" gives right alignment.
        if (Contains(value, L"left"))
            m_tipValueAlign = DT_SINGLELINE;
        if (Contains(value, L"center"))
            m_tipValueAlign = DT_SINGLELINE | DT_CENTER;
        if (Contains(value, L"right"))
            m_tipValueAlign = DT_SINGLELINE | DT_RIGHT;
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

// ---- placement ----

CUIRect CRichEditUI::ScaledTextPadding() const
{
    // The padding is kept in skin units and scaled here each time, so the text box follows the DPI
    // scale.
    return CUIRect(ScaleValue(m_textPadding.left), ScaleValue(m_textPadding.top), ScaleValue(m_textPadding.right),
                   ScaleValue(m_textPadding.bottom));
}

CUIRect CRichEditUI::TextRect() const
{
    CUIRect box = GetInnerRect();
    const CUIRect padding = ScaledTextPadding();
    box.left += padding.left;
    box.top += padding.top;
    box.right -= padding.right;
    box.bottom -= padding.bottom;
    return box;
}

int CRichEditUI::NaturalTextHeight(int width) const
{
    if (m_host == NULL || m_host->GetTextServices() == NULL)
        return -1;
    const SIZEL extent = {-1, -1};
    LONG naturalWidth = width;
    LONG naturalHeight = 0;
    const HRESULT measured = m_host->GetTextServices()->TxGetNaturalSize(
        DVASPECT_CONTENT, m_manager != NULL ? m_manager->GetPaintDC() : NULL, NULL, NULL, TXTNS_FITTOCONTENT, &extent,
        &naturalWidth, &naturalHeight);
    return SUCCEEDED(measured) ? naturalHeight : -1;
}

void CRichEditUI::SetPos(RECT rect, bool needInvalidate)
{
    // The container's own layout is not run; this method places the host, the bars and the
    // children itself.
    CControlUI::SetPos(rect, needInvalidate);
    // Visibility is read before the host gets its new box, because the text services may hide the
    // bar while taking it.
    const bool vBarWasShown = IsScrollBarShown(m_vScrollBar);
    if (m_host != NULL)
        m_host->SetClientRect(TextRect());

    // The text services hide the bar when they think the text fits; the text can still
    // be taller than the box, and then the bar stays.
    if (m_host != NULL && vBarWasShown && (!m_vScrollBar->IsVisible() || m_vBarForced)) {
        const CUIRect text = m_host->GetClientRect();
        const int height = NaturalTextHeight(text.GetWidth());
        // Text taller than the box forces the bar visible and back to the top; a forced bar is
        // hidden again once the text fits.
        if (height > text.GetHeight()) {
            m_vScrollBar->SetVisible(true);
            m_vScrollBar->SetScrollPos(0);
            m_vBarForced = true;
        } else if (m_vBarForced) {
            m_vScrollBar->SetVisible(false);
            m_vBarForced = false;
        }
        // The text box is computed again after the bar was shown or hidden, and handed to the host
        // only when it differs.
        const CUIRect settled = TextRect();
        if (!EqualRect(&settled, &m_host->GetClientRect()))
            m_host->SetClientRect(settled);
    }

    const CUIRect box = GetInnerRect();
    // The bars sit just right of and just below the inner rectangle.
    if (IsScrollBarShown(m_vScrollBar))
        m_vScrollBar->SetPos(CUIRect(box.right, box.top, box.right + m_vScrollBar->GetFixedWidth(), box.bottom), false);
    if (IsScrollBarShown(m_hScrollBar))
        m_hScrollBar->SetPos(CUIRect(box.left, box.bottom, box.right, box.bottom + m_hScrollBar->GetFixedHeight()),
                             false);
    if (!m_items.IsEmpty())
        PlaceChildrenInRow(box);
}

// Children sit side by side across the text box: fixed widths as asked, the rest share
// what is left.
void CRichEditUI::PlaceChildrenInRow(const CUIRect& box)
{
    int fixedTotal = 0;
    int stretchCount = 0;
    int placed = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        // Hidden and floating children take no share of the row.
        if (!child->IsVisible() || child->IsFloat())
            continue;
        if (child->GetFixedWidth() > 0)
            fixedTotal += child->GetFixedWidth();
        else
            ++stretchCount;
        ++placed;
    }
    const int padding = GetChildPadding();
    const int gaps = placed > 1 ? (placed - 1) * padding : 0;
    const int spare = box.GetWidth() - fixedTotal - gaps;
    // Example: a 300-wide box with one fixed child of 100, two stretching children and padding 10
    // has one gap per pair, so 300 − 100 − 20 = 180 leaves 90 each. With no space left, stretching
    // children get 0 and then only their minimum width.
    const int stretchWidth = stretchCount > 0 && spare > 0 ? spare / stretchCount : 0;
    const int scroll = IsScrollBarShown(m_hScrollBar) ? m_hScrollBar->GetScrollPos() : 0;
    // The row is shifted left by the horizontal bar's position.
    int x = box.left - scroll;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloatChild(i);
            continue;
        }
        int width = child->GetFixedWidth() > 0 ? child->GetFixedWidth() : stretchWidth;
        if (width < child->GetMinWidth())
            width = child->GetMinWidth();
        if (child->GetMaxWidth() > 0 && width > child->GetMaxWidth())
            width = child->GetMaxWidth();
        const int height = child->GetFixedHeight() > 0 ? child->GetFixedHeight() : box.GetHeight();
        child->SetPos(CUIRect(x, box.top, x + width, box.top + height), false);
        x += width + padding;
    }
    if (m_hScrollBar != NULL) {
        // x ends one padding past the last child, so that padding is removed and the scroll added
        // back to get the unscrolled right end. For example, children ending at 350 in a box
        // ending at 300 give a range of 50; if they fit, the range is 0.
        const int overflow = x - padding + scroll - box.right;
        m_hScrollBar->SetScrollRange(overflow > 0 ? overflow : 0);
    }
}

void CRichEditUI::Move(SIZE offset, bool needInvalidate)
{
    CContainerUI::Move(offset, needInvalidate);
    // The padding stays applied: a moved box lays its text out as a placed one does.
    if (m_host != NULL)
        m_host->SetClientRect(TextRect());
}

// ---- painting ----

bool CRichEditUI::IsLayeredPicture() const
{
    return m_manager != NULL && m_manager->IsLayered();
}

void CRichEditUI::PaintControl(HDC dc, const RECT& dirty)
{
    RECT paint;
    // Nothing is drawn when the dirty area misses the control.
    if (!IntersectRect(&paint, &dirty, &m_itemRect))
        return;
    CUIClip clip;
    CUIClip::ClipToRect(dc, paint, clip);
    // The base control paints first, so the text is drawn over the background and the state image.
    CControlUI::PaintControl(dc, dirty);

    if (m_host != NULL && m_host->GetTextServices() != NULL) {
        const CUIRect client = m_host->GetClientRect();
        RECTL bounds = {client.left, client.top, client.right, client.bottom};
        RECT update = paint;
        RECT drawn;
        if (!IntersectRect(&drawn, &client, &paint))
            SetRectEmpty(&drawn);
        // The repair covers only the part of the text box being painted, or nothing when the two
        // do not meet, and is told whether the window is layered.
        CGdiAlphaRepair alpha(dc, drawn, IsLayeredPicture());
        m_host->GetTextServices()->TxDraw(DVASPECT_CONTENT, 0, NULL, NULL, dc, NULL, &bounds, NULL, &update, NULL, 0,
                                          TXTVIEW_ACTIVE);
        alpha.Finish();
        // A forced bar is kept only while the text is taller than the box; once it fits, a new
        // layout lets SetPos hide the bar.
        if (m_vBarForced) {
            const int height = NaturalTextHeight(client.GetWidth());
            if (height >= 0 && height <= client.GetHeight())
                RequestLayout();
        }
    }

    if (!m_items.IsEmpty()) {
        const CUIRect inner = GetInnerRect();
        RECT innerPaint;
        // Children are clipped to the part of the inner rectangle being painted.
        if (IntersectRect(&innerPaint, &paint, &inner)) {
            CUIClip innerClip;
            CUIClip::ClipToRect(dc, innerPaint, innerClip);
            for (int i = 0; i < m_items.GetSize(); ++i) {
                CControlUI* child = static_cast<CControlUI*>(m_items[i]);
                RECT meet;
                if (child->IsVisible() && IntersectRect(&meet, &child->GetPos(), &innerPaint))
                    child->PaintControl(dc, dirty);
            }
        }
    }
    RECT meet;
    // The bars are painted after the text and the children, so they lie on top.
    if (IsScrollBarShown(m_vScrollBar) && IntersectRect(&meet, &m_vScrollBar->GetPos(), &paint))
        m_vScrollBar->PaintControl(dc, dirty);
    if (IsScrollBarShown(m_hScrollBar) && IntersectRect(&meet, &m_hScrollBar->GetPos(), &paint))
        m_hScrollBar->PaintControl(dc, dirty);

    PaintTipText(dc);
}

void CRichEditUI::PaintTipText(HDC dc)
{
    // The tip shows only while the edit holds no text.
    if (m_tipValue.IsEmpty() || m_manager == NULL || GetTextLength() > 0)
        return;
    const CUIRect padding = ScaledTextPadding();
    RECT rect = {m_itemRect.left + padding.left, m_itemRect.top + padding.top, m_itemRect.right - padding.right,
                 m_itemRect.bottom - padding.bottom};
    UINT format = m_tipValueAlign;
    // A single-line edit centres the tip vertically.
    if (!IsMultiline())
        format |= DT_VCENTER;
    RECT drawn;
    // Nothing is drawn when the tip's box lies outside the area being painted.
    if (!IntersectRect(&drawn, &rect, &m_paintRect))
        return;
    CGdiAlphaRepair alpha(dc, drawn, IsLayeredPicture());
    CUIRender::DrawPlainText(dc, m_manager, rect, m_tipValue, m_tipValueColor, m_font, format);
    alpha.Finish();
}

void CRichEditUI::PaintStateImage(HDC dc)
{
    // The focused and disabled bits are refreshed first; the hot bit comes from MouseEnter and
    // MouseLeave.
    RefreshFocusedDisabledBits(m_buttonState, kStateFocused, kStateDisabled);
    const EditStateImages images = {m_normalImage, m_hotImage, m_focusedImage, m_disabledImage};
    PaintEditStateImage(*this, dc, (m_buttonState & kStateDisabled) != 0, (m_buttonState & kStateFocused) != 0,
                        (m_buttonState & kStateHot) != 0, images);
}

}  // namespace SkinUI
