/*
 * Checks CListUI without a window: its starting row styling and selection state, and how its
 * attributes are parsed. The row styling lives in the ListInfo record returned by GetListInfo.
 * Item attributes edit that record: alignment flags are set and cleared in order, colours, images
 * and flags are read, and short padding lists keep their earlier fields. Header and layout
 * attributes are sent on to the header or the body. The last test turns multiple selection on and
 * then off.
 */
#include <doctest/doctest.h>

#include <string>

#include "ListTestTree.h"

using namespace SkinUI;
using namespace ListTest;

namespace {

// The text flags a new list starts with. They also serve as the "before" state in the alignment
// cases.
const UINT kDefaultStyle = DT_VCENTER | DT_SINGLELINE;

}  // namespace

TEST_CASE("a new list's row styling")
{
    CListUI list;
    const ListInfo* info = list.GetListInfo();
    CHECK(info->font == -1);
    CHECK(info->textStyle == kDefaultStyle);
    CHECK(info->textColor == 0xFF000000);
    CHECK(info->selectedBkColor == 0xFFC1E3FF);
    CHECK(info->hotBkColor == 0xFFE9F5FF);
    CHECK(info->disabledTextColor == 0xFFCCCCCC);
    CHECK(info->disabledBkColor == 0xFFFFFFFF);
    CHECK(info->bkColor == 0);
    // -1 means no selected row and no expanded row.
    CHECK(list.GetCurSel() == -1);
    CHECK(list.GetExpandedItem() == -1);
    CHECK(std::wstring(list.GetClass()) == L"ListUI");
    CHECK(list.GetInterface(L"List") == &list);
    // The owner interface is compared through a cast to IListOwnerUI. Under multiple inheritance
    // that pointer can differ from &list.
    CHECK(list.GetInterface(L"IListOwner") == static_cast<IListOwnerUI*>(&list));
    CHECK(list.GetControlFlags() == 1);
}

TEST_CASE("item alignment attributes set and clear the text flags in order")
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* value;
        UINT before;
        UINT after;
    };
    // Each case starts from its own "before" flags, which shows what a value clears. "right" over
    // DT_CENTER leaves only DT_RIGHT. "center right" applies both words in order, so DT_RIGHT
    // wins. "top" drops DT_VCENTER, leaving DT_SINGLELINE. "vcenter" drops DT_BOTTOM and
    // DT_WORDBREAK and restores DT_SINGLELINE. The attribute name matches in any case, and "TRUE"
    // counts as true.
    const Case cases[] = {
        {L"itemalign", L"center", kDefaultStyle, kDefaultStyle | DT_CENTER},
        {L"itemalign", L"right", kDefaultStyle | DT_CENTER, kDefaultStyle | DT_RIGHT},
        {L"itemalign", L"left", kDefaultStyle | DT_RIGHT, kDefaultStyle},
        {L"ItemAlign", L"center right", kDefaultStyle, kDefaultStyle | DT_RIGHT},
        {L"itemvalign", L"top", kDefaultStyle, DT_SINGLELINE},
        {L"itemvalign", L"bottom", kDefaultStyle, DT_SINGLELINE | DT_BOTTOM},
        {L"itemvalign", L"vcenter", DT_BOTTOM | DT_WORDBREAK, kDefaultStyle},
        {L"itemendellipsis", L"TRUE", kDefaultStyle, kDefaultStyle | DT_END_ELLIPSIS},
        {L"itemendellipsis", L"no", kDefaultStyle | DT_END_ELLIPSIS, kDefaultStyle},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.name) + L"=" + c.value);
        CListUI list;
        // SetItemTextStyle replaces the whole flag set, so the attribute acts on exactly c.before.
        list.SetItemTextStyle(c.before);
        list.SetAttribute(c.name, c.value);
        CHECK(list.GetListInfo()->textStyle == c.after);
    }
}

