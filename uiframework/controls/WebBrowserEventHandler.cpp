// The answers a web browser control gives when its owner overrides nothing.
#include "WebBrowserEventHandler.h"

namespace SkinUI {

// Leaves `cancel` as the browser passed it, so every navigation goes ahead unless an owner
// overrides this.
void WebBrowserEventHandler::BeforeNavigate2(CWebBrowserUI*, IDispatch*, VARIANT*, VARIANT*, VARIANT*, VARIANT*,
                                             VARIANT*, VARIANT_BOOL*)
{
}

// Leaving `cancel` untouched keeps the browser's own handling of the failed navigation.
void WebBrowserEventHandler::NavigateError(CWebBrowserUI*, IDispatch*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*) {}

void WebBrowserEventHandler::NavigateComplete2(CWebBrowserUI*, IDispatch*, VARIANT*) {}

void WebBrowserEventHandler::ProgressChange(CWebBrowserUI*, LONG, LONG) {}

// A window a page opens by itself is a navigation nobody asked for: unless the owner
// decides otherwise, it is not opened.
void WebBrowserEventHandler::NewWindow3(CWebBrowserUI*, IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR)
{
    // Guards direct callers; the control's Invoke already refuses a null by-reference argument
    // before it gets here.
    if (cancel != NULL)
        *cancel = VARIANT_TRUE;
}

void WebBrowserEventHandler::CommandStateChange(CWebBrowserUI*, long, VARIANT_BOOL) {}

void WebBrowserEventHandler::TitleChange(CWebBrowserUI*, BSTR) {}

void WebBrowserEventHandler::DocumentComplete(CWebBrowserUI*, IDispatch*, VARIANT*) {}

// S_FALSE means the host showed no menu of its own, so the browser shows its usual context menu.
HRESULT WebBrowserEventHandler::ShowContextMenu(CWebBrowserUI*, DWORD, POINT*, IUnknown*, IDispatch*)
{
    return S_FALSE;
}

// The info comes back as it arrived, so the no-border flags the control adds before calling here
// stay set.
HRESULT WebBrowserEventHandler::GetHostInfo(CWebBrowserUI*, DOCHOSTUIINFO*)
{
    return S_OK;
}

// S_OK tells the browser the host has shown its own interface, so the browser shows no menus or
// toolbars of its own.
HRESULT WebBrowserEventHandler::ShowUI(CWebBrowserUI*, DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                       IOleInPlaceFrame*, IOleInPlaceUIWindow*)
{
    return S_OK;
}

HRESULT WebBrowserEventHandler::HideUI(CWebBrowserUI*)
{
    return S_OK;
}

HRESULT WebBrowserEventHandler::UpdateUI(CWebBrowserUI*)
{
    return S_OK;
}

HRESULT WebBrowserEventHandler::EnableModeless(CWebBrowserUI*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT WebBrowserEventHandler::OnDocWindowActivate(CWebBrowserUI*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT WebBrowserEventHandler::OnFrameWindowActivate(CWebBrowserUI*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT WebBrowserEventHandler::ResizeBorder(CWebBrowserUI*, LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return E_NOTIMPL;
}

// S_FALSE leaves the key to the browser's normal handling.
HRESULT WebBrowserEventHandler::TranslateAccelerator(CWebBrowserUI*, LPMSG, const GUID*, DWORD)
{
    return S_FALSE;
}

HRESULT WebBrowserEventHandler::GetOptionKeyPath(CWebBrowserUI*, LPOLESTR*, DWORD)
{
    return E_NOTIMPL;
}

// With S_FALSE and `replacement` still null, the browser keeps its own drop target.
HRESULT WebBrowserEventHandler::GetDropTarget(CWebBrowserUI*, IDropTarget*, IDropTarget**)
{
    return S_FALSE;
}

// No object comes back, so scripts get no external object from the host.
HRESULT WebBrowserEventHandler::GetExternal(CWebBrowserUI*, IDispatch**)
{
    return S_FALSE;
}

// `urlOut` stays null, so the browser keeps the URL it had.
HRESULT WebBrowserEventHandler::TranslateUrl(CWebBrowserUI*, DWORD, LPWSTR, LPWSTR*)
{
    return E_NOTIMPL;
}

HRESULT WebBrowserEventHandler::FilterDataObject(CWebBrowserUI*, IDataObject*, IDataObject**)
{
    return E_NOTIMPL;
}

HRESULT WebBrowserEventHandler::Download(CWebBrowserUI*, IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, LPCOLESTR,
                                         LPCOLESTR, UINT)
{
    // As the default, this means no download ever starts unless an owner overrides it.
    return S_OK;
}

}  // namespace SkinUI
