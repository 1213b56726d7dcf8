/*
 * Converts skin sizes to device pixels through a percentage scale derived from a DPI, and the
 * awareness level picks which scale is in force. Monitor DPI is read through the Shcore function
 * when the platform has it, and from the single screen DPI otherwise. The static lookups need no
 * scaler; a window passes their result to SetDPI.
 */
#include "DPIScaler.h"

#include "DpiPlatform.h"

namespace SkinUI {

namespace {

const int kDefaultDpi = 96;
const int kFullScale = 100;

typedef HRESULT(WINAPI* SetProcessDpiAwarenessFunction)(int awareness);
typedef HRESULT(WINAPI* GetDpiForMonitorFunction)(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY);
const int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

CDPIScaler::CDPIScaler() : m_scale(0), m_firstScale(0), m_awareness(kPerMonitorAware)
{
    SetDPI(kDefaultDpi);
}

int CDPIScaler::SetDPI(int dpi)
{
    // 96 DPI gives 100; 144 gives MulDiv(144, 100, 96) = 150, and MulDiv rounds to the nearest.
    m_scale = MulDiv(dpi, kFullScale, kDefaultDpi);
    // Set once; later calls change only m_scale, which per-monitor scaling follows.
    if (m_firstScale == 0)
        m_firstScale = m_scale;
    return m_scale;
}

int CDPIScaler::GetScale() const
{
    switch (m_awareness) {
    case kUnaware:
        return kFullScale;
    case kSystemAware:
        return m_firstScale;
    default:
        return m_scale;
    }
}

int CDPIScaler::GetDPI() const
{
    if (m_awareness == kUnaware)
        return kDefaultDpi;
    // Derived from the scale in force, so a system-aware scaler reports the first DPI: scale 150
    // gives MulDiv(150, 96, 100) = 144.
    return MulDiv(GetScale(), kDefaultDpi, kFullScale);
}

bool CDPIScaler::SetAwareness(Awareness level)
{
    SetProcessDpiAwarenessFunction setAwareness = FunctionFromProc<SetProcessDpiAwarenessFunction>(
        CurrentDpiPlatform().findShcoreFunction("SetProcessDpiAwareness"));
    if (setAwareness == NULL) {
        // No per-monitor DPI on this system: the level only decides how this scaler scales.
        m_awareness = level;
        return false;
    }
    // When the system refuses, the stored level stays as it was, so scaling keeps its old
    // behaviour.
    if (setAwareness(level) != S_OK)
        return false;
    m_awareness = level;
    return true;
}

int CDPIScaler::Scale(int value) const
{
    if (m_awareness == kUnaware)
        return value;
    // At scale 150, 10 becomes 15 and 11 becomes 17, since MulDiv rounds 16.5 up.
    return MulDiv(value, GetScale(), kFullScale);
}

int CDPIScaler::ScaleBack(int value) const
{
    if (m_awareness == kUnaware)
        return value;
    // At scale 150, 15 becomes 10, but 17 becomes 11 (11.33 rounded), so a round trip can land one
    // pixel off.
    return MulDiv(value, kFullScale, GetScale());
}

RECT CDPIScaler::ScaleRect(const RECT& rect) const
{
    RECT scaled = rect;
    ScaleRect(&scaled);
    return scaled;
}

// Width and height are converted on their own, so a rectangle's size never depends on
// where it sits (converting both edges would let rounding grow or shrink it by a pixel).
template <class Convert>
static void ConvertRect(RECT* rect, Convert convert)
{
    // At scale 150, a rectangle at left 1 with width 3 gets left 2 (1.5 rounded), width 5 (4.5
    // rounded) and right 7; scaling the right edge 4 directly would give 6 and a width of 4.
    const int width = convert(rect->right - rect->left);
    const int height = convert(rect->bottom - rect->top);
    rect->left = convert(rect->left);
    rect->top = convert(rect->top);
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
}

void CDPIScaler::ScaleRect(RECT* rect) const
{
    ConvertRect(rect, [this](int value) { return Scale(value); });
}

void CDPIScaler::ScaleRectBack(RECT* rect) const
{
    ConvertRect(rect, [this](int value) { return ScaleBack(value); });
}

SIZE CDPIScaler::ScaleSize(const SIZE& size) const
{
    SIZE scaled = size;
    ScaleSize(&scaled);
    return scaled;
}

void CDPIScaler::ScaleSize(SIZE* size) const
{
    size->cx = Scale(size->cx);
    size->cy = Scale(size->cy);
}

int CDPIScaler::GetMonitorDPI(HMONITOR monitor)
{
    const DpiPlatform& platform = CurrentDpiPlatform();
    GetDpiForMonitorFunction getDpi =
        FunctionFromProc<GetDpiForMonitorFunction>(platform.findShcoreFunction("GetDpiForMonitor"));
    if (getDpi == NULL)
        return platform.screenDpi();  // one DPI for every monitor
    UINT dpiX = 0, dpiY = 0;
    if (getDpi(monitor, kEffectiveDpi, &dpiX, &dpiY) != S_OK) {
        platform.showMessage(L"GetDpiForMonitor failed", L"Notification");
        return kDefaultDpi;
    }
    // Only the horizontal value is used.
    return static_cast<int>(dpiX);
}

int CDPIScaler::GetDPIAtPoint(int x, int y)
{
    POINT point = {x, y};
    // A point off every monitor takes the nearest monitor's DPI.
    return GetMonitorDPI(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

}  // namespace SkinUI
