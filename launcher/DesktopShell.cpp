// Starting something through the desktop's shell: Explorer's desktop window exposes its
// shell dispatch object, whose ShellExecute runs in Explorer with the logged-on user's normal
// rights. This is how an elevated program opens a document without passing its token on.
#include "ShellOpen.h"

#include "ComRef.h"

#include <exdisp.h>
#include <shldisp.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

// A VARIANT holding a string, or empty for an empty text.
class VariantText
{
public:
    explicit VariantText(const std::wstring& text)
    {
        VariantInit(&m_value);
        if (!text.empty()) {
            m_value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            if (m_value.bstrVal != NULL)
                m_value.vt = VT_BSTR;
        }
    }
    ~VariantText() { VariantClear(&m_value); }
    VariantText(const VariantText&) = delete;
    VariantText& operator=(const VariantText&) = delete;

    VARIANT& Get() { return m_value; }

private:
    VARIANT m_value;
};

// The desktop folder view's shell dispatch object, or false.
bool FindDesktopShellDispatch(ComRef<IShellDispatch2>& shell)
{
    ComRef<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, NULL, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.OutVoid())))
        return false;
    VARIANT location;
    VariantInit(&location);
    VARIANT root;
    VariantInit(&root);
    long desktopWindow = 0;
    ComRef<IDispatch> desktop;
    // S_FALSE: no desktop window is registered.
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH, desktop.Out()) !=
            S_OK ||
        desktop.Get() == NULL)
        return false;
    ComRef<IServiceProvider> services;
    if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.OutVoid())))
        return false;
    ComRef<IShellBrowser> browser;
    if (FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid())))
        return false;
    ComRef<IShellView> view;
    if (FAILED(browser->QueryActiveShellView(view.Out())) || view.Get() == NULL)
        return false;
    ComRef<IDispatch> background;
    if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())) || background.Get() == NULL)
        return false;
    ComRef<IShellFolderViewDual> folderView;
    if (FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid())))
        return false;
    ComRef<IDispatch> application;
    if (FAILED(folderView->get_Application(application.Out())) || application.Get() == NULL)
        return false;
    return SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, shell.OutVoid())) && shell.Get() != NULL;
}

}  // namespace

bool OpenThroughDesktopShell(const ShellOpenRequest& request)
{
    ComRef<IShellDispatch2> shell;
    if (!FindDesktopShellDispatch(shell))
        return false;
    BSTR file = SysAllocStringLen(request.file.data(), static_cast<UINT>(request.file.size()));
    if (file == NULL)
        return false;
    VariantText parameters(request.parameters);
    VariantText folder{std::wstring()};
    VariantText verb(request.verb);
    VARIANT show;
    VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = request.show;
    const HRESULT result = shell->ShellExecute(file, parameters.Get(), folder.Get(), verb.Get(), show);
    SysFreeString(file);
    return SUCCEEDED(result);
}
