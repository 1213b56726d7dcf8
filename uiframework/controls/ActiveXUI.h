#pragma once

// A control that hosts a COM control (an OLE embedded object) inside a skinned window:
// creation by class id, programmatic id or a module's own class factory, in-place
// activation windowless (drawn into the window's paint, fed through the message filter) or
// windowed (in a child window), and release. The web browser and the Flash host build on it.

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include "ControlUI.h"
#include "NotifyMessage.h"
#include "UIString.h"

namespace SkinUI {

class CActiveXCtrl;

class CActiveXUI : public CControlUI, public IMessageFilterUI
{
    friend class CActiveXCtrl;
    friend class CActiveXWnd;

public:
    CActiveXUI();
    ~CActiveXUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    // The window's filters follow the control from manager to manager; an object asked for
    // before the control had a window is made when it gets one.
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void Move(SIZE offset, bool needInvalidate = true) override;
    void SetVisible(bool visible = true) override;
    void SetInternalVisible(bool visible = true) override;
    void PaintControl(HDC dc, const RECT& dirty) override;

    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    virtual bool IsDelayCreate() const;
    virtual void SetDelayCreate(bool delayCreate = true);
    virtual bool GetStoredFlag() const;
    virtual void SetStoredFlag(bool keepObject = true);
    virtual void ReleaseControl();
    virtual bool InstantiateComControl();

    bool CreateControl(const CLSID& classId);
    // A class id string in braces, or a programmatic id.
    bool CreateControl(const wchar_t* classText);
    HRESULT QueryControl(REFIID iid, void** object);

    const CUIString& GetModuleName() const { return m_moduleName; }
    void SetModuleName(const wchar_t* name);

    // The window the object draws in (null while there is none).
    HWND GetHostWindow() const { return m_hostWindow; }
    const CLSID& GetClassId() const { return m_classId; }
    bool IsCreated() const { return m_created; }

protected:
    // True while the object has the keyboard: a windowed object when the focused window is
    // its host window or lies inside it; a windowless one, which shares the paint window
    // with every other control and their native windows, only while its control has the
    // framework's focus and the paint window itself has the keyboard.
    bool IsFocusInHostWindow() const;
    // The accelerator part of a derived host, offered to the window's manager while its
    // object lives (null withdraws it). It is registered once, with the manager the
    // control is in, and leaves with the control.
    void OfferAccelerators(ITranslateAccelerator* part);
    // Brings the registrations with the managers in line with the control's state: the
    // message filter while a windowless object is active in place, the accelerator part
    // while offered, each with the current manager only.
    void SyncManagerFilters();
    // A key message offered to the object's active part while the focus is inside the host
    // window: its answer; S_FALSE for other messages or focus elsewhere, E_NOTIMPL without
    // the object.
    LRESULT TranslateAcceleratorIn(IUnknown* object, MSG* message) const;
    // The sink joined to / parted from the source's connection point for the events.
    static HRESULT ConnectEventSink(IUnknown* source, REFIID events, IDispatch* sink, DWORD& cookie);
    static void DisconnectEventSink(IUnknown* source, REFIID events, DWORD& cookie);
    // The object's extent and rectangles for the current control rectangle.
    void PlaceObject(bool alwaysSetRects);
    void ShowChildWindow(bool show);

    CLSID m_classId;
    CUIString m_moduleName;
    bool m_created;
    bool m_delayCreate;
    bool m_keepObject;
    IOleObject* m_object;
    CActiveXCtrl* m_site;
    HWND m_hostWindow;

private:
    // True when creation was asked for at once and has not happened yet.
    bool IsCreationPending() const;

    ITranslateAccelerator* m_acceleratorPart;
    // The managers that hold this control now (null: none). Removal may take the control's
    // manager away before it is deleted, so it leaves the ones it joined.
    CPaintManagerUI* m_filterManager;
    CPaintManagerUI* m_acceleratorManager;
};

}  // namespace SkinUI
