#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "DPIScaler.h"
#include "DpiPlatform.h"

using namespace SkinUI;

namespace {

// A stand-in system: which Windows it claims to be and what its Shcore answers.
struct FakeShcore
{
    static bool windows81;
    static bool hasFunctions;
    static HRESULT answer;
    static int lastAwareness, lastDpiType;
    static UINT monitorDpi;
    static std::wstring shownText, shownCaption;

    static bool IsWindows81() { return windows81; }
    static HRESULT WINAPI SetProcessDpiAwareness(int awareness)
    {
        lastAwareness = awareness;
        return answer;
    }
    static HRESULT WINAPI GetDpiForMonitor(HMONITOR, int dpiType, UINT* x, UINT* y)
    {
        lastDpiType = dpiType;
        *x = *y = monitorDpi;
        return answer;
    }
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
    static int ScreenDpi() { return 120; }
    static void Show(const wchar_t* text, const wchar_t* caption)
    {
        shownText = text;
        shownCaption = caption;
    }
};
bool FakeShcore::windows81 = false;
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
    explicit FakePlatformScope(bool windows81, bool hasFunctions = true, HRESULT answer = S_OK)
        : saved(CurrentDpiPlatform())
    {
        FakeShcore::windows81 = windows81;
        FakeShcore::hasFunctions = hasFunctions;
        FakeShcore::answer = answer;
        FakeShcore::lastAwareness = FakeShcore::lastDpiType = -1;
        FakeShcore::shownText.clear();
        FakeShcore::shownCaption.clear();
        DpiPlatform fake = {FakeShcore::IsWindows81, FakeShcore::Find, FakeShcore::ScreenDpi, FakeShcore::Show};
        CurrentDpiPlatform() = fake;
    }
    ~FakePlatformScope() { CurrentDpiPlatform() = saved; }
};

} // namespace

TEST_CASE("DPI scaler: the scale in force depends on the awareness")
{
    FakePlatformScope before81(false);
    struct Case { CDPIScaler::Awareness awareness; int dpi; int scale, shownDpi, scaled50, scaled520, back75; };
    const Case cases[] = {
        {CDPIScaler::kPerMonitorAware, 144, 150, 144, 75, 780, 50},
        {CDPIScaler::kPerMonitorAware, 120, 125, 120, 63, 650, 60},
        {CDPIScaler::kSystemAware, 144, 100, 96, 50, 520, 75},    // the first scale stays
        {CDPIScaler::kUnaware, 192, 100, 96, 50, 520, 75},        // nothing is scaled
    };
    for (const Case& c : cases) {
        CAPTURE(c.awareness);
        CAPTURE(c.dpi);
        CDPIScaler scaler;
        CHECK(scaler.GetScale() == 100);
        CHECK_FALSE(scaler.SetAwareness(c.awareness));   // before 8.1: stored, but false
        REQUIRE(scaler.GetAwareness() == c.awareness);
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

    const SIZE size = {10, 21};
    const SIZE grown = scaler.ScaleSize(size);
    CHECK(grown.cx == 15);
    CHECK(grown.cy == 32);
    SIZE same = size;
    scaler.ScaleSize(&same);
    CHECK(memcmp(&same, &grown, sizeof(SIZE)) == 0);
}

TEST_CASE("DPI scaler: Shcore on Windows 8.1 and later")
{
    SUBCASE("awareness accepted") {
        FakePlatformScope windows81(true, true, S_OK);
        CDPIScaler scaler;
        CHECK(scaler.SetAwareness(CDPIScaler::kSystemAware));
        CHECK(FakeShcore::lastAwareness == 1);
        CHECK(scaler.GetAwareness() == CDPIScaler::kSystemAware);
    }
    SUBCASE("awareness refused keeps the old level") {
        FakePlatformScope windows81(true, true, E_ACCESSDENIED);
        CDPIScaler scaler;
        CHECK_FALSE(scaler.SetAwareness(CDPIScaler::kUnaware));
        CHECK(scaler.GetAwareness() == CDPIScaler::kPerMonitorAware);
    }
    SUBCASE("no Shcore functions") {
        FakePlatformScope windows81(true, false);
        CDPIScaler scaler;
        CHECK_FALSE(scaler.SetAwareness(CDPIScaler::kUnaware));
        CHECK(scaler.GetAwareness() == CDPIScaler::kPerMonitorAware);
        CHECK(CDPIScaler::GetMonitorDPI(NULL) == 96);
        CHECK(FakeShcore::shownText.empty());
    }
    SUBCASE("monitor DPI is the effective horizontal DPI") {
        FakePlatformScope windows81(true, true, S_OK);
        CHECK(CDPIScaler::GetMonitorDPI(NULL) == 144);
        CHECK(FakeShcore::lastDpiType == 0);
    }
    SUBCASE("a failing monitor query says so and gives 96") {
        FakePlatformScope windows81(true, true, E_INVALIDARG);
        CHECK(CDPIScaler::GetMonitorDPI(NULL) == 96);
        CHECK(FakeShcore::shownText == L"GetDpiForMonitor failed");
        CHECK(FakeShcore::shownCaption == L"Notification");
    }
    SUBCASE("before 8.1 the screen's DPI counts") {
        FakePlatformScope windows7(false);
        CHECK(CDPIScaler::GetDPIAtPoint(0, 0) == 120);
        CHECK(FakeShcore::lastDpiType == -1);
    }
}

TEST_CASE("DPI platform: the real system answers")
{
    CHECK(IsWindowsVersionAtLeast(5, 1, 0));
    CHECK_FALSE(IsWindowsVersionAtLeast(99, 0, 0));
    CHECK(CDPIScaler::GetDPIAtPoint(0, 0) > 0);
}
