/*
 * Declares the in-place frame that GetWindowContext hands to an activating object. It keeps its
 * own reference count, starting at one for the caller, and ends only through Release because its
 * destructor is private. It stores the paint window handle taken at construction, so GetWindow
 * needs no owner, and holds a reference on the active object set last.
 */
#pragma once

// The in-place frame handed to an activating object: it answers with the paint window and
// keeps the object's active part.

#include <windows.h>
#include <ole2.h>

namespace SkinUI {

class CActiveXUI;

class CActiveXFrameWnd final : public IOleInPlaceFrame
{
public:
    explicit CActiveXFrameWnd(CActiveXUI* owner);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(GetWindow)(HWND* window) override;
    STDMETHOD(ContextSensitiveHelp)(BOOL enterMode) override;

    STDMETHOD(GetBorder)(LPRECT border) override;
    STDMETHOD(RequestBorderSpace)(LPCBORDERWIDTHS widths) override;
    STDMETHOD(SetBorderSpace)(LPCBORDERWIDTHS widths) override;
    STDMETHOD(SetActiveObject)(IOleInPlaceActiveObject* object, LPCOLESTR name) override;

    STDMETHOD(InsertMenus)(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    STDMETHOD(SetMenu)(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
    STDMETHOD(RemoveMenus)(HMENU shared) override;
    STDMETHOD(SetStatusText)(LPCOLESTR text) override;
    STDMETHOD(EnableModeless)(BOOL enable) override;
    STDMETHOD(TranslateAccelerator)(LPMSG message, WORD id) override;

private:
    ~CActiveXFrameWnd();

    LONG m_refCount;
    HWND m_paintWindow;
    IOleInPlaceActiveObject* m_activeObject;
};

}  // namespace SkinUI
