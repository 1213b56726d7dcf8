// WM_PAINT: one layout pass for every relayout request since the last paint, then the
// tree painted into the off-screen DIB (only the update rectangle) and copied out, or
// pushed whole with UpdateLayeredWindow for layered windows. Also WM_PRINTCLIENT.

#include "PaintManagerUI.h"

#include "ContainerUI.h"
#include "ControlUI.h"
#include "ControlWatch.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Rows of a bottom-up DIB: row y of the picture is row (height - 1 - y) in memory.
DWORD* DibRow(BYTE* bits, int width, int height, int y)
{
    return reinterpret_cast<DWORD*>(bits) + static_cast<size_t>(height - 1 - y) * width;
}

}  // namespace

void CPaintManagerUI::LayoutIfNeeded(bool* resized)
{
    if (!m_updateNeeded)
        return;
    m_updateNeeded = false;
    RECT client;
    GetClientRect(m_paintWindow, &client);
    if (IsRectEmpty(&client) || IsIconic(m_paintWindow))
        return;

    if (m_root->IsUpdateNeeded()) {
        DropOffscreen();
        m_root->SetPos(client, true);
        *resized = true;
    } else {
        m_foundControls.Empty();
        m_root->FindControl(CollectUpdateNeeded, this, kFindVisible | kFindUpdateTest | kFindMeFirst);
        // Placing one control may change the list (a layout that searches again).
        const CUIPtrArray found(m_foundControls);
        for (int i = 0; i < found.GetSize(); ++i) {
            CControlUI* control = static_cast<CControlUI*>(found[i]);
            CControlUI* parent = control->GetParent();
            CContainerUI* container =
                parent != NULL ? static_cast<CContainerUI*>(parent->GetInterface(L"Container")) : NULL;
            // A float control is placed by its container's float rule, which yields the
            // client coordinates SetPos takes. No layout of its container repaints it, so
            // its old and new places are repainted here.
            if (control->IsFloat() && container != NULL)
                container->PlaceFloatChild(container->GetChildIndex(control), true);
            else
                control->SetPos(control->GetPos(), true);
        }
    }

    if (m_firstLayout) {
        m_firstLayout = false;
        RaiseNotify(m_root, L"windowinit", 0, 0, false);
        UpdateShadow();
    }
}

void CPaintManagerUI::HandlePaint()
{
    RECT paint;
    if (!GetUpdateRect(m_paintWindow, &paint, FALSE) || IsRectEmpty(&paint))
        return;
    if (m_root == NULL) {
        PAINTSTRUCT ps;
        BeginPaint(m_paintWindow, &ps);
        EndPaint(m_paintWindow, &ps);
        return;
    }
    PaintTree(paint, true);
}

// A hidden window gets no WM_PAINT, and invalidating it may not even be kept, while a
// layered window shows the last picture UpdateLayeredWindow gave it. So a layered window
// about to be shown is painted now when anything changed since its last picture (or it
// never had one): it comes up showing its current state, never an old one.
void CPaintManagerUI::PaintLayeredBeforeShow()
{
    if (!m_layered || m_root == NULL || m_painting || IsWindowVisible(m_paintWindow))
        return;
    RECT client;
    GetClientRect(m_paintWindow, &client);
    if (IsRectEmpty(&client))
        return;
    RECT paint = {0, 0, 0, 0};
    GetUpdateRect(m_paintWindow, &paint, FALSE);
    if (m_offscreenBitmap == NULL)
        paint = client;
    if (IsRectEmpty(&paint) && IsRectEmpty(&m_layeredDirty) && !m_updateNeeded)
        return;
    PaintTree(paint, false);
}

