#pragma once

// The system web browser control hosted in a skinned window: the browser's document host,
// service provider (downloads), command target (script errors) and event sink, with
// keyboard accelerators routed into the browser while the focus is inside it. Everything the
// browser reports or asks goes to the owner's WebBrowserEventHandler.

#include <windows.h>
#include <exdisp.h>
#include <mshtmhst.h>

#include "ActiveXUI.h"
#include "NotifyMessage.h"
#include "UIString.h"
#include "WebBrowserEventHandler.h"

namespace SkinUI {

class WebBrowserDownloadManager;

class CWebBrowserUI : public CActiveXUI,
                      public IDocHostUIHandler,
                      public IServiceProvider,
                      public IOleCommandTarget,
                      public IDispatch,
                      public ITranslateAccelerator
{
public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void ReleaseControl() override;
    bool InstantiateComControl() override;

    virtual HRESULT Download(IMoniker* moniker, IBindCtx* context, DWORD bindVerb, LONG bindFlags, BINDINFO* bindInfo,
                             LPCOLESTR headers, LPCOLESTR redirect, UINT codePage);

    void Navigate2(const wchar_t* url);
    const CUIString& GetHomePage() const { return m_homePage; }
    void SetHomePage(const wchar_t* url);
    bool IsAutoNavigation() const { return m_autoNavigate; }
    void SetAutoNavigation(bool autoNavigate = true);
    // Not owned; null puts the default answers back.
    void SetWebBrowserEventHandler(WebBrowserEventHandler* handler) { m_handler = handler; }
    IWebBrowser2* GetWebBrowser2() const { return m_webBrowser; }

    // IUnknown (every COM part)
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // IDocHostUIHandler
    STDMETHOD(ShowContextMenu)(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;
    STDMETHOD(GetHostInfo)(DOCHOSTUIINFO* info) override;
    STDMETHOD(ShowUI)
    (DWORD id, IOleInPlaceActiveObject* activeObject, IOleCommandTarget* commandTarget, IOleInPlaceFrame* frame,
     IOleInPlaceUIWindow* document) override;
    STDMETHOD(HideUI)() override;
    STDMETHOD(UpdateUI)() override;
    STDMETHOD(EnableModeless)(BOOL enable) override;
    STDMETHOD(OnDocWindowActivate)(BOOL activate) override;
    STDMETHOD(OnFrameWindowActivate)(BOOL activate) override;
    STDMETHOD(ResizeBorder)(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    STDMETHOD(TranslateAccelerator)(LPMSG message, const GUID* group, DWORD command) override;
    STDMETHOD(GetOptionKeyPath)(LPOLESTR* key, DWORD reserved) override;
    STDMETHOD(GetDropTarget)(IDropTarget* dropTarget, IDropTarget** replacement) override;
    STDMETHOD(GetExternal)(IDispatch** dispatch) override;
    STDMETHOD(TranslateUrl)(DWORD translate, LPWSTR urlIn, LPWSTR* urlOut) override;
    STDMETHOD(FilterDataObject)(IDataObject* object, IDataObject** replacement) override;

    // IServiceProvider
    STDMETHOD(QueryService)(REFGUID service, REFIID iid, void** object) override;

    // IOleCommandTarget
    STDMETHOD(QueryStatus)(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT* text) override;
    STDMETHOD(Exec)(const GUID* group, DWORD command, DWORD options, VARIANT* in, VARIANT* out) override;

    // IDispatch (the browser's event sink)
    STDMETHOD(GetTypeInfoCount)(UINT* count) override;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHOD(Invoke)
    (DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
     UINT* argumentError) override;

    // ITranslateAccelerator
    LRESULT TranslateAccelerator(MSG* message) override;

private:
    WebBrowserEventHandler& Handler();
    HRESULT OnScriptError(VARIANT* in, VARIANT* out);
    // Gives the browser's current document this control as its document host.
    void KeepDocumentHost();

    IWebBrowser2* m_webBrowser;
    DWORD m_eventCookie;
    LONG m_refCount;
    CUIString m_homePage;
    bool m_autoNavigate;
    WebBrowserEventHandler* m_handler;
    WebBrowserDownloadManager* m_downloadManager;
};

}  // namespace SkinUI