TEST_CASE("item colours, images and flags are read from their attributes")
{
    CListUI list;
    // itembkcolor is given without '#' and is still expected to parse to 0xFF040506.
    // itemshowrowline uses "True" to show that values are read without regard to case.
    list.ApplyAttributeList(L"itemtextcolor=\"#FF010203\" itembkcolor=\"FF040506\" itemselectedtextcolor=\"#FF070809\" "
                            L"itemselectedbkcolor=\"#FF0A0B0C\" itemhottextcolor=\"#FF0D0E0F\" "
                            L"itemhotbkcolor=\"#FF101112\" itemdisabledtextcolor=\"#FF131415\" "
                            L"itemdisabledbkcolor=\"#FF161718\" itemlinecolor=\"#FF191A1B\" itemfont=\"3\" "
                            L"itembkimage=\"a.png\" itemselectedimage=\"b.png\" itemhotimage=\"c.png\" "
                            L"itemdisabledimage=\"d.png\" itemaltbk=\"true\" itemshowrowline=\"True\" "
                            L"itemshowcolumnline=\"true\" itemshowhtml=\"true\" multiexpanding=\"true\" "
                            L"scrollselect=\"true\" fixedscrollbar=\"true\"");
    const ListInfo* info = list.GetListInfo();
    CHECK(info->textColor == 0xFF010203);
    CHECK(info->bkColor == 0xFF040506);
    CHECK(info->selectedTextColor == 0xFF070809);
    CHECK(info->selectedBkColor == 0xFF0A0B0C);
    CHECK(info->hotTextColor == 0xFF0D0E0F);
    CHECK(info->hotBkColor == 0xFF101112);
    CHECK(info->disabledTextColor == 0xFF131415);
    CHECK(info->disabledBkColor == 0xFF161718);
    CHECK(info->lineColor == 0xFF191A1B);
    CHECK(info->font == 3);
    CHECK(info->bkImage == L"a.png");
    CHECK(info->selectedImage == L"b.png");
    CHECK(info->hotImage == L"c.png");
    CHECK(info->disabledImage == L"d.png");
    CHECK(info->alternateBk);
    CHECK(info->showRowLine);
    CHECK(info->showColumnLine);
    CHECK(info->showHtml);
    CHECK(info->multiExpandable);
    CHECK(list.IsScrollSelect());
    CHECK(list.IsFixedScrollBar());
}

TEST_CASE("itemtextpadding with fewer than four numbers stops at its end and keeps the rest")
{
    struct Case
    {
        const wchar_t* value;
        RECT expected;
    };
    // Every list is first set to 1,2,3,4 and then given the case value. "5" changes only the left,
    // "6,7" left and top. The trailing comma in "8,9,10," leaves the bottom at 4, and an empty
    // value changes nothing.
    const Case cases[] = {
        {L"1,2,3,4", {1, 2, 3, 4}},  {L"5", {5, 2, 3, 4}}, {L"6,7", {6, 7, 3, 4}},
        {L"8,9,10,", {8, 9, 10, 4}}, {L"", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.value));
        CListUI list;
        list.SetAttribute(L"itemtextpadding", L"1,2,3,4");
        list.SetAttribute(L"itemtextpadding", c.value);
        CHECK(SameRect(list.GetListInfo()->textPadding, c.expected));
    }
}

TEST_CASE("header attributes: hidden, shown, background image; other names go to the layout")
{
    CListUI list;
    // "hidden" and "shown" toggle the header's visibility.
    list.SetAttribute(L"header", L"hidden");
    CHECK_FALSE(list.GetHeader()->IsVisible());
    list.SetAttribute(L"header", L"shown");
    CHECK(list.GetHeader()->IsVisible());
    list.SetAttribute(L"headerbkimage", L"h.png");
    CHECK(list.GetHeader()->GetBkImage() == L"h.png");
    // A vertical scrollbar asked of the list is created on the body, and the list reports the
    // body's. childpadding likewise lands on the body, while width stays on the list itself.
    list.SetAttribute(L"vscrollbar", L"true");
    CHECK(list.GetVScrollBar() != NULL);
    CHECK(list.GetVScrollBar() == list.GetBody()->GetVScrollBar());
    list.SetAttribute(L"childpadding", L"3");
    CHECK(list.GetBody()->GetChildPadding() == 3);
    list.SetAttribute(L"width", L"120");
    CHECK(list.GetFixedWidth() == 120);
}

TEST_CASE("switching multiple selection off clears the selection")
{
    CListUI list;
    list.SetMultiSelect(true);
    for (int i = 0; i < 4; ++i)
        list.AddChild(MakeRow());
    CHECK(list.SelectMultiItem(1));
    CHECK(list.SelectMultiItem(2));
    // Selecting row 2 a second time returns false and does not add to the count.
    CHECK_FALSE(list.SelectMultiItem(2));
    CHECK(list.GetSelectedCount() == 2);
    CHECK(list.UnSelectItem(1));
    CHECK(list.GetSelectedCount() == 1);
    // Turning multiple selection off drops every selected row, including the current one, and does
    // not keep one. SelectedFlags writes one character per row.
    list.SetMultiSelect(false);
    CHECK(list.GetSelectedCount() == 0);
    CHECK(list.GetCurSel() == -1);
    CHECK(SelectedFlags(&list, 4) == "0000");
}