void CPaintManagerUI::PaintTree(RECT paint, bool inPaintMessage)
{
    RECT client;
    GetClientRect(m_paintWindow, &client);
    m_painting = true;
    bool resized = false;
    LayoutIfNeeded(&resized);
    if (m_focusNeeded) {
        // The focus listeners may close the window, and this manager goes with it.
        const CControlWatch watch(this);
        StepTabFocus(true);
        if (watch.ManagerGone())
            return;
    }
    // Placing controls and moving the focus repaint what they changed, which can lie
    // outside the update rectangle read before them (a control placed anew): painted now,
    // or BeginPaint would validate it unpainted.
    RECT placed;
    if (GetUpdateRect(m_paintWindow, &placed, FALSE) && !IsRectEmpty(&placed))
        UnionRect(&paint, &paint, &placed);

    if (m_layered) {
        const LONG exStyle = GetWindowLongW(m_paintWindow, GWL_EXSTYLE);
        if (!(exStyle & WS_EX_LAYERED))
            SetWindowLongW(m_paintWindow, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        m_offscreenPaint = true;
        // UpdateLayeredWindow pushes the whole bitmap, so everything dirty since the last
        // push must be repainted now, not only what the system thinks is invalid.
        if (!IsRectEmpty(&m_layeredDirty))
            UnionRect(&paint, &paint, &m_layeredDirty);
        if (paint.right > client.right)
            paint.right = client.right;
        if (paint.bottom > client.bottom)
            paint.bottom = client.bottom;
        SetRectEmpty(&m_layeredDirty);
    }

    if (m_offscreenPaint && m_offscreenBitmap == NULL) {
        if (m_offscreenDC == NULL)
            m_offscreenDC = CreateCompatibleDC(m_paintDC);
        m_offscreenBitmap =
            CUIRender::CreateDib32(m_paintDC, client.right - client.left, client.bottom - client.top, &m_offscreenBits);
    }

    PAINTSTRUCT ps;
    if (inPaintMessage)
        BeginPaint(m_paintWindow, &ps);
    if (m_offscreenPaint && m_offscreenBitmap != NULL && m_offscreenDC != NULL) {
        PaintIntoOffscreen(paint);
    } else {
        const int saved = SaveDC(m_paintDC);
        m_root->PaintControl(m_paintDC, paint);
        const CUIPtrArray overlays(m_postPaintControls);
        for (int i = 0; i < overlays.GetSize(); ++i)
            static_cast<CControlUI*>(overlays[i])->PaintOverlay(m_paintDC, paint);
        RestoreDC(m_paintDC, saved);
    }
    if (inPaintMessage)
        EndPaint(m_paintWindow, &ps);
    else
        ValidateRect(m_paintWindow, NULL);

    if (m_updateNeeded)
        InvalidateWholeWindow();
    m_painting = false;
    if (resized)
        RaiseNotify(m_root, L"windowsize", 0, 0, true);
}

void CPaintManagerUI::PaintIntoOffscreen(const RECT& paint)
{
    HGDIOBJ oldBitmap = SelectObject(m_offscreenDC, m_offscreenBitmap);
    const int saved = SaveDC(m_offscreenDC);
    BITMAP info = {};
    GetObjectW(m_offscreenBitmap, sizeof(info), &info);
    const int width = info.bmWidth;
    const int height = info.bmHeight;
    CUIRect area = paint;
    if (area.right > width)
        area.right = width;
    if (area.bottom > height)
        area.bottom = height;

    if (m_layered && m_offscreenBits != NULL) {
        for (int y = area.top; y < area.bottom; ++y) {
            DWORD* row = DibRow(m_offscreenBits, width, height, y);
            ZeroMemory(row + area.left, (area.right - area.left) * sizeof(DWORD));
        }
    }

    m_root->PaintControl(m_offscreenDC, paint);
    PaintCaret(m_offscreenDC, paint);
    const CUIPtrArray overlays(m_postPaintControls);
    for (int i = 0; i < overlays.GetSize(); ++i)
        static_cast<CControlUI*>(overlays[i])->PaintOverlay(m_offscreenDC, paint);

    if (m_layered) {
        GdiFlush();
        MakeLayeredAlphaOpaque(area);
        PrintNativeWindows(area);
    }
    RestoreDC(m_offscreenDC, saved);

    if (m_layered) {
        UpdateLayered(m_offscreenDC, CUISize(width, height));
    } else {
        BitBlt(m_paintDC, paint.left, paint.top, paint.right - paint.left, paint.bottom - paint.top, m_offscreenDC,
               paint.left, paint.top, SRCCOPY);
    }
    SelectObject(m_offscreenDC, oldBitmap);

    if (m_showDirty)
        CUIRender::StrokeRectGdiplus(m_paintDC, paint, 1, 0xFFFF0000);
}

// GDI draws text and lines with alpha 0: a pixel with colour but no alpha is opaque.
void CPaintManagerUI::MakeLayeredAlphaOpaque(const RECT& area)
{
    if (m_offscreenBits == NULL)
        return;
    BITMAP info = {};
    GetObjectW(m_offscreenBitmap, sizeof(info), &info);
    for (int y = area.top; y < area.bottom; ++y) {
        DWORD* row = DibRow(m_offscreenBits, info.bmWidth, info.bmHeight, y);
        for (int x = area.left; x < area.right; ++x) {
            if ((row[x] & 0xFF000000) == 0 && (row[x] & 0x00FFFFFF) != 0)
                row[x] |= 0xFF000000;
        }
    }
}

// Native children of a layered window are not drawn by the system: print each into a
// bitmap and copy it in. The bitmap is first filled with the child's own background (as
// its owner would paint it), and every pixel of the child then counts as opaque, so black
// text and a black caret are not taken for holes.
void CPaintManagerUI::PrintNativeWindows(const RECT& area)
{
    const CUIPtrArray windows(m_nativeWindows);
    for (int i = 0; i < windows.GetSize(); ++i) {
        HWND child = static_cast<HWND>(windows[i]);
        if (!IsWindow(child)) {
            const int index = m_nativeWindows.Find(child);
            if (index >= 0)
                m_nativeWindows.Remove(index);
            continue;
        }
        if (!IsWindowVisible(child))
            continue;
        RECT childRect;
        GetWindowRect(child, &childRect);
        MapWindowPoints(HWND_DESKTOP, m_paintWindow, reinterpret_cast<POINT*>(&childRect), 2);
        RECT visible;
        if (!IntersectRect(&visible, &childRect, &area))
            continue;
        const int width = childRect.right - childRect.left;
        const int height = childRect.bottom - childRect.top;
        BYTE* bits = NULL;
        HBITMAP bitmap = CUIRender::CreateDib32(m_paintDC, width, height, &bits);
        if (bitmap == NULL)
            continue;
        HDC dc = CreateCompatibleDC(m_paintDC);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT local = {0, 0, width, height};
        // Read-only and disabled edits are coloured as statics, as the system does.
        const bool asStatic = !IsWindowEnabled(child) || (GetWindowLongW(child, GWL_STYLE) & ES_READONLY) != 0;
        HBRUSH brush =
            reinterpret_cast<HBRUSH>(SendMessageW(GetParent(child), asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                  reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child)));
        if (brush == NULL || GetObjectType(brush) != OBJ_BRUSH)
            brush = GetSysColorBrush(COLOR_WINDOW);
        FillRect(dc, &local, brush);
        SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                     PRF_CHECKVISIBLE | PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
        GdiFlush();
        DWORD* pixels = reinterpret_cast<DWORD*>(bits);
        for (int p = 0; p < width * height; ++p)
            pixels[p] |= 0xFF000000;
        BitBlt(m_offscreenDC, childRect.left, childRect.top, width, height, dc, 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

void CPaintManagerUI::PaintCaret(HDC dc, const RECT& paint)
{
    if (m_caretOwner != NULL && (!m_caretOwner->IsFocused() || ::GetFocus() != m_paintWindow)) {
        KillTimer(m_paintWindow, kCaretTimerId);
        if (m_caretShown)
            InvalidateArea(m_caretRect);
        m_caretShown = false;
        // Switched off for real, so that SetCaretShown(true) starts the blink again.
        m_caretEnabled = false;
        return;
    }
    if (!m_caretShown || !m_caretEnabled || m_caretOwner == NULL)
        return;
    RECT visible;
    if (!IntersectRect(&visible, &m_caretRect, &paint))
        return;
    CUIRender::FillRectArgb(dc, visible, m_caretColor != 0 ? m_caretColor : m_resources.defaultTextColor);
}

void CPaintManagerUI::HandlePrintClient(HDC dc, LPARAM flags)
{
    if (m_root == NULL)
        return;
    RECT client;
    GetClientRect(m_paintWindow, &client);
    const int saved = SaveDC(dc);
    m_root->PaintControl(dc, client);
    RestoreDC(dc, saved);
    if (!(flags & PRF_CHILDREN))
        return;
    for (HWND child = GetWindow(m_paintWindow, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT childRect;
        GetWindowRect(child, &childRect);
        MapWindowPoints(HWND_DESKTOP, m_paintWindow, reinterpret_cast<POINT*>(&childRect), 2);
        POINT oldOrigin;
        SetWindowOrgEx(dc, -childRect.left, -childRect.top, &oldOrigin);
        SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
        SetWindowOrgEx(dc, oldOrigin.x, oldOrigin.y, NULL);
    }
}

}  // namespace SkinUI
