// The records a popup menu shares with its owner window: the command record posted to the
// owner when an item is picked, and the checked state of a named item, kept in a map the
// owner holds across openings.
#pragma once

#include <windows.h>

namespace SkinUI {

class CUIStringMap;

// Posted to the owner window: wParam is a MenuItemCommand that the receiver frees
// (TakeMenuItemCommand), lParam the picked element.
const UINT kMenuCommandMessage = WM_USER + 121;

struct MenuItemCommand
{
    wchar_t name[256];
    wchar_t userData[1024];
    wchar_t text[1024];
    int checked;

    // A zero-filled record, or null when memory is short.
    static MenuItemCommand* Allocate();
    static void Free(MenuItemCommand* record);
    // Records allocated and not yet freed, for checking that none is lost.
    static int OutstandingCount();
};

// What a receiver of kMenuCommandMessage does with its wParam: copies the record into
// `copy` and frees it. A wParam of 0 gives false and a zeroed copy.
bool TakeMenuItemCommand(WPARAM wParam, MenuItemCommand* copy);

struct MenuCheckState
{
    wchar_t name[256];
    bool checked;
};

// The entry of a name (compared exactly), or null.
MenuCheckState* FindMenuCheckState(const CUIStringMap* checkMap, const wchar_t* name);
// An entry whose name equals `name` without regard to case, or null.
MenuCheckState* FindMenuCheckStateNoCase(const CUIStringMap* checkMap, const wchar_t* name);
// Updates the entry of the name or adds one; nothing for an empty name or no map.
void SetMenuCheckState(CUIStringMap* checkMap, const wchar_t* name, bool checked);
// Frees every entry of an owner's map and empties it.
void FreeMenuCheckMap(CUIStringMap* checkMap);

}  // namespace SkinUI
