// The update offer shown after the check.
#include "UpdateOffer.h"

#include "TextUtil.h"

namespace {

// Shows the question in a message box with no owner window; with MB_OKCANCEL the box returns IDOK
// or IDCANCEL, and closing it counts as IDCANCEL.
int AskUserReal(const std::wstring& text, const std::wstring& caption)
{
    return MessageBoxW(NULL, text.c_str(), caption.c_str(), MB_OKCANCEL);
}

}  // namespace

UpdateOfferCalls RealUpdateOfferCalls()
{
    UpdateOfferCalls calls;
    calls.askUser = AskUserReal;
    return calls;
}

UpdateOfferCalls& CurrentUpdateOfferCalls()
{
    // Built once, on the first call; callers get a reference, so an entry a test replaces is what
    // every later default-argument call to OfferUpdate uses.
    static UpdateOfferCalls calls = RealUpdateOfferCalls();
    return calls;
}

std::wstring UpdateOfferText(const std::string& version)
{
    return L"当前版本:" + Utf8ToWide(kProgramVersion) + L"\n最新版本:" + Utf8ToWide(version) +
           L"\n------------------------------\n点击确定进行更新";
}

bool OfferUpdate(HWND mainWindow, const UpdateInfo& info, const std::wstring& productPage,
                 const UpdateOfferCalls& calls, const ShellOpenCalls& shell)
{
    // A stored version that is not newer, such as one equal to "1.0.0", makes no offer and leaves
    // the window open.
    if (!info.OffersUpdate())
        return false;
    // Any answer but IDOK skips the page, yet the window is still closed below.
    if (calls.askUser(UpdateOfferText(info.GetVersion()), L"检查更新") == IDOK)
        OpenWebPage(productPage, shell);
    if (mainWindow != NULL && IsWindow(mainWindow))
        PostMessageW(mainWindow, WM_CLOSE, 1, 0);
    return true;
}
