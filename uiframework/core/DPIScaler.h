#pragma once

#include <windows.h>

namespace SkinUI {

// Turns sizes in 96-DPI pixels (the skin's units) into device pixels for the monitor a
// window is on, and back. Which scale is in force depends on the process awareness:
// unaware processes are scaled by the system (100 %), system-aware ones keep the scale
// they started with, per-monitor aware ones follow every SetDPI.
class CDPIScaler
{
public:
    // Values of PROCESS_DPI_AWARENESS.
    enum Awareness {
        kUnaware = 0,
        kSystemAware = 1,
        kPerMonitorAware = 2
    };

    CDPIScaler();

    int SetDPI(int dpi);
    int GetScale() const;
    int GetDPI() const;
    Awareness GetAwareness() const { return static_cast<Awareness>(m_awareness); }
    bool SetAwareness(Awareness level);

    int Scale(int value) const;
    int ScaleBack(int value) const;
    RECT ScaleRect(const RECT& rect) const;
    void ScaleRect(RECT* rect) const;
    SIZE ScaleSize(const SIZE& size) const;
    void ScaleSize(SIZE* size) const;
    void ScaleRectBack(RECT* rect) const;

    static int GetMonitorDPI(HMONITOR monitor);
    static int GetDPIAtPoint(int x, int y);

private:
    int m_scale;       // percent, 100 = 96 DPI
    int m_firstScale;  // the scale of the first SetDPI; 0 until then
    int m_awareness;
};

}  // namespace SkinUI
