/*
 * Drives OfferUpdate through FakeUser, which answers the question and takes open requests while
 * recording both. The tests check when the user is asked, which page is opened and when the window
 * is told to close. OfferUpdate reads the version held in an UpdateInfo, built here with
 * ParseReply, asks through UpdateOfferCalls::askUser and opens through ShellOpenCalls. FakeUser's
 * state is all static, so Reset must run at the start of each case. Later cases test ParseReply's
 * strict reading on its own, and LauncherSettings reading the update host and product page from a
 * registry key.
 */
#include <doctest/doctest.h>

#include "LauncherSettings.h"
#include "UpdateOffer.h"

#include <string>
#include <vector>

namespace {

// A stand-in for the question and the shell: records, shows and opens nothing.
struct FakeUser
{
    // The fixed reply Ask returns, such as IDOK or IDCANCEL.
    static int answer;
    // The number of Ask calls; each case expects 0 or 1.
    static int asked;
    static std::wstring text;
    static std::wstring caption;
    static HWND destroyWhileAsking;
    // Every request that either open path received, in call order.
    static std::vector<ShellOpenRequest> opened;

    static void Reset(int reply)
    {
        answer = reply;
        asked = 0;
        text.clear();
        caption.clear();
        destroyWhileAsking = NULL;
        opened.clear();
    }
    static int Ask(const std::wstring& question, const std::wstring& title)
    {
        ++asked;
        text = question;
        caption = title;
        // The user quits from the tray while the question is up.
        if (destroyWhileAsking != NULL)
            DestroyWindow(destroyWhileAsking);
        return answer;
    }
    static bool Open(const ShellOpenRequest& request)
    {
        opened.push_back(request);
        return true;
    }
    static bool No() { return false; }
    static std::wstring Windows() { return L"C:\\Windows"; }
    // Only askUser is set; the other UpdateOfferCalls members keep their defaults.
    static UpdateOfferCalls Calls()
    {
        UpdateOfferCalls calls;
        calls.askUser = Ask;
        return calls;
    }
    // Reports a process that is neither elevated nor WOW64, and sends both open paths to Open;
    // windowsFolder gives a fixed folder.
    static ShellOpenCalls Shell()
    {
        ShellOpenCalls calls;
        calls.isProcessElevated = No;
        calls.isWow64Process = No;
        calls.openThroughDesktopShell = Open;
        calls.openInThisProcess = Open;
        calls.windowsFolder = Windows;
        return calls;
    }
};

// The static members need these definitions; as statics they start zeroed, empty and NULL.
int FakeUser::answer, FakeUser::asked;
std::wstring FakeUser::text, FakeUser::caption;
HWND FakeUser::destroyWhileAsking;
std::vector<ShellOpenRequest> FakeUser::opened;

UpdateInfo InfoWithVersion(const std::string& version)
{
    UpdateInfo info;
    // The reply's url is a download address, which the offer must never open.
    info.ParseReply("{\"version\": \"" + version + "\", \"url\": \"http://u.invalid/download.exe\"}");
    return info;
}

HWND MakeWindow()
{
    return CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
}

// Removes one WM_CLOSE posted to the window and hands back its wParam; false when none is waiting.
bool TakeClose(HWND window, WPARAM* code)
{
    MSG message = {};
    if (!PeekMessageW(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        return false;
    *code = message.wParam;
    return true;
}

}  // namespace

TEST_CASE("a newer version: the question, the product page on consent, and the launcher closes either way")
{
    // Either answer must close the window; only IDOK opens a page.
    for (int answer : {IDOK, IDCANCEL}) {
        CAPTURE(answer);
        FakeUser::Reset(answer);
        HWND window = MakeWindow();
        REQUIRE(window != NULL);
        CHECK(OfferUpdate(window, InfoWithVersion("1.0.1"), L"http://www.lumoro.invalid/", FakeUser::Calls(),
                          FakeUser::Shell()));
        CHECK(FakeUser::asked == 1);
        CHECK(FakeUser::caption == L"\u68c0\u67e5\u66f4\u65b0");
        // The caption is an exact wide string, and the text must equal what UpdateOfferText builds
        // from the offered version.
        CHECK(FakeUser::text == UpdateOfferText("1.0.1"));
        if (answer == IDOK) {
            REQUIRE(FakeUser::opened.size() == 1);
            // The product page, never the reply's download.
            CHECK(FakeUser::opened[0].file == L"http://www.lumoro.invalid/");
            CHECK(FakeUser::opened[0].verb == L"open");
        } else {
            CHECK(FakeUser::opened.empty());
        }
        WPARAM code = 0;
        CHECK(TakeClose(window, &code));
        // The posted close carries wParam 1.
        CHECK(code == 1);
        DestroyWindow(window);
    }
}

TEST_CASE("no newer version: no question, no page, the launcher stays")
{
    // Same, older and empty versions offer nothing: OfferUpdate returns false without asking,
    // opening or posting a close.
    for (const char* version : {"1.0.0", "0.9.9", ""}) {
        CAPTURE(version);
        FakeUser::Reset(IDOK);
        HWND window = MakeWindow();
        CHECK_FALSE(OfferUpdate(window, InfoWithVersion(version), L"http://www.lumoro.invalid/", FakeUser::Calls(),
                                FakeUser::Shell()));
        CHECK(FakeUser::asked == 0);
        CHECK(FakeUser::opened.empty());
        WPARAM code = 0;
        CHECK_FALSE(TakeClose(window, &code));
        DestroyWindow(window);
    }
}

TEST_CASE("a window closed while the question is up is not told to close again")
{
    FakeUser::Reset(IDCANCEL);
    HWND window = MakeWindow();
    FakeUser::destroyWhileAsking = window;
    // OfferUpdate still returns true, but once the window is gone no WM_CLOSE is queued for any
    // window of this thread.
    CHECK(OfferUpdate(window, InfoWithVersion("1.0.1"), L"http://www.lumoro.invalid/", FakeUser::Calls(),
                      FakeUser::Shell()));
    CHECK_FALSE(IsWindow(window));
    MSG message = {};
    CHECK_FALSE(PeekMessageW(&message, NULL, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

TEST_CASE("a product page that is no web address is not opened")
{
    FakeUser::Reset(IDOK);
    HWND window = MakeWindow();
    // A local program path is refused as a product page even with consent; the launcher still
    // closes.
    CHECK(OfferUpdate(window, InfoWithVersion("1.0.1"), L"C:\\Windows\\notepad.exe", FakeUser::Calls(),
                      FakeUser::Shell()));
    CHECK(FakeUser::opened.empty());
    WPARAM code = 0;
    CHECK(TakeClose(window, &code));
    DestroyWindow(window);
}

TEST_CASE("the offer text names both versions")
{
    // The text holds the current version 1.0.0 and the offered one, on lines split by \n, with a
    // rule of dashes before the last line.
    CHECK(UpdateOfferText("1.0.1") ==
          L"\u5f53\u524d\u7248\u672c:1.0.0\n\u6700\u65b0\u7248\u672c:1.0.1\n"
          L"------------------------------\n\u70b9\u51fb\u786e\u5b9a\u8fdb\u884c\u66f4\u65b0");
    // The longest version a reply may carry fits whole.
    const std::string longest(UpdateInfo::kMaxVersionBytes, '9');
    // kMaxVersionBytes nines must appear unshortened in the wide text.
    CHECK(UpdateOfferText(longest).find(std::wstring(UpdateInfo::kMaxVersionBytes, L'9')) != std::wstring::npos);
}

TEST_CASE("a version that is no UTF-8 text, or holds a NUL, is no version")
{
    UpdateInfo info;
    // A raw 0xFF byte is not valid UTF-8, and an escaped NUL is refused too; either leaves the
    // version empty.
    CHECK_FALSE(info.ParseReply("{\"version\": \"1.0.1\xff\"}"));
    CHECK(info.GetVersion().empty());
    CHECK_FALSE(info.ParseReply("{\"version\": \"9\\u0000\"}"));
    CHECK(info.GetVersion().empty());
    CHECK(info.ParseReply("{\"version\": \"1.0.1\"}"));
    // A failed parse keeps what was stored.
    CHECK_FALSE(info.ParseReply("{"));
    CHECK(info.GetVersion() == "1.0.1");
}

TEST_CASE("a reply is offered only as one strict JSON document whose version holds no control characters")
{
    struct Case
    {
        const char* name;
        std::string reply;
        bool offers;
    };
    // Accepted: surrounding white space, comments, a leading UTF-8 byte order mark, and escapes of
    // printable letters. Refused: anything after the single document, JSON extensions, a repeated
    // key, a root that is not an object, and a version holding C0 or C1 controls, DEL, or
    // bidirectional marks and overrides, whether escaped or raw.
    const Case cases[] = {
        {"plain", "{\"version\":\"9.9\"}", true},
        {"white space around", " \r\n{\"version\":\"9.9\"}\r\n\t", true},
        {"comments", "/* newest */ {\"version\":\"9.9\"} // done", true},
        {"a byte order mark", "\xef\xbb\xbf{\"version\":\"9.9\"}", true},
        {"a blank and a letter with an accent", "{\"version\":\"9.9 b\\u00e9ta\"}", true},
        {"trailing garbage", "{\"version\":\"9.9\"} trailing <html>", false},
        {"a second document", "{\"version\":\"9.9\"}{\"version\":\"9.9\"}", false},
        {"a second document after a blank", "{\"version\":\"9.9\"} {}", false},
        {"a trailing comma", "{\"version\":\"9.9\",}", false},
        {"a trailing comma in an array", "{\"version\":\"9.9\",\"a\":[1,]}", false},
        {"a dropped value", "{\"version\":\"9.9\",\"a\":[1,,2]}", false},
        {"the version twice", "{\"version\":\"1.0.0\",\"version\":\"9.9\"}", false},
        {"single quotes", "{'version':'9.9'}", false},
        {"a number key", "{1:2,\"version\":\"9.9\"}", false},
        {"a special number", "{\"version\":\"9.9\",\"a\":NaN}", false},
        {"a bare text", "\"9.9\"", false},
        {"a bell", "{\"version\":\"9.9\\u0007\"}", false},
        {"a line break", "{\"version\":\"9.9\\n\"}", false},
        {"a raw tab", "{\"version\":\"9.9\t1\"}", false},
        {"a raw escape", "{\"version\":\"9.9\x1b[1m\"}", false},
        {"delete", "{\"version\":\"9.9\\u007f\"}", false},
        {"C1: next line", "{\"version\":\"9.9\\u0085\"}", false},
        {"C1: control sequence introducer, raw", "{\"version\":\"9.9\xc2\x9b\"}", false},
        {"C1: the last", "{\"version\":\"9.9\\u009f\"}", false},
        {"left-to-right mark", "{\"version\":\"9.9\\u200e\"}", false},
        {"right-to-left mark", "{\"version\":\"9.9\\u200f\"}", false},
        {"left-to-right embedding", "{\"version\":\"9.9\\u202a\"}", false},
        {"right-to-left override, raw", "{\"version\":\"9.9\xe2\x80\xae\"}", false},
        {"left-to-right isolate", "{\"version\":\"9.9\\u2066\"}", false},
        {"pop directional isolate", "{\"version\":\"9.9\\u2069\"}", false},
        {"Arabic letter mark", "{\"version\":\"9.9\\u061c\"}", false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        UpdateInfo info;
        CHECK(info.ParseReply(c.reply) == c.offers);
        // ParseReply's result and OffersUpdate agree here because each accepted version begins
        // with 9, which is newer than the program's.
        CHECK(info.OffersUpdate() == c.offers);
        if (!c.offers)
            CHECK(info.GetVersion().empty());
    }
}

TEST_CASE("the update host and product page: reserved defaults, or the user's settings")
{
    // A key named after the process id keeps concurrent test processes apart under
    // HKEY_CURRENT_USER.
    const std::wstring keyPath = L"Software\\LumoroTests\\Settings" + std::to_wstring(GetCurrentProcessId());
    LauncherSettings settings(keyPath);
    // Before the key exists, the reserved defaults are returned.
    CHECK(settings.UpdateHost() == L"update.lumoro.invalid");
    CHECK(settings.ProductPage() == L"http://www.lumoro.invalid/");
    // A default-constructed object also yields a non-empty host.
    CHECK(LauncherSettings().UpdateHost().size() > 0);

    HKEY key = NULL;
    REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) ==
            ERROR_SUCCESS);
    const std::wstring host = L"127.0.0.1:8080";
    const std::wstring page = L"https://lumoro.example/download";
    // The size counts the terminating NUL along with the characters.
    RegSetValueExW(key, L"UpdateHost", 0, REG_SZ, reinterpret_cast<const BYTE*>(host.c_str()),
                   static_cast<DWORD>((host.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"ProductPage", 0, REG_SZ, reinterpret_cast<const BYTE*>(page.c_str()),
                   static_cast<DWORD>((page.size() + 1) * sizeof(wchar_t)));
    // Values written after the object was built are seen, so the settings are read on each call
    // rather than once at construction.
    CHECK(settings.UpdateHost() == host);
    CHECK(settings.ProductPage() == page);
    // A value of another type is no setting.
    const DWORD number = 5;
    RegSetValueExW(key, L"UpdateHost", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    CHECK(settings.UpdateHost() == L"update.lumoro.invalid");
    // The key is removed so later runs start from the defaults.
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CURRENT_USER, keyPath.c_str());
}
