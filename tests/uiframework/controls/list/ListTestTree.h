#pragma once

// Lists for the list tests: a list of fixed-height rows (each a container row holding one
// plain control) in a real test window, with helpers to find where a row is on screen.

#include "ContainerUI.h"
#include "ListBodyUI.h"
#include "ListContainerElementUI.h"
#include "ListHeaderItemUI.h"
#include "ListHeaderUI.h"
#include "ListUI.h"
#include "TestWindow.h"

#include <doctest/doctest.h>

namespace ListTest {

const int kRowHeight = 20;

inline SkinUI::CListContainerElementUI* MakeRow()
{
    SkinUI::CListContainerElementUI* row = new SkinUI::CListContainerElementUI;
    row->SetFixedHeight(kRowHeight);
    row->AddChild(new SkinUI::CControlUI);
    return row;
}

// A list of `rows` rows with a vertical bar, its header hidden, as the window's root.
inline SkinUI::CListUI* MakeList(int rows, const wchar_t* attributes = L"")
{
    SkinUI::CListUI* list = SkinTest::Make(new SkinUI::CListUI, L"header=\"hidden\" vscrollbar=\"true\"");
    list->ApplyAttributeList(attributes);
    for (int i = 0; i < rows; ++i)
        list->AddChild(MakeRow());
    return list;
}

inline SkinUI::IListItemUI* Item(SkinUI::CListUI* list, int index)
{
    return static_cast<SkinUI::IListItemUI*>(list->GetChildAt(index)->GetInterface(L"ListItem"));
}

inline bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

// A point inside a row as it is placed now.
inline POINT RowPoint(SkinUI::CListUI* list, int index)
{
    const RECT& rc = list->GetChildAt(index)->GetPos();
    POINT point = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return point;
}

// The selected flags of the first `count` rows, as a text of 0 and 1.
inline std::string SelectedFlags(SkinUI::CListUI* list, int count)
{
    std::string flags;
    for (int i = 0; i < count; ++i)
        flags += Item(list, i)->IsSelected() ? '1' : '0';
    return flags;
}

}  // namespace ListTest
