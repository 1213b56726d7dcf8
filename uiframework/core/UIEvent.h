#pragma once

// The record the paint manager hands to a control's event handler, and the codes of the
// events it raises. Window messages become these records so that controls never parse
// message parameters themselves.

#include <windows.h>

namespace SkinUI {

class CControlUI;

// Codes 1, 2, 7, 8 and 22 are reserved; the mouse events are the range MouseMove to
// ScrollWheel, which containers test as a block.
enum class UIEventType : int {
    None = 0,
    KeyDown = 3,
    KeyUp = 4,
    Char = 5,
    SysKey = 6,
    MouseMove = 9,
    MouseLeave = 10,
    MouseEnter = 11,
    MouseHover = 12,
    ButtonDown = 13,
    ButtonUp = 14,
    RButtonDown = 15,
    RButtonUp = 16,
    MButtonDown = 17,
    MButtonUp = 18,
    DoubleClick = 19,
    ContextMenu = 20,
    ScrollWheel = 21,
    KillFocus = 23,
    SetFocus = 24,
    WindowSize = 25,
    SetCursor = 26,
    Timer = 27,
};

inline bool IsMouseEvent(UIEventType type)
{
    return type >= UIEventType::MouseMove && type <= UIEventType::ScrollWheel;
}

// Bits of UIEvent::keyState when it is computed from the keyboard state (rather than
// taken from a mouse message's MK_ bits).
enum ModifierKeyBits {
    kModifierRButton = 0x01,
    kModifierLButton = 0x02,
    kModifierShift = 0x04,
    kModifierControl = 0x08,
    kModifierAlt = 0x20,
};

// The modifier and button state now, as kModifier* bits.
WORD GetModifierKeyState();

struct UIEvent
{
    UIEventType type;
    CControlUI* sender;
    DWORD timestamp;
    POINT mousePos;
    WORD key;
    WORD keyState;
    WPARAM wParam;
    LPARAM lParam;
};

// A zeroed event of the given type and sender, stamped with the tick count.
UIEvent MakeUIEvent(UIEventType type, CControlUI* sender);

}  // namespace SkinUI
