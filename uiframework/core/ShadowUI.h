// The soft drop shadow of a skinned top-level window: a separate layered, click-through
// window that follows the frame by taking over the frame's window procedure. The picture
// is a nine-grid image from the skin, or made from the frame's window region.
#pragma once

#include <windows.h>

#include "UIString.h"

namespace SkinUI {

class CPaintManagerUI;

class CShadowUI
{
public:
    enum {
        kMaxSize = 35,
        kMaxSharpness = 35,
        kMaxOffset = 35,
        kMaxDarkness = 255
    };
    enum StateFlags : BYTE {
        kStateEnabled = 0x01,
        kStateShadowShown = 0x02,
        kStateFrameShown = 0x04,
    };

    // What the finished picture goes through; tests put a reader of the bitmap in its place.
    typedef BOOL(WINAPI* LayeredUpdateFunction)(HWND window, HDC screen, POINT* position, SIZE* size, HDC source,
                                                POINT* sourcePosition, COLORREF key, BLENDFUNCTION* blend, DWORD flags);
    static LayeredUpdateFunction SetLayeredUpdateFunction(LayeredUpdateFunction function);

    static const wchar_t* GetWindowClassName() { return L"VanelShadowWnd"; }
    // Registers the shadow window class; false when it already is.
    static bool Initialize(HINSTANCE instance);

    CShadowUI();
    virtual ~CShadowUI();

    bool SetSize(int size);
    bool SetSharpness(int sharpness);
    bool SetDarkness(int darkness);
    bool SetPosition(int x, int y);
    bool SetColor(DWORD color);
    bool SetImage(const wchar_t* image);
    bool SetShadowCorner(int left, int top, int right, int bottom);
    bool SetShowShadow(bool show);
    bool IsShowShadow() const { return m_showShadow; }
    bool CopyShadow(CShadowUI* target) const;

    int GetSize() const { return m_size; }
    int GetSharpness() const { return m_sharpness; }
    int GetDarkness() const { return m_darkness; }
    POINT GetPosition() const;
    DWORD GetColor() const { return m_color; }
    const CUIString& GetImage() const { return m_image; }
    bool IsImageMode() const { return m_imageMode; }
    RECT GetShadowCorner() const { return m_corner; }
    HWND GetShadowWindow() const { return m_shadowWindow; }
    BYTE GetState() const { return m_state; }

    // Makes the shadow window for the manager's window and starts following it. Refused
    // (false) when the shadow is off, already made, or the window is gone or already has
    // a shadow.
    bool Create(CPaintManagerUI* manager);
    // Builds the picture anew for the frame and moves the shadow window to it.
    void Update(HWND frame);

    // The generated picture: premultiplied ARGB pixels, bottom-up rows of `width` (the
    // frame's width plus twice the size), for a frame of the given window rectangle.
    void MakeShadow(DWORD* pixels, int width, int height, HWND frame, const RECT& frameRect) const;
    static DWORD PreMultiply(DWORD color, BYTE alpha);

private:
    CShadowUI(const CShadowUI&);
    CShadowUI& operator=(const CShadowUI&);

    static LRESULT CALLBACK FrameWindowProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
    // Rebuilds at once when the shadow is there and shown (after a setter).
    void Refresh();
    void ShowShadowWindow(bool show);
    void PlaceBehindFrame(HWND frame, UINT flags);
    POINT ShadowOrigin(const RECT& frameRect) const;
    void DrawImagePicture(HDC dc, int width, int height);
    void Detach();

    CPaintManagerUI* m_manager;
    HWND m_shadowWindow;
    BYTE m_state;
    bool m_imageMode;
    bool m_showShadow;
    BYTE m_darkness;
    BYTE m_sharpness;
    signed char m_size;
    signed char m_offsetX;
    signed char m_offsetY;
    LPARAM m_lastFrameSize;
    bool m_updatePending;
    DWORD m_color;
    CUIString m_image;
    RECT m_corner;
    // The frame and the procedure it had before the shadow took it over.
    HWND m_frame;
    WNDPROC m_keptProc;
};

}  // namespace SkinUI
