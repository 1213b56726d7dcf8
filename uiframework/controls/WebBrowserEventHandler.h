#pragma once

// What the owner of a web browser control hears and answers: every browser event and every
// document-host question, each with the control first. The bodies here are the answers the
// browser gets when the owner overrides nothing.

#include <windows.h>
#include <ole2.h>
#include <docobj.h>
#include <mshtmhst.h>
#include <urlmon.h>

namespace SkinUI {

class CWebBrowserUI;

class WebBrowserEventHandler
{
public:
    virtual ~WebBrowserEventHandler() {}

    virtual void BeforeNavigate2(CWebBrowserUI* browser, IDispatch* dispatch, VARIANT* url, VARIANT* flags,
                                 VARIANT* targetFrame, VARIANT* postData, VARIANT* headers, VARIANT_BOOL* cancel);
    virtual void NavigateError(CWebBrowserUI* browser, IDispatch* dispatch, VARIANT* url, VARIANT* frame,
                               VARIANT* statusCode, VARIANT_BOOL* cancel);
    virtual void NavigateComplete2(CWebBrowserUI* browser, IDispatch* dispatch, VARIANT* url);
    // Kept for owners that follow the progress themselves; the control does not call it.
    virtual void ProgressChange(CWebBrowserUI* browser, LONG progress, LONG progressMax);
    // Cancels the new window; an owner that lets pages open windows overrides it.
    virtual void NewWindow3(CWebBrowserUI* browser, IDispatch** newDispatch, VARIANT_BOOL* cancel, DWORD flags,
                            BSTR urlContext, BSTR url);
    virtual void CommandStateChange(CWebBrowserUI* browser, long command, VARIANT_BOOL enable);
    virtual void TitleChange(CWebBrowserUI* browser, BSTR title);
    virtual void DocumentComplete(CWebBrowserUI* browser, IDispatch* dispatch, VARIANT* url);

    virtual HRESULT ShowContextMenu(CWebBrowserUI* browser, DWORD id, POINT* point, IUnknown* commandTarget,
                                    IDispatch* object);
    virtual HRESULT GetHostInfo(CWebBrowserUI* browser, DOCHOSTUIINFO* info);
    virtual HRESULT ShowUI(CWebBrowserUI* browser, DWORD id, IOleInPlaceActiveObject* activeObject,
                           IOleCommandTarget* commandTarget, IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document);
    virtual HRESULT HideUI(CWebBrowserUI* browser);
    virtual HRESULT UpdateUI(CWebBrowserUI* browser);
    virtual HRESULT EnableModeless(CWebBrowserUI* browser, BOOL enable);
    virtual HRESULT OnDocWindowActivate(CWebBrowserUI* browser, BOOL activate);
    virtual HRESULT OnFrameWindowActivate(CWebBrowserUI* browser, BOOL activate);
    virtual HRESULT ResizeBorder(CWebBrowserUI* browser, LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow);
    virtual HRESULT TranslateAccelerator(CWebBrowserUI* browser, LPMSG message, const GUID* group, DWORD command);
    virtual HRESULT GetOptionKeyPath(CWebBrowserUI* browser, LPOLESTR* key, DWORD reserved);
    // The out pointers below are null on entry; an answer without an object leaves them so.
    virtual HRESULT GetDropTarget(CWebBrowserUI* browser, IDropTarget* dropTarget, IDropTarget** replacement);
    virtual HRESULT GetExternal(CWebBrowserUI* browser, IDispatch** dispatch);
    virtual HRESULT TranslateUrl(CWebBrowserUI* browser, DWORD translate, LPWSTR urlIn, LPWSTR* urlOut);
    virtual HRESULT FilterDataObject(CWebBrowserUI* browser, IDataObject* object, IDataObject** replacement);
    // S_OK tells the browser the download is taken care of, so it starts none itself.
    virtual HRESULT Download(CWebBrowserUI* browser, IMoniker* moniker, IBindCtx* context, DWORD bindVerb,
                             LONG bindFlags, BINDINFO* bindInfo, LPCOLESTR headers, LPCOLESTR redirect, UINT codePage);
};

}  // namespace SkinUI
