/*
 * Tests the DPI scaler and the platform probes it relies on. A table of three function pointers,
 * reached through the reference CurrentDpiPlatform() returns, covers function lookup, screen DPI
 * and message display. FakePlatformScope swaps that table for the FakeShcore statics, so each test
 * chooses whether Shcore's two functions exist and which HRESULT they return, then reads back what
 * the scaler passed in. The scaling tests check a percent scale derived from DPI and applied to
 * ints, rectangles and sizes. The last test uses the real system and checks the scaler against
 * direct Shcore, GDI and RtlGetVersion calls.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "DPIScaler.h"
#include "DpiPlatform.h"

using namespace SkinUI;

namespace {

// A stand-in system: whether it has Shcore's functions and what they answer.
struct FakeShcore
{
    // When false, Find resolves no name, so the scaler behaves as on a system without Shcore.
    static bool hasFunctions;
    // Every fake Shcore function returns this HRESULT, so one value makes both calls succeed or
    // fail.
    static HRESULT answer;
    // Set to -1 by each scope, so a test that still sees -1 knows the function was never called.
    static int lastAwareness, lastDpiType;
    static UINT monitorDpi;
    static std::wstring shownText, shownCaption;

    // Records the awareness level exactly as the scaler passes it, before any conversion back to
    // the scaler's own enum.
    static HRESULT WINAPI SetProcessDpiAwareness(int awareness)
    {
        lastAwareness = awareness;
        return answer;
    }
    // Writes the same DPI to both axes, so a test cannot tell which axis the scaler reads.
    static HRESULT WINAPI GetDpiForMonitor(HMONITOR, int dpiType, UINT* x, UINT* y)
    {
        lastDpiType = dpiType;
        *x = *y = monitorDpi;
        return answer;
    }
    // Mimics a GetProcAddress-style lookup by name, returning NULL for unknown names or when the
    // functions are switched off.
    static FARPROC Find(const char* name)
    {
        if (!hasFunctions)
            return NULL;
        if (strcmp(name, "SetProcessDpiAwareness") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(SetProcessDpiAwareness));
        if (strcmp(name, "GetDpiForMonitor") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(GetDpiForMonitor));
        return NULL;
    }
    // Fixed at 120, unlike monitorDpi's 144, so a test can tell which source the scaler used.
    static int ScreenDpi() { return 120; }
    static void Show(const wchar_t* text, const wchar_t* caption)
    {
        shownText = text;
        shownCaption = caption;
    }
};
bool FakeShcore::hasFunctions = true;
HRESULT FakeShcore::answer = S_OK;
int FakeShcore::lastAwareness = -1;
int FakeShcore::lastDpiType = -1;
UINT FakeShcore::monitorDpi = 144;
std::wstring FakeShcore::shownText, FakeShcore::shownCaption;

// Puts the fake in place for one test and the real platform back afterwards.
struct FakePlatformScope
{
    DpiPlatform saved;
    // Saves the current table before replacing it, so the destructor can restore it even when a
    // check fails.
    explicit FakePlatformScope(bool hasFunctions, HRESULT answer = S_OK) : saved(CurrentDpiPlatform())
    {
        FakeShcore::hasFunctions = hasFunctions;
        FakeShcore::answer = answer;
        // Clears what earlier tests recorded, because the statics outlive each scope.
        FakeShcore::lastAwareness = FakeShcore::lastDpiType = -1;
        FakeShcore::shownText.clear();
        FakeShcore::shownCaption.clear();
        // The fields follow DpiPlatform's order: finder, screen DPI, display.
        DpiPlatform fake = {FakeShcore::Find, FakeShcore::ScreenDpi, FakeShcore::Show};
        // The fake is assigned through the returned reference, so every scaler built afterwards
        // sees it.
        CurrentDpiPlatform() = fake;
    }
    ~FakePlatformScope() { CurrentDpiPlatform() = saved; }
};

}  // namespace

TEST_CASE("DPI scaler: the scale in force depends on the awareness")
{
    // Shcore is hidden so SetAwareness only stores the level and makes no system call.
    FakePlatformScope withoutShcore(false);
    struct Case
    {
        CDPIScaler::Awareness awareness;
        int dpi;
        int scale, shownDpi, scaled50, scaled520, back75;
    };
    // For example, 144 DPI gives MulDiv(144, 100, 96) = 150 per cent, so 50 becomes 75, 520
    // becomes 780 and 75 scales back to 50. At 120 DPI the scale is 125, and 50 becomes 62.5,
    // rounded to 63.
    const Case cases[] = {
        {CDPIScaler::kPerMonitorAware, 144, 150, 144, 75, 780, 50},
        {CDPIScaler::kPerMonitorAware, 120, 125, 120, 63, 650, 60},
        {CDPIScaler::kSystemAware, 144, 100, 96, 50, 520, 75},  // the first scale stays
        {CDPIScaler::kUnaware, 192, 100, 96, 50, 520, 75},      // nothing is scaled
    };
    for (const Case& c : cases) {
        CAPTURE(c.awareness);
        CAPTURE(c.dpi);
        CDPIScaler scaler;
        CHECK(scaler.GetScale() == 100);
        // It returns false because there is no Shcore to apply the level, yet GetAwareness must
        // still report it.
        CHECK_FALSE(scaler.SetAwareness(c.awareness));  // without Shcore: stored, but false
        REQUIRE(scaler.GetAwareness() == c.awareness);
        // SetDPI returns the scale computed from the DPI even when the awareness keeps the scale
        // at 100, as the last two rows show.
        CHECK(scaler.SetDPI(c.dpi) == MulDiv(c.dpi, 100, 96));
        CHECK(scaler.GetScale() == c.scale);
        CHECK(scaler.GetDPI() == c.shownDpi);
        CHECK(scaler.Scale(50) == c.scaled50);
        CHECK(scaler.Scale(520) == c.scaled520);
        CHECK(scaler.ScaleBack(75) == c.back75);
    }
}

TEST_CASE("DPI scaler: rectangles and sizes")
{
    CDPIScaler scaler;
    // This gives a scale of 150, so each coordinate is multiplied by 1.5.
    scaler.SetDPI(144);
    const RECT rect = {10, 10, 20, 20};
    const RECT scaled = scaler.ScaleRect(rect);
    CHECK(scaled.left == 15);
    CHECK(scaled.top == 15);
    CHECK(scaled.right == 30);
    CHECK(scaled.bottom == 30);
    RECT inPlace = rect;
    scaler.ScaleRect(&inPlace);
    CHECK(memcmp(&inPlace, &scaled, sizeof(RECT)) == 0);
    // Scaling back must restore the original exactly, because 15 and 30 divide evenly by 1.5.
    scaler.ScaleRectBack(&inPlace);
    CHECK(memcmp(&inPlace, &rect, sizeof(RECT)) == 0);

    // One-pixel rectangles at two places: rounding must not change their size.
    for (int at : {0, 1, 3}) {
        CAPTURE(at);
        RECT pixel = {at, at, at + 1, at + 1};
        scaler.ScaleRect(&pixel);
        CHECK(pixel.right - pixel.left == 2);
        CHECK(pixel.bottom - pixel.top == 2);
    }

    // The height 21 × 1.5 = 31.5 is expected as 32, so halves round up.
    const SIZE size = {10, 21};
    const SIZE grown = scaler.ScaleSize(size);
    CHECK(grown.cx == 15);
    CHECK(grown.cy == 32);
    SIZE same = size;
    scaler.ScaleSize(&same);
    CHECK(memcmp(&same, &grown, sizeof(SIZE)) == 0);
}

TEST_CASE("DPI scaler: Shcore's functions decide, whatever version the system reports")
{
    SUBCASE("awareness accepted")
    {
        FakePlatformScope shcore(true, S_OK);
        CDPIScaler scaler;
        CHECK(scaler.SetAwareness(CDPIScaler::kSystemAware));
        // Per-process awareness levels go in as 0 unaware, 1 system, 2 per monitor; system-aware
        // must arrive as 1.
        CHECK(FakeShcore::lastAwareness == 1);
        CHECK(scaler.GetAwareness() == CDPIScaler::kSystemAware);
        // With the fake lookup finding the functions, the version probe reports 8.1 or later
        // whatever the real system is.
        CHECK(IsWindows81OrLater());
    }
    SUBCASE("awareness refused keeps the old level")
    {
        FakePlatformScope shcore(true, E_ACCESSDENIED);
        CDPIScaler scaler;
        CHECK_FALSE(scaler.SetAwareness(CDPIScaler::kUnaware));
        CHECK(FakeShcore::lastAwareness == 0);
        // A refused call leaves the level the scaler started with, which is per-monitor.
        CHECK(scaler.GetAwareness() == CDPIScaler::kPerMonitorAware);
    }
    SUBCASE("monitor DPI is the effective horizontal DPI")
    {
        FakePlatformScope shcore(true, S_OK);
        CHECK(CDPIScaler::GetMonitorDPI(NULL) == 144);
        // Type 0 is the effective DPI, the value GetDpiForMonitor gives for scaling.
        CHECK(FakeShcore::lastDpiType == 0);
        // A successful query must not show any message.
        CHECK(FakeShcore::shownText.empty());
    }
    SUBCASE("a failing monitor query says so and gives 96")
    {
        FakePlatformScope shcore(true, E_INVALIDARG);
        // After a failed query the scaler falls back to 96, the 100 per cent DPI.
        CHECK(CDPIScaler::GetMonitorDPI(NULL) == 96);
        CHECK(FakeShcore::shownText == L"GetDpiForMonitor failed");
        CHECK(FakeShcore::shownCaption == L"Notification");
    }
    SUBCASE("without Shcore the level is kept and the screen's DPI counts")
    {
        FakePlatformScope withoutShcore(false);
        CDPIScaler scaler;
        CHECK_FALSE(scaler.SetAwareness(CDPIScaler::kUnaware));
        CHECK(scaler.GetAwareness() == CDPIScaler::kUnaware);
        // 120 comes from FakeShcore::ScreenDpi, the screen-wide fallback used when there is no
        // per-monitor query.
        CHECK(CDPIScaler::GetDPIAtPoint(0, 0) == 120);
        CHECK(FakeShcore::lastAwareness == -1);
        CHECK(FakeShcore::lastDpiType == -1);
        CHECK_FALSE(IsWindows81OrLater());
    }
}

namespace {

// The signatures are written by hand with int instead of the SDK enum, so the test needs no Shcore
// header.
typedef LONG(WINAPI* RtlGetVersionFunction)(OSVERSIONINFOEXW* info);
typedef HRESULT(WINAPI* GetDpiForMonitorFunction)(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY);

}  // namespace

// The real system of the test run (Wine calls itself Windows 7 yet has Shcore): the same
// answers the scaler gives must come from asking the system directly.
TEST_CASE("DPI platform: on the real system Shcore's presence decides, not the version")
{
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    GetDpiForMonitorFunction getDpi =
        shcore != NULL ? FunctionFromProc<GetDpiForMonitorFunction>(GetProcAddress(shcore, "GetDpiForMonitor")) : NULL;
    // The probe must agree with whether this system exports GetDpiForMonitor.
    CHECK(IsWindows81OrLater() == (getDpi != NULL));

    const POINT origin = {0, 0};
    int expectedDpi = 0;
    if (getDpi != NULL) {
        UINT dpiX = 0, dpiY = 0;
        REQUIRE(getDpi(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST), 0, &dpiX, &dpiY) == S_OK);
        expectedDpi = static_cast<int>(dpiX);
    } else {
        HDC screen = GetDC(NULL);
        // Without Shcore the expected value is the screen's horizontal DPI, which is what the
        // scaler uses as its fallback.
        expectedDpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(NULL, screen);
    }
    CHECK(CDPIScaler::GetDPIAtPoint(0, 0) == expectedDpi);

    // The version test against what the system reports of itself.
    RtlGetVersionFunction getVersion =
        FunctionFromProc<RtlGetVersionFunction>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"));
    REQUIRE(getVersion != NULL);
    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    REQUIRE(getVersion(&version) == 0);
    CAPTURE(version.dwMajorVersion);
    CAPTURE(version.dwMinorVersion);
    const WORD major = static_cast<WORD>(version.dwMajorVersion);
    const WORD minor = static_cast<WORD>(version.dwMinorVersion);
    // Each following check raises exactly one of major, minor or service pack by one above the
    // real value, so the probe must compare them in that order.
    CHECK(IsWindowsVersionAtLeast(major, minor, version.wServicePackMajor));
    CHECK(IsWindowsVersionAtLeast(major, 0, 0));
    CHECK_FALSE(IsWindowsVersionAtLeast(major, static_cast<WORD>(minor + 1), 0));
    CHECK_FALSE(IsWindowsVersionAtLeast(static_cast<WORD>(major + 1), 0, 0));
    CHECK_FALSE(IsWindowsVersionAtLeast(major, minor, static_cast<WORD>(version.wServicePackMajor + 1)));
}
