#pragma once

// Small builders for the layout tests: controls made from attribute lists, and a paint
// manager without a window whose DPI can be set, for placement at other scales.

#include "ContainerUI.h"
#include "ControlUI.h"
#include "PaintManagerUI.h"

#include <doctest/doctest.h>

namespace LayoutTest {

inline SkinUI::CControlUI* MakeControl(const wchar_t* attributes)
{
    SkinUI::CControlUI* control = new SkinUI::CControlUI;
    control->ApplyAttributeList(attributes);
    return control;
}

// Adds children made from attribute lists (null ends the list).
inline void AddChildren(SkinUI::CContainerUI* container, const wchar_t* const* children)
{
    for (; *children != NULL; ++children)
        container->AddChild(MakeControl(*children));
}

struct RectValues
{
    LONG left, top, right, bottom;
};

inline void CheckRect(const RECT& actual, const RectValues& expected)
{
    CHECK(actual.left == expected.left);
    CHECK(actual.top == expected.top);
    CHECK(actual.right == expected.right);
    CHECK(actual.bottom == expected.bottom);
}

// A manager with no window, at `dpi`: enough for scaled sizes and notifications.
struct ScaledManager
{
    explicit ScaledManager(int dpi) { manager.GetDPIScaler()->SetDPI(dpi); }
    SkinUI::CPaintManagerUI manager;
};

}  // namespace LayoutTest
