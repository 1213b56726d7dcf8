// The paint manager's life cycle and its window: construction (process-wide defaults,
// GDI+), binding to a window, attaching the control tree, invalidation, layered and
// translucent windows, window sizes from the skin and DPI changes.

#include "PaintManagerUI.h"

#include <gdiplus.h>

#include "ControlUI.h"

namespace SkinUI {

namespace {

typedef BOOL(WINAPI* UpdateLayeredWindowProc)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
typedef BOOL(WINAPI* SetLayeredWindowAttributesProc)(HWND, COLORREF, BYTE, DWORD);

template <class Function>
Function User32Function(const char* name)
{
    HMODULE user32 = GetModuleHandleW(L"User32.dll");
    FARPROC proc = user32 != NULL ? GetProcAddress(user32, name) : NULL;
    // Through the generic function pointer type, which any function pointer converts to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

CPaintManagerUI::ResourceTable::ResourceTable()
    : disabledTextColor(0xFFA7A6AA), defaultTextColor(0xFF000000), linkTextColor(0xFF0000FF),
      linkHoverTextColor(0xFFD3215F), selectedBackColor(0xFFBAE4FF), fonts(83), images(83), defaultAttributes(83),
      styles(83), imageDrawInfos(83), scaledFonts(83)
{
}

// A function-local static, built on first call and shared by every manager in the process. Its
// default font is filled in by the first manager constructed.
CPaintManagerUI::ResourceTable& CPaintManagerUI::SharedResources()
{
    static ResourceTable shared;
    return shared;
}

// The process-wide list of managers. BindWindow adds this manager when it takes a new window, and
// the destructor removes it.
CUIPtrArray& CPaintManagerUI::AllManagers()
{
    static CUIPtrArray managers;
    return managers;
}

CPaintManagerUI::CPaintManagerUI()
    : m_paintWindow(NULL), m_paintDC(NULL), m_offscreenDC(NULL), m_offscreenBitmap(NULL), m_offscreenBits(NULL),
      m_dpiScaler(NULL), m_showDirty(false), m_gdiplusText(false), m_textRenderingHint(0), m_gdiplusToken(0),
      m_gdiplusStartupInput(NULL), m_tooltipWindow(NULL), m_hoverTime(400), m_caretShown(false), m_caretEnabled(false),
      m_caretOwner(NULL), m_caretColor(0), m_root(NULL), m_focus(NULL), m_hover(NULL), m_click(NULL),
      m_keyPressed(NULL), m_timerCounter(4096), m_firstLayout(true), m_updateNeeded(false), m_focusNeeded(false),
      m_offscreenPaint(true), m_opacity(255), m_layered(false), m_mouseTracking(false), m_mouseCaptured(false),
      m_painting(false), m_notifyVirtualWindow(false), m_tabNavigation(true), m_deletionPosted(false), m_nameMap(83),
      m_optionGroups(83), m_shareAllResources(false), m_dragPending(false), m_dragBitmap(NULL)
{
    ZeroMemory(&m_toolInfo, sizeof(m_toolInfo));
    SetRectEmpty(&m_caretRect);
    m_lastMousePos.x = m_lastMousePos.y = -1;

    ResourceTable& shared = SharedResources();
    // Only the first construction finds the face name empty. Later managers reuse the font created
    // here, so the stock GUI font is read once per process.
    if (shared.defaultFont.faceName.IsEmpty()) {
        LOGFONTW stock = {};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock);
        stock.lfCharSet = DEFAULT_CHARSET;
        shared.defaultFont.font = CreateFontIndirectW(&stock);
        shared.defaultFont.faceName = stock.lfFaceName;
        // A negative lfHeight gives the character height, so negating it stores a positive size.
        shared.defaultFont.size = -stock.lfHeight;
        // Weights of 700 and above count as bold; anything up to 699 does not.
        shared.defaultFont.bold = stock.lfWeight > 699;
        shared.defaultFont.underline = stock.lfUnderline == 1;
        shared.defaultFont.italic = stock.lfItalic == 1;
    }
    // Each manager starts with its own copy of the shared colours, taken at construction.
    m_resources.disabledTextColor = shared.disabledTextColor;
    m_resources.defaultTextColor = shared.defaultTextColor;
    m_resources.linkTextColor = shared.linkTextColor;
    m_resources.linkHoverTextColor = shared.linkHoverTextColor;
    m_resources.selectedBackColor = shared.selectedBackColor;

    // Function-local flag, so common controls are initialised and msimg32 is loaded once per
    // process, not once per manager.
    static bool processInitialised = false;
    if (!processInitialised) {
        processInitialised = true;
        InitCommonControls();
        LoadLibraryW(L"msimg32.dll");
    }

    // When no module instance has been set, the shadow falls back to the executable's own handle.
    CShadowUI::Initialize(GetModuleInstance() != NULL ? GetModuleInstance() : GetModuleHandleW(NULL));

    // The startup input is heap-allocated and kept in an untyped member until the destructor
    // deletes it. On failure the token goes back to 0, and the destructor then skips
    // GdiplusShutdown.
    Gdiplus::GdiplusStartupInput* input = new Gdiplus::GdiplusStartupInput();
    m_gdiplusStartupInput = input;
    if (Gdiplus::GdiplusStartup(&m_gdiplusToken, input, NULL) != Gdiplus::Ok)
        m_gdiplusToken = 0;
}

CPaintManagerUI::~CPaintManagerUI()
{
    // Deferred deletions and queued notifications go first, while the tree and the name map still
    // exist.
    DeleteDelayedControls();
    FreeAsyncNotifications();
    // Names are cleared before the tree is deleted, so no lookup made during deletion finds a
    // control being destroyed.
    m_nameMap.RemoveAll();
    // Whatever the tree still points at must not outlive it.
    if (m_root != NULL) {
        ForgetControlTree(m_root);
        // The member is cleared before delete runs, so anything reached during the root's deletion
        // sees no root.
        CControlUI* root = m_root;
        m_root = NULL;
        delete root;
    }
    LetGoOfLooseControls();
    // This is the manager's own default font slot, not the shared one built in the constructor.
    if (m_resources.defaultFont.font != NULL)
        DeleteObject(m_resources.defaultFont.font);
    m_resources.defaultFont.font = NULL;
    DropAllFonts(false);
    DropAllImages(false);
    DropAllStyles(false);
    DropAllDefaultAttributes(false);
    ClearOptionGroups();
    DropAllTimers();
    ClearImageDrawInfos();
    if (m_tooltipWindow != NULL && IsWindow(m_tooltipWindow))
        DestroyWindow(m_tooltipWindow);
    m_tooltipWindow = NULL;
    // Every stored font memory handle is released with RemoveFontMemResourceEx before the list is
    // emptied.
    for (int i = 0; i < m_fontResources.GetSize(); ++i)
        RemoveFontMemResourceEx(static_cast<HANDLE>(m_fontResources[i]));
    m_fontResources.Empty();
    DropOffscreen();
    // This pairs with RegisterDragDrop in BindWindow and is only attempted while the window still
    // exists.
    if (m_paintWindow != NULL && IsWindow(m_paintWindow))
        RevokeDragDrop(m_paintWindow);
    if (m_paintDC != NULL)
        ReleaseDC(m_paintWindow, m_paintDC);
    m_paintDC = NULL;
    CUIPtrArray& managers = AllManagers();
    const int index = managers.Find(this);
    if (index >= 0)
        managers.Remove(index);
    if (m_dragBitmap != NULL)
        DeleteObject(m_dragBitmap);
    // GDI+ is shut down after the fonts, images and offscreen surfaces above are released. A token
    // of 0 means startup failed and there is nothing to shut down.
    if (m_gdiplusToken != 0)
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
    delete static_cast<Gdiplus::GdiplusStartupInput*>(m_gdiplusStartupInput);
    delete m_dpiScaler;
}

// The DC is deleted before the bitmap so the bitmap is no longer selected anywhere when
// DeleteObject runs. The bits pointer belonged to that bitmap, so it is cleared with it.
void CPaintManagerUI::DropOffscreen()
{
    if (m_offscreenDC != NULL)
        DeleteDC(m_offscreenDC);
    if (m_offscreenBitmap != NULL)
        DeleteObject(m_offscreenBitmap);
    m_offscreenDC = NULL;
    m_offscreenBitmap = NULL;
    m_offscreenBits = NULL;
}

void CPaintManagerUI::BindWindow(HWND window, const wchar_t* name)
{
    // Rebinding discards per-window names, fonts, images, styles, attributes, option groups and
    // timers. The name map is resized back to its initial capacity after being emptied.
    m_nameMap.RemoveAll();
    m_nameMap.Resize(83);
    DropAllFonts(false);
    DropAllImages(false);
    DropAllStyles(false);
    DropAllDefaultAttributes(false);
    ClearOptionGroups();
    DropAllTimers();

    m_name = name;
    // The DC is only swapped when the window changes. Rebinding the same window keeps the current
    // DC.
    if (window != m_paintWindow) {
        if (m_paintDC != NULL)
            ReleaseDC(m_paintWindow, m_paintDC);
        m_paintWindow = window;
        m_paintDC = GetDC(window);
        // A deferred-work message posted to the old window does not reach this manager.
        m_deletionPosted = false;
        if (AllManagers().Find(this) < 0)
            AllManagers().Add(this);
    }

    SetTargetWindow(window);
    // When the same window is bound again, RegisterDragDrop fails as already registered. The
    // accepted formats are therefore not added a second time.
    if (RegisterDragDrop(window, this) == S_OK) {
        // These are parallel arrays: CF_BITMAP travels as a GDI handle, CF_DIB and CF_HDROP in
        // global memory, and the enhanced metafile as TYMED_ENHMF. The loop bound of 4 matches
        // their length.
        const CLIPFORMAT formats[] = {CF_BITMAP, CF_DIB, CF_HDROP, CF_ENHMETAFILE};
        const DWORD media[] = {TYMED_GDI, TYMED_HGLOBAL, TYMED_HGLOBAL, TYMED_ENHMF};
        for (int i = 0; i < 4; ++i) {
            FORMATETC format = {formats[i], NULL, DVASPECT_CONTENT, -1, media[i]};
            AddAcceptedFormat(format);
        }
    }
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent)
{
    if (control == NULL)
        return false;
    // Without an explicit parent, the control keeps the parent it already has.
    control->SetManager(this, parent != NULL ? parent : control->GetParent(), true);
    // Walks the whole subtree, calling RegisterControlName for each control so their names resolve
    // through this manager. The result is false only for a null control.
    control->FindControl(RegisterControlName, this, kFindAll);
    return true;
}

bool CPaintManagerUI::AttachRootControl(CControlUI* control)
{
    if (control == NULL)
        return false;
    AttachShadow();
    // Focus, key-press, hover and click pointers are dropped first so none keeps pointing into the
    // tree being replaced.
    FocusControl(NULL);
    m_keyPressed = NULL;
    m_hover = NULL;
    m_click = NULL;
    // Re-attaching the current root deletes nothing. A different old root is only scheduled for
    // deletion, and its post-paint list is emptied with it.
    if (m_root != NULL && m_root != control) {
        m_postPaintControls.Empty();
        DeferControlDeletion(m_root);
    }
    // Names of the old tree must not resolve to controls waiting to be deleted.
    m_nameMap.RemoveAll();
    m_root = control;
    // These flags make the next paint cycle lay out the new tree and give it focus.
    m_firstLayout = true;
    m_updateNeeded = true;
    m_focusNeeded = true;
    return InitControls(control, NULL);
}

void CPaintManagerUI::AttachShadow()
{
    if (m_paintWindow != NULL)
        m_shadow.Create(this);
}

void CPaintManagerUI::UpdateShadow()
{
    if (m_paintWindow != NULL)
        m_shadow.Update(m_paintWindow);
}

// Negative left and top are clamped to 0, and right and bottom are kept from passing them. For
// example, {-10, 5, -3, 20} becomes {0, 5, 0, 20}, which is empty, so AddLayeredDirty ignores it.
// The FALSE argument leaves the background unerased.
void CPaintManagerUI::InvalidateArea(const RECT& rect)
{
    CUIRect area = rect;
    if (area.left < 0)
        area.left = 0;
    if (area.top < 0)
        area.top = 0;
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;
    AddLayeredDirty(area);
    if (m_paintWindow != NULL)
        InvalidateRect(m_paintWindow, &area, FALSE);
}

// Accumulates one bounding box of every dirty rect. For example, {0,0,10,10} followed by
// {20,20,30,30} gives {0,0,30,30}. Empty input changes nothing.
void CPaintManagerUI::AddLayeredDirty(const RECT& rect)
{
    if (IsRectEmpty(&rect))
        return;
    if (IsRectEmpty(&m_layeredDirty))
        m_layeredDirty = rect;
    else
        UnionRect(&m_layeredDirty, &m_layeredDirty, &rect);
}

void CPaintManagerUI::InvalidateWholeWindow()
{
    if (m_paintWindow == NULL)
        return;
    RECT client;
    GetClientRect(m_paintWindow, &client);
    // The whole client area goes both into the layered dirty box and to Windows.
    AddLayeredDirty(client);
    InvalidateRect(m_paintWindow, NULL, FALSE);
}

void CPaintManagerUI::MarkLayoutDirty()
{
    // Only raises the flag; no repaint is requested here.
    m_updateNeeded = true;
}

void CPaintManagerUI::BeginMouseCapture()
{
    SetCapture(m_paintWindow);
    m_mouseCaptured = true;
}

void CPaintManagerUI::EndMouseCapture()
{
    ReleaseCapture();
    m_mouseCaptured = false;
    // Ending capture also abandons any pending drag.
    m_dragPending = false;
}

void CPaintManagerUI::SetLayered(bool layered)
{
    // Nothing changes without a window, when the state is already the requested one, for child
    // windows, or when UpdateLayeredWindow is unavailable.
    if (m_paintWindow == NULL || layered == m_layered)
        return;
    if (GetWindowLongW(m_paintWindow, GWL_STYLE) & WS_CHILD)
        return;
    // The lookup runs once, on the first call, and the result is kept in a function-local static.
    static UpdateLayeredWindowProc updateLayered = User32Function<UpdateLayeredWindowProc>("UpdateLayeredWindow");
    if (updateLayered == NULL)
        return;
    m_layered = layered;
    // The root is laid out again and the window fully repainted, because the whole surface is
    // drawn another way.
    if (m_root != NULL)
        m_root->RequestLayout();
    InvalidateWholeWindow();
}

void CPaintManagerUI::SetLayeredAlpha(BYTE opacity)
{
    // Only stores the opacity that UpdateLayered puts in its blend, then repaints; the window
    // styles are not touched.
    m_opacity = opacity;
    InvalidateWholeWindow();
}

void CPaintManagerUI::SetWindowAlpha(BYTE opacity)
{
    // The opacity is stored even with no window bound or the API missing.
    m_opacity = opacity;
    if (m_paintWindow == NULL)
        return;
    static SetLayeredWindowAttributesProc setAttributes =
        User32Function<SetLayeredWindowAttributesProc>("SetLayeredWindowAttributes");
    if (setAttributes == NULL)
        return;
    // WS_EX_LAYERED is added before the attributes are set. With only LWA_ALPHA passed, the colour
    // key argument of 0 is ignored.
    SetWindowLongW(m_paintWindow, GWL_EXSTYLE, GetWindowLongW(m_paintWindow, GWL_EXSTYLE) | WS_EX_LAYERED);
    setAttributes(m_paintWindow, 0, opacity, LWA_ALPHA);
}

// Pushes the source DC to the screen with per-pixel alpha, scaled by m_opacity. This is a separate
// static from SetLayered's, also looked up once. Returns false when the function is missing or the
// call fails.
bool CPaintManagerUI::UpdateLayered(HDC source, const SIZE& size)
{
    static UpdateLayeredWindowProc updateLayered = User32Function<UpdateLayeredWindowProc>("UpdateLayeredWindow");
    if (updateLayered == NULL)
        return false;
    RECT window;
    GetWindowRect(m_paintWindow, &window);
    // The window keeps its current screen position. A source origin of 0,0 maps the source's
    // top-left corner to the window's top-left corner.
    POINT topLeft = {window.left, window.top};
    SIZE clientSize = size;
    POINT origin = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, m_opacity, AC_SRC_ALPHA};
    return updateLayered(m_paintWindow, m_paintDC, &topLeft, &clientSize, source, &origin, 0, &blend, ULW_ALPHA) != 0;
}

void CPaintManagerUI::SetInitialSize(int cx, int cy)
{
    // The size is always recorded, but the window is only resized at once while no root is
    // attached. Position and z-order are kept.
    m_initSize = CUISize(cx, cy);
    if (m_root == NULL && m_paintWindow != NULL)
        SetWindowPos(m_paintWindow, NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CDPIScaler* CPaintManagerUI::GetDPIScaler()
{
    // Created lazily on first request; the destructor deletes it.
    if (m_dpiScaler == NULL)
        m_dpiScaler = new CDPIScaler();
    return m_dpiScaler;
}

int CPaintManagerUI::GetScale()
{
    return GetDPIScaler()->GetScale();
}

// Window sizes come from the skin in skin units and are scaled whenever they are read,
// so a DPI change needs no second copy.
CUISize CPaintManagerUI::ScaledSize(const SIZE& size) const
{
    // Being const, this cannot create the scaler. Until GetDPIScaler or ApplyDpi has run, sizes
    // come back unscaled.
    return m_dpiScaler != NULL ? CUISize(m_dpiScaler->Scale(size.cx), m_dpiScaler->Scale(size.cy)) : CUISize(size);
}

// Each edge on its own (these are widths, not a position); a negative edge such as the
// caption's "to the bottom" (-1) stays as it is.
CUIRect CPaintManagerUI::ScaledEdges(const RECT& edges) const
{
    const LONG values[4] = {edges.left, edges.top, edges.right, edges.bottom};
    LONG scaled[4];
    for (int i = 0; i < 4; ++i)
        scaled[i] = values[i] >= 0 && m_dpiScaler != NULL ? m_dpiScaler->Scale(values[i]) : values[i];
    return CUIRect(scaled[0], scaled[1], scaled[2], scaled[3]);
}

void CPaintManagerUI::SetMinTrackSize(int cx, int cy)
{
    // Stored in skin units; GetMinTrackSize scales on every read.
    m_minTrack = CUISize(cx, cy);
}

CUISize CPaintManagerUI::GetMinTrackSize() const
{
    return ScaledSize(m_minTrack);
}

void CPaintManagerUI::SetMaxTrackSize(int cx, int cy)
{
    m_maxTrack = CUISize(cx, cy);
}

CUISize CPaintManagerUI::GetMaxTrackSize() const
{
    return ScaledSize(m_maxTrack);
}

void CPaintManagerUI::SetSizeBox(const RECT& sizeBox)
{
    // Kept unscaled, like the caption, round corner and track sizes; GetSizeBox scales when read.
    m_sizeBox = sizeBox;
}

CUIRect CPaintManagerUI::GetSizeBox() const
{
    return ScaledEdges(m_sizeBox);
}

void CPaintManagerUI::SetRoundCorner(int cx, int cy)
{
    m_roundCorner = CUISize(cx, cy);
}

CUISize CPaintManagerUI::GetRoundCorner() const
{
    return ScaledSize(m_roundCorner);
}

void CPaintManagerUI::SetCaptionRect(const RECT& caption)
{
    m_caption = caption;
}

CUIRect CPaintManagerUI::GetCaptionRect() const
{
    return ScaledEdges(m_caption);
}

void CPaintManagerUI::ApplyDpi(int dpi, const RECT* suggested)
{
    CDPIScaler* scaler = GetDPIScaler();
    // The old scale is read before SetDPI so the window can be resized in proportion.
    const int oldScale = scaler->GetScale();
    scaler->SetDPI(dpi);
    const int newScale = scaler->GetScale();
    // Fonts are rebuilt for the new scale before any layout runs.
    RebuildFontsForScale();

    if (m_paintWindow != NULL) {
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // A suggested rectangle is used exactly as given.
        if (suggested != NULL) {
            SetWindowPos(m_paintWindow, NULL, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, flags);
        } else if (!IsZoomed(m_paintWindow) && oldScale > 0) {
            RECT window;
            GetWindowRect(m_paintWindow, &window);
            const int width = (window.right - window.left) * newScale / oldScale;
            const int height = (window.bottom - window.top) * newScale / oldScale;
            SetWindowPos(m_paintWindow, NULL, window.left, window.top, width, height, flags);
        }
    }
    if (m_root != NULL)
        m_root->RequestLayout();
    if (m_paintWindow != NULL)
        PostMessageW(m_paintWindow, WM_USER + 200, 0, 0);
}

}  // namespace SkinUI
