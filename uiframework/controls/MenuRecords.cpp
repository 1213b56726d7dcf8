// Allocation and hand-over of the command record, and the owner's map of checked items.
#include "MenuRecords.h"

#include <string.h>
#include <wchar.h>

#include <new>

#include "UIStringMap.h"

namespace SkinUI {

namespace {

// Raised by each successful Allocate and lowered by each Free of a non-null record, so it counts
// the records still in flight.
int g_outstandingCommands = 0;

}  // namespace

MenuItemCommand* MenuItemCommand::Allocate()
{
    // Value-initialising the aggregate zero-fills every array and checked; nothrow gives null
    // instead of an exception when memory runs out.
    MenuItemCommand* record = new (std::nothrow) MenuItemCommand();
    if (record != NULL)
        ++g_outstandingCommands;
    return record;
}

void MenuItemCommand::Free(MenuItemCommand* record)
{
    if (record == NULL)
        return;
    --g_outstandingCommands;
    delete record;
}

int MenuItemCommand::OutstandingCount()
{
    return g_outstandingCommands;
}

bool TakeMenuItemCommand(WPARAM wParam, MenuItemCommand* copy)
{
    // wParam carries the record pointer itself. The copy is taken before Free, so it outlives the
    // record; with copy null the record is only freed. Example: wParam 0 zeroes the copy,
    // Free(NULL) does nothing, and the answer is false.
    MenuItemCommand* record = reinterpret_cast<MenuItemCommand*>(wParam);
    if (copy != NULL) {
        if (record != NULL)
            memcpy(copy, record, sizeof(*copy));
        else
            memset(copy, 0, sizeof(*copy));
    }
    MenuItemCommand::Free(record);
    return record != NULL;
}

MenuCheckState* FindMenuCheckState(const CUIStringMap* checkMap, const wchar_t* name)
{
    if (checkMap == NULL || name == NULL || name[0] == L'\0')
        return NULL;
    return static_cast<MenuCheckState*>(checkMap->Find(name));
}

MenuCheckState* FindMenuCheckStateNoCase(const CUIStringMap* checkMap, const wchar_t* name)
{
    if (checkMap == NULL || name == NULL || name[0] == L'\0')
        return NULL;
    MenuCheckState* exact = FindMenuCheckState(checkMap, name);
    if (exact != NULL)
        return exact;
    // After the exact lookup fails, a linear scan compares each key without regard to case and
    // returns the first match in map order.
    for (int i = 0; i < checkMap->GetSize(); ++i) {
        const wchar_t* key = checkMap->GetAt(i);
        if (key != NULL && _wcsicmp(key, name) == 0)
            return static_cast<MenuCheckState*>(checkMap->Find(key, false));
    }
    return NULL;
}

void SetMenuCheckState(CUIStringMap* checkMap, const wchar_t* name, bool checked)
{
    if (checkMap == NULL || name == NULL || name[0] == L'\0')
        return;
    MenuCheckState* state = FindMenuCheckState(checkMap, name);
    if (state == NULL) {
        state = new (std::nothrow) MenuCheckState();
        if (state == NULL)
            return;
        // lstrcpynW truncates and always terminates, so the stored name holds at most 255
        // characters while the map key keeps the whole name.
        lstrcpynW(state->name, name, sizeof(state->name) / sizeof(state->name[0]));
        // When the map refuses the key, the new entry is deleted, so nothing is left without an
        // owner.
        if (!checkMap->Insert(name, state)) {
            delete state;
            return;
        }
    }
    state->checked = checked;
}

void FreeMenuCheckMap(CUIStringMap* checkMap)
{
    if (checkMap == NULL)
        return;
    for (int i = 0; i < checkMap->GetSize(); ++i) {
        const wchar_t* key = checkMap->GetAt(i);
        if (key != NULL)
            delete static_cast<MenuCheckState*>(checkMap->Find(key, false));
    }
    checkMap->RemoveAll();
}

}  // namespace SkinUI
