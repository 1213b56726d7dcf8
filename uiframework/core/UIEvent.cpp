// Event records: the modifier state every keyboard and mouse event carries.

#include "UIEvent.h"

namespace SkinUI {

WORD GetModifierKeyState()
{
    struct KeyBit
    {
        int virtualKey;
        WORD bit;
    };
    static const KeyBit kKeys[] = {
        {VK_RBUTTON, kModifierRButton}, {VK_LBUTTON, kModifierLButton}, {VK_SHIFT, kModifierShift},
        {VK_CONTROL, kModifierControl}, {VK_MENU, kModifierAlt},
    };
    WORD state = 0;
    for (const KeyBit& key : kKeys) {
        // GetKeyState is negative, with its high bit set, while the key or button is down as the
        // calling thread's message queue last saw it.
        if (GetKeyState(key.virtualKey) < 0)
            state |= key.bit;
    }
    return state;
}

UIEvent MakeUIEvent(UIEventType type, CControlUI* sender)
{
    UIEvent event;
    // Zeroing leaves mousePos, key, keyState, wParam and lParam at zero for callers to fill.
    ZeroMemory(&event, sizeof(event));
    event.type = type;
    event.sender = sender;
    event.timestamp = GetTickCount();
    return event;
}

}  // namespace SkinUI
