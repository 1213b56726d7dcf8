// The text services' view of the world around one rich edit: every window-level service is
// the paint manager's, so the text services never learn that the control has no window.

#include "TxtWinHost.h"

#include <new>

#include "PaintManagerUI.h"
#include "RichEditUI.h"
#include "ScrollBarUI.h"

namespace SkinUI {

namespace {

// mingw declares these interface ids without defining them; kept private so that no other
// definition can clash.
const IID kIidTextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};
// QueryInterface answers this id, the legacy one below and IUnknown, all with the same ITextHost
// pointer.
const IID kIidTextHost = {0x13e670f4, 0x1a5a, 0x11cf, {0xab, 0xeb, 0x00, 0xaa, 0x00, 0xb6, 0x5e, 0xa1}};
// The id the framework's text hosts have always answered to besides the platform's.
const IID kIidTextHostLegacy = {0xc5bdd8d0, 0xd26e, 0x11ce, {0xa8, 0x9e, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

// The character-format fields that Init and ApplyFont fill in; the text services read only the
// fields named here from m_charFormat.
const DWORD kCharFormatMask =
    CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
// The paragraph-format fields the host supplies: Init sets the alignment and one tab stop, and the
// other named fields stay zero.
const DWORD kParaFormatMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |
                              PFM_NUMBERING | PFM_RTLPARA | PFM_OFFSETINDENT;
// At 1440 twips an inch, 720 puts the single default tab stop every half inch.
const LONG kDefaultTabTwips = 720;
// Used whenever the owner's or a caller's limit is zero or negative: 32767 characters.
const int kDefaultMaxLength = 0x7FFF;
// TxGetScrollBars hands the text services only these bits of the creation style; any other style
// bits never reach them through it.
const DWORD kScrollBarStyles = WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL;

// Resolves CreateTextServices once per process and caches the result; a failed load is also cached
// and never retried.
PCreateTextServices LoadCreateTextServices()
{
    // Function-local statics keep the pointer and the attempt flag across calls, so later hosts
    // skip LoadLibraryW entirely.
    static PCreateTextServices create = NULL;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The module handle is not kept, so the library stays loaded for the rest of the process
        // and the cached pointer stays valid.
        HMODULE module = LoadLibraryW(L"Msftedit.dll");
        if (module != NULL)
            create = reinterpret_cast<PCreateTextServices>(
                reinterpret_cast<void*>(GetProcAddress(module, "CreateTextServices")));
    }
    return create;
}

// Pixels per inch along the axis named by index (LOGPIXELSX or LOGPIXELSY), read from dc.
int DeviceDpi(HDC dc, int index)
{
    const int dpi = dc != NULL ? GetDeviceCaps(dc, index) : 0;
    // With no DC, or a DC reporting 0, the conversions fall back to 96 dpi.
    return dpi > 0 ? dpi : 96;
}

}  // namespace

// Returns a host holding one reference, owned by the caller, or NULL if allocation, text-services
// creation or setting the initial text fails.
CTxtWinHost* CTxtWinHost::CreateTextHost(CRichEditUI* owner, const CREATESTRUCTW* create)
{
    // Nothrow new, so running out of memory gives NULL rather than an exception.
    CTxtWinHost* host = new (std::nothrow) CTxtWinHost;
    if (host == NULL)
        return NULL;
    // The only reference is dropped on failure, so Release deletes the host, and the destructor
    // releases any text services already obtained.
    if (!host->Init(owner, create)) {
        host->Release();
        return NULL;
    }
    return host;
}

// The reference count starts at 1 so that CreateTextHost's caller holds the first reference
// without an AddRef.
CTxtWinHost::CTxtWinHost()
    : m_owner(NULL), m_refCount(1), m_services(NULL), m_style(ES_MULTILINE), m_wordWrap(false), m_rich(false),
      m_inPlaceActive(false), m_transparent(false), m_timerRunning(false), m_captured(false), m_caretShown(false),
      m_caretWidth(0), m_caretHeight(0), m_maxLength(kDefaultMaxLength)
{
    m_extent.cx = m_extent.cy = 0;
    // Zeroing leaves dwEffects empty, since ApplyFont only ORs effects in.
    ZeroMemory(&m_charFormat, sizeof(m_charFormat));
    ZeroMemory(&m_paraFormat, sizeof(m_paraFormat));
}

// The services are deactivated before their reference is released.
CTxtWinHost::~CTxtWinHost()
{
    if (m_services != NULL) {
        m_services->OnTxInPlaceDeactivate();
        m_services->Release();
        m_services = NULL;
    }
}

// Fills the default character and paragraph formats from the owner and the creation style before
// the text services exist, because creating them makes them query this host.
bool CTxtWinHost::Init(CRichEditUI* owner, const CREATESTRUCTW* create)
{
    m_owner = owner;
    // Reset to one reference: the count CreateTextHost hands to its caller.
    m_refCount = 1;

    m_charFormat.cbSize = sizeof(m_charFormat);
    m_charFormat.dwMask = kCharFormatMask;
    CPaintManagerUI* manager = owner->GetManager();
    // With no manager or an unknown font id, the font is NULL and ApplyFont leaves the zeroed
    // face, size and effects.
    ApplyFont(manager != NULL ? manager->GetFontHandleById(owner->GetFont()) : NULL);
    m_charFormat.yOffset = 0;
    // Black is raised to RGB(0,0,1) only when the manager's window is layered; SetColor raises it
    // in every case.
    m_charFormat.crTextColor = ToTextColor(owner->GetTextColor(), IsLayered());

    m_paraFormat.cbSize = sizeof(m_paraFormat);
    m_paraFormat.dwMask = kParaFormatMask;
    m_paraFormat.wAlignment = PFA_LEFT;
    m_paraFormat.cTabCount = 1;
    m_paraFormat.rgxTabs[0] = kDefaultTabTwips;

    m_style = ES_MULTILINE;
    m_rich = owner->IsRich();
    // Example: an owner limit of 0 becomes 32767; a limit of 500 is kept.
    m_maxLength = owner->GetMaxChar() > 0 ? owner->GetMaxChar() : kDefaultMaxLength;
    if (create != NULL) {
        m_style = static_cast<DWORD>(create->style);
        // Some text services read the background style only once, when they are made.
        m_transparent = (create->dwExStyle & WS_EX_TRANSPARENT) != 0;
        // Text wraps only when neither ES_AUTOHSCROLL nor WS_HSCROLL is in the style; ES_MULTILINE
        // alone wraps.
        m_wordWrap = (m_style & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
        // ES_CENTER is tested first, so a style holding both ES_CENTER and ES_RIGHT centres.
        if (m_style & ES_CENTER)
            m_paraFormat.wAlignment = PFA_CENTER;
        else if (m_style & ES_RIGHT)
            m_paraFormat.wAlignment = PFA_RIGHT;
    }

    // The flag is already true while the text services are created and query the host.
    m_inPlaceActive = true;
    PCreateTextServices createTextServices = LoadCreateTextServices();
    if (createTextServices == NULL)
        return false;
    IUnknown* unknown = NULL;
    // The outer unknown is NULL and the host is this; on success the services hold their own
    // reference to the host.
    if (FAILED(createTextServices(NULL, this, &unknown)) || unknown == NULL)
        return false;
    void* services = NULL;
    const HRESULT queried = unknown->QueryInterface(kIidTextServices, &services);
    // The IUnknown is released once ITextServices has been queried, leaving m_services with the
    // one reference the destructor releases.
    unknown->Release();
    if (FAILED(queried) || services == NULL)
        return false;
    m_services = static_cast<ITextServices*>(services);

    // A NULL or empty window name leaves the services with no text; a failed TxSetText fails the
    // whole Init.
    if (create != NULL && create->lpszName != NULL && create->lpszName[0] != L'\0') {
        if (FAILED(m_services->TxSetText(create->lpszName)))
            return false;
    }
    return true;
}

// Converts 0xAARRGGBB to a COLORREF and drops the alpha byte: 0xFF336699 gives
// RGB(0x33,0x66,0x99).
COLORREF CTxtWinHost::ToTextColor(DWORD argb, bool raiseBlack)
{
    // Only the colour bits are tested, so any alpha with RGB 0 becomes RGB(0,0,1), for example
    // 0xFF000000 to 0xFF000001.
    if (raiseBlack && (argb & 0x00FFFFFF) == 0)
        argb += 1;
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

HWND CTxtWinHost::PaintWindow() const
{
    CPaintManagerUI* manager = m_owner != NULL ? m_owner->GetManager() : NULL;
    return manager != NULL ? manager->GetPaintWindow() : NULL;
}

bool CTxtWinHost::IsLayered() const
{
    CPaintManagerUI* manager = m_owner != NULL ? m_owner->GetManager() : NULL;
    return manager != NULL && manager->IsLayered();
}

// Copies size, effects, charset, pitch and face from font into m_charFormat; a font GetObjectW
// cannot describe changes nothing.
void CTxtWinHost::ApplyFont(HFONT font)
{
    LOGFONTW logFont;
    if (font == NULL || GetObjectW(font, sizeof(logFont), &logFont) != sizeof(logFont))
        return;
    CPaintManagerUI* manager = m_owner->GetManager();
    const int dpiY = DeviceDpi(manager != NULL ? manager->GetPaintDC() : NULL, LOGPIXELSY);
    const LONG height = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
    // Pixels to twips: an lfHeight of -16 at 96 dpi gives 16 * 1440 / 96 = 240 twips (12 points).
    m_charFormat.yHeight = MulDiv(height, 1440, dpiY);
    // Effects only ever accumulate: a lighter font after a bold one leaves the text bold.
    if (logFont.lfWeight >= FW_BOLD)
        m_charFormat.dwEffects |= CFE_BOLD;
    if (logFont.lfItalic)
        m_charFormat.dwEffects |= CFE_ITALIC;
    if (logFont.lfUnderline)
        m_charFormat.dwEffects |= CFE_UNDERLINE;
    m_charFormat.bCharSet = logFont.lfCharSet;
    m_charFormat.bPitchAndFamily = logFont.lfPitchAndFamily;
    lstrcpynW(m_charFormat.szFaceName, logFont.lfFaceName, LF_FACESIZE);
}

// ---- the host's own operations ----

// A box with no width yet (the skin's text arrives before the first placement) does not
// wrap: text services would otherwise lay the text out a character per line, at a cost that
// grows with the square of its length, only to lay it out again at the real width.
void CTxtWinHost::SetClientRect(const RECT& rect)
{
    // Word wrap is signalled only when the width crosses between zero and non-zero, the same test
    // TxGetPropertyBits applies.
    const bool hadWidth = m_clientRect.GetWidth() > 0;
    m_clientRect = rect;
    const bool hasWidth = m_clientRect.GetWidth() > 0;
    if (m_wordWrap && hadWidth != hasWidth && m_services != NULL)
        m_services->OnTxPropertyBitsChange(TXTBIT_WORDWRAP, hasWidth ? TXTBIT_WORDWRAP : 0);
    // The paint manager's DC; TxReleaseDC does nothing, so it is not released here.
    HDC dc = TxGetDC();
    // Pixels to HIMETRIC (2540 per inch), which TxGetExtent reports: 200 pixels at 96 dpi gives
    // 5292, rounded by MulDiv.
    m_extent.cx = MulDiv(m_clientRect.GetWidth(), 2540, DeviceDpi(dc, LOGPIXELSX));
    m_extent.cy = MulDiv(m_clientRect.GetHeight(), 2540, DeviceDpi(dc, LOGPIXELSY));
    if (m_services != NULL)
        m_services->OnTxPropertyBitsChange(TXTBIT_VIEWINSETCHANGE, TXTBIT_VIEWINSETCHANGE);
}

void CTxtWinHost::SetColor(DWORD argb)
{
    // The format is copied before the change so CharFormatChanged can tell whether anything
    // differs.
    const CHARFORMAT2W before = m_charFormat;
    m_charFormat.crTextColor = ToTextColor(argb, true);
    CharFormatChanged(before);
}

void CTxtWinHost::SetFont(HFONT font)
{
    if (font == NULL)
        return;
    const CHARFORMAT2W before = m_charFormat;
    ApplyFont(font);
    CharFormatChanged(before);
}

void CTxtWinHost::CharFormatChanged(const CHARFORMAT2W& before)
{
    if (m_services == NULL)
        return;
    m_services->OnTxPropertyBitsChange(TXTBIT_CHARFORMATCHANGE, TXTBIT_CHARFORMATCHANGE);
    // Plain text has one format, the default one. Text services that take the new default
    // only for text typed later are given it for the text already there.
    if (!m_rich && memcmp(&before, &m_charFormat, sizeof(before)) != 0) {
        // SCF_ALL applies the new default to every character already in the box.
        LRESULT ignored = 0;
        m_services->TxSendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&m_charFormat), &ignored);
    }
}

void CTxtWinHost::SetMaxLength(int length)
{
    // Zero or negative restores the 32767 default.
    m_maxLength = length > 0 ? length : kDefaultMaxLength;
    if (m_services != NULL)
        m_services->OnTxPropertyBitsChange(TXTBIT_MAXLENGTHCHANGE, TXTBIT_MAXLENGTHCHANGE);
}

void CTxtWinHost::SetRich(bool rich)
{
    m_rich = rich;
    if (m_services != NULL)
        m_services->OnTxPropertyBitsChange(TXTBIT_RICHTEXT, rich ? TXTBIT_RICHTEXT : 0);
}

void CTxtWinHost::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    // No bit value is passed; the services read the new style back through TxGetBackStyle.
    if (m_services != NULL)
        m_services->OnTxPropertyBitsChange(TXTBIT_BACKSTYLECHANGE, 0);
}

bool CTxtWinHost::ActivateInPlace(const RECT* rect)
{
    // True during OnTxInPlaceActivate, and set back to false when there are no services or the
    // call fails.
    m_inPlaceActive = true;
    if (m_services == NULL || FAILED(m_services->OnTxInPlaceActivate(rect))) {
        m_inPlaceActive = false;
        return false;
    }
    return true;
}

bool CTxtWinHost::DoSetCursor(const RECT* rect, POINT point)
{
    // With no rect given, the hit test uses the host's client rect.
    const RECT area = rect != NULL ? *rect : static_cast<RECT>(m_clientRect);
    if (!PtInRect(&area, point) || m_services == NULL)
        return false;
    CPaintManagerUI* manager = m_owner->GetManager();
    // Active in place with no rect given, the services get a NULL client rect; otherwise they get
    // the hit-test area.
    const RECT* client = (m_inPlaceActive && rect == NULL) ? NULL : &area;
    m_services->OnTxSetCursor(DVASPECT_CONTENT, -1, NULL, NULL, manager != NULL ? manager->GetPaintDC() : NULL, NULL,
                              client, point.x, point.y);
    return true;
}

// ---- IUnknown ----

HRESULT STDMETHODCALLTYPE CTxtWinHost::QueryInterface(REFIID iid, void** object)
{
    // A NULL out-pointer is rejected before anything is written.
    if (object == NULL)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIidTextHost) || IsEqualIID(iid, kIidTextHostLegacy)) {
        *object = static_cast<ITextHost*>(this);
        AddRef();
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CTxtWinHost::AddRef()
{
    return static_cast<ULONG>(++m_refCount);
}

ULONG STDMETHODCALLTYPE CTxtWinHost::Release()
{
    // The count is read before the possible delete, so the return never touches freed members.
    const LONG count = --m_refCount;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

// ---- ITextHost: device context, bars, painting ----

HDC CTxtWinHost::TxGetDC()
{
    CPaintManagerUI* manager = m_owner->GetManager();
    return manager != NULL ? manager->GetPaintDC() : NULL;
}

INT CTxtWinHost::TxReleaseDC(HDC)
{
    // The DC belongs to the paint manager, so nothing is released.
    return 1;
}

void CTxtWinHost::ShowBar(int bar, bool show)
{
    CScrollBarUI* vertical = m_owner->GetVScrollBar();
    CScrollBarUI* horizontal = m_owner->GetHScrollBar();
    if ((bar == SB_VERT || bar == SB_BOTH) && vertical != NULL)
        vertical->SetVisible(show);
    if ((bar == SB_HORZ || bar == SB_BOTH) && horizontal != NULL)
        horizontal->SetVisible(show);
}

WINBOOL CTxtWinHost::TxShowScrollBar(INT bar, WINBOOL show)
{
    ShowBar(bar, show == TRUE);
    return TRUE;
}

WINBOOL CTxtWinHost::TxEnableScrollBar(INT bars, INT arrows)
{
    // Only ESB_DISABLE_BOTH hides a bar; any other arrow setting shows it.
    const bool show = arrows != ESB_DISABLE_BOTH;
    if (bars == SB_VERT) {
        // Enabling one axis keeps the other enabled only if the owner already has that bar.
        m_owner->EnableScrollBars(true, m_owner->GetHScrollBar() != NULL);
        ShowBar(SB_VERT, show);
    } else if (bars == SB_HORZ) {
        m_owner->EnableScrollBars(m_owner->GetVScrollBar() != NULL, true);
        ShowBar(SB_HORZ, show);
    } else if (bars == SB_BOTH) {
        m_owner->EnableScrollBars(true, true);
        ShowBar(SB_BOTH, show);
    }
    return TRUE;
}

WINBOOL CTxtWinHost::TxSetScrollRange(INT bar, LONG minPos, INT maxPos, WINBOOL)
{
    CScrollBarUI* target = NULL;
    int view = 0;
    if (bar == SB_VERT) {
        target = m_owner->GetVScrollBar();
        view = m_clientRect.GetHeight();
    } else if (bar == SB_HORZ) {
        target = m_owner->GetHScrollBar();
        view = m_clientRect.GetWidth();
    }
    if (target == NULL)
        return TRUE;
    // The bar shows only the part of the range beyond the view: 0 to 500 over a 200-pixel-high
    // view gives a visible range of 300, and 0 to 150 hides the bar.
    const LONG span = static_cast<LONG>(maxPos) - minPos;
    if (span > view) {
        target->SetVisible(true);
        target->SetScrollRange(static_cast<int>(span - view));
    } else {
        target->SetVisible(false);
    }
    return TRUE;
}

WINBOOL CTxtWinHost::TxSetScrollPos(INT bar, INT pos, WINBOOL)
{
    // Any bar id other than SB_VERT or SB_HORZ is ignored.
    CScrollBarUI* target = bar == SB_VERT ? m_owner->GetVScrollBar() : bar == SB_HORZ ? m_owner->GetHScrollBar() : NULL;
    if (target != NULL)
        target->SetScrollPos(pos);
    return TRUE;
}

void CTxtWinHost::TxInvalidateRect(LPCRECT rect, WINBOOL)
{
    CPaintManagerUI* manager = m_owner->GetManager();
    // A NULL rect invalidates the whole client rect; with no manager nothing is invalidated.
    if (manager != NULL)
        manager->InvalidateArea(rect != NULL ? *rect : static_cast<RECT>(m_clientRect));
}

void CTxtWinHost::TxViewChange(WINBOOL)
{
    // The owner decides whether a view change needs a repaint.
    if (m_owner->OnTextHostViewChange())
        m_owner->InvalidateSelf();
}

// ---- ITextHost: caret ----

WINBOOL CTxtWinHost::TxCreateCaret(HBITMAP bitmap, INT width, INT height)
{
    // The size is stored even when no caret can be created.
    m_caretWidth = width;
    m_caretHeight = height;
    CPaintManagerUI* manager = m_owner->GetManager();
    if (manager == NULL)
        return FALSE;
    if (manager->IsLayered()) {
        // The system caret cannot show in a layered window: the manager paints one in the
        // text's own colour.
        manager->SetCaretColor(m_owner->GetTextColor());
        // A size of 0 means the system's border width or height, as CreateCaret has it;
        // the manager paints the rectangle as given.
        return manager->CreateTextCaret(bitmap, width > 0 ? width : GetSystemMetrics(SM_CXBORDER),
                                        height > 0 ? height : GetSystemMetrics(SM_CYBORDER));
    }
    return CreateCaret(manager->GetPaintWindow(), bitmap, width, height);
}

WINBOOL CTxtWinHost::TxShowCaret(WINBOOL show)
{
    m_caretShown = show != FALSE;
    CPaintManagerUI* manager = m_owner->GetManager();
    if (manager == NULL)
        return FALSE;
    if (manager->IsLayered()) {
        // If the owner holds the manager's caret but is read-only or cannot be activated, the
        // caret is hidden whatever the services asked for.
        if (manager->GetCaretOwner() == m_owner && (m_owner->IsReadOnly() || !m_owner->Activate())) {
            manager->SetCaretShown(false);
            return TRUE;
        }
        return manager->SetCaretShown(m_caretShown);
    }
    return m_caretShown ? ShowCaret(manager->GetPaintWindow()) : HideCaret(manager->GetPaintWindow());
}

WINBOOL CTxtWinHost::TxSetCaretPos(INT x, INT y)
{
    CPaintManagerUI* manager = m_owner->GetManager();
    if (manager == NULL)
        return FALSE;
    // In a layered window the manager moves its painted caret, tied to the owner control.
    if (manager->IsLayered())
        return manager->MoveCaret(m_owner, x, y);
    return SetCaretPos(x, y);
}

// ---- ITextHost: timers, capture, focus, cursor, coordinates ----

WINBOOL CTxtWinHost::TxSetTimer(UINT id, UINT timeout)
{
    CPaintManagerUI* manager = m_owner->GetManager();
    // Timers are the manager's, keyed by owner control and id, so their ticks reach the owner
    // rather than a window.
    m_timerRunning = true;
    return manager != NULL && manager->StartControlTimer(m_owner, id, timeout);
}

void CTxtWinHost::TxKillTimer(UINT id)
{
    CPaintManagerUI* manager = m_owner->GetManager();
    if (manager != NULL)
        manager->StopControlTimer(m_owner, id);
    m_timerRunning = false;
}

// Scroll requests from the services are dropped here.
void CTxtWinHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) {}

void CTxtWinHost::TxSetCapture(WINBOOL capture)
{
    CPaintManagerUI* manager = m_owner->GetManager();
    if (manager == NULL)
        return;
    // Capture is the manager's mouse capture, not the window's.
    if (capture)
        manager->BeginMouseCapture();
    else
        manager->EndMouseCapture();
    m_captured = capture != FALSE;
}

void CTxtWinHost::TxSetFocus()
{
    m_owner->SetFocus();
}

void CTxtWinHost::TxSetCursor(HCURSOR cursor, WINBOOL)
{
    ::SetCursor(cursor);
}

WINBOOL CTxtWinHost::TxScreenToClient(LPPOINT point)
{
    // Coordinates are relative to the paint window; with no manager that window is NULL.
    return ScreenToClient(PaintWindow(), point);
}

WINBOOL CTxtWinHost::TxClientToScreen(LPPOINT point)
{
    return ClientToScreen(PaintWindow(), point);
}

HRESULT CTxtWinHost::TxActivate(LONG*)
{
    return S_OK;
}

HRESULT CTxtWinHost::TxDeactivate(LONG)
{
    return S_OK;
}

// ---- ITextHost: properties ----

HRESULT CTxtWinHost::TxGetClientRect(LPRECT rect)
{
    *rect = m_clientRect;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetViewInset(LPRECT inset)
{
    // An empty inset lets the text fill the whole client rect.
    SetRectEmpty(inset);
    return S_OK;
}

// CHARFORMAT2W begins with the CHARFORMATW fields, and the cbSize set in Init tells the services
// the larger structure is there.
HRESULT CTxtWinHost::TxGetCharFormat(const CHARFORMATW** format)
{
    *format = reinterpret_cast<const CHARFORMATW*>(&m_charFormat);
    return S_OK;
}

HRESULT CTxtWinHost::TxGetParaFormat(const PARAFORMAT** format)
{
    *format = reinterpret_cast<const PARAFORMAT*>(&m_paraFormat);
    return S_OK;
}

COLORREF CTxtWinHost::TxGetSysColor(int index)
{
    const COLORREF color = GetSysColor(index);
    // Like ToTextColor, a colour of 0 is handed out as 1.
    return color != 0 ? color : 1;
}

HRESULT CTxtWinHost::TxGetBackStyle(TXTBACKSTYLE* style)
{
    *style = m_transparent ? TXTBACK_TRANSPARENT : TXTBACK_OPAQUE;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetMaxLength(DWORD* length)
{
    *length = static_cast<DWORD>(m_maxLength);
    return S_OK;
}

// Only scroll-related style bits reach the services; the mask is applied to the creation style.
HRESULT CTxtWinHost::TxGetScrollBars(DWORD* bars)
{
    *bars = m_style & kScrollBarStyles;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetPasswordChar(TCHAR* ch)
{
    *ch = 0;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetAcceleratorPos(LONG* position)
{
    *position = -1;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetExtent(LPSIZEL extent)
{
    *extent = m_extent;
    return S_OK;
}

HRESULT CTxtWinHost::OnTxCharFormatChange(const CHARFORMATW*)
{
    return S_OK;
}

HRESULT CTxtWinHost::OnTxParaFormatChange(const PARAFORMAT*)
{
    return S_OK;
}

// Builds every bit the host supports from the style and state, then returns only those asked for
// in mask.
HRESULT CTxtWinHost::TxGetPropertyBits(DWORD mask, DWORD* bits)
{
    DWORD all = 0;
    if (m_rich)
        all |= TXTBIT_RICHTEXT;
    if (m_style & ES_MULTILINE)
        all |= TXTBIT_MULTILINE;
    if (m_style & ES_READONLY)
        all |= TXTBIT_READONLY;
    if (m_style & ES_PASSWORD)
        all |= TXTBIT_USEPASSWORD;
    // The selection is hidden when the box loses focus unless ES_NOHIDESEL was in the style.
    if ((m_style & ES_NOHIDESEL) == 0)
        all |= TXTBIT_HIDESELECTION;
    // No wrapping while the box has no width, matching what SetClientRect signals.
    if (m_wordWrap && m_clientRect.GetWidth() > 0)
        all |= TXTBIT_WORDWRAP;
    // Saved selection, automatic word selection and beeps stay off.
    *bits = all & mask;
    return S_OK;
}

HRESULT CTxtWinHost::TxNotify(DWORD code, void* data)
{
    if (code == EN_REQUESTRESIZE && data != NULL) {
        const REQRESIZE* request = static_cast<const REQRESIZE*>(data);
        CUIRect rect = m_clientRect;
        // The requested size is applied from the current top-left: a rect (10,10,110,40) with a
        // request of 150 by 60 becomes (10,10,160,70).
        rect.right = rect.left + request->rc.right;
        rect.bottom = rect.top + request->rc.bottom;
        SetClientRect(rect);
    }
    // Every notification, including a handled resize request, is passed on to the owner.
    m_owner->OnTextHostNotify(code, data);
    return S_OK;
}

HIMC CTxtWinHost::TxImmGetContext()
{
    // No input-method context is provided.
    return NULL;
}

void CTxtWinHost::TxImmReleaseContext(HIMC) {}

HRESULT CTxtWinHost::TxGetSelectionBarWidth(LONG* width)
{
    *width = 0;
    return S_OK;
}

}  // namespace SkinUI
