/*
 * Specifies CControlUI attribute handling case by case: how pos, padding, bordersize, borderround,
 * float and floatalign read number and word lists, how colours, booleans, texts and cursor names
 * convert, where an attribute list's parsing stops, and how styles, default attributes and custom
 * attributes are stored and applied. Describe and Placement turn rectangles and fixed placement
 * into comparable strings. The later cases check side effects of setters: SetPos normalisation,
 * virtual window inheritance from a parent, and a control with no paint manager taking calls that
 * would otherwise reach one.
 */
#include <doctest/doctest.h>

#include "ControlUI.h"
#include "TestWindow.h"

#include <string>

using namespace SkinUI;
using namespace SkinTest;

namespace {

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Fixed position and size as "x,y,w,h".
std::string Placement(const CControlUI& control)
{
    // Position comes from the float position and size from the fixed width and height, so pos is
    // checked as x,y,w,h rather than as edges.
    const CUISize xy = control.GetFloatPosition();
    return std::to_string(xy.cx) + "," + std::to_string(xy.cy) + "," + std::to_string(control.GetFixedWidth()) + "," +
           std::to_string(control.GetFixedHeight());
}

}  // namespace

TEST_CASE("pos reads four numbers; short and malformed values keep what they do not give")
{
    struct Case
    {
        const wchar_t* before;
        const wchar_t* value;
        const char* expected;
    };
    const Case cases[] = {
        {L"", L"10,20,50,60", "10,20,40,40"},
        {L"", L"-1,10,20,30", "20,10,21,20"},
        {L"", L"10,-5,30,40", "10,40,20,45"},
        {L"", L"0 0 8 9", "0,0,8,9"},
        // Fewer numbers: the missing edges keep the current placement.
        {L"pos=\"10,20,50,60\"", L"5,6", "5,6,45,54"},
        {L"pos=\"10,20,50,60\"", L"5", "5,20,45,40"},
        {L"pos=\"10,20,50,60\"", L"", "10,20,40,40"},
        // A trailing separator ends the value too.
        {L"pos=\"10,20,50,60\"", L"1,2,", "1,2,49,58"},
        // Text that is not a number reads as 0, as a C conversion does; the next number
        // starts one character after where that conversion stopped.
        {L"", L"a,b,c,d", "0,0,0,0"},
        {L"", L"1,2,x3,4", "1,2,0,1"},
        // A width that would be negative is refused.
        {L"pos=\"10,20,50,60\"", L"50,60,10,20", "50,60,40,40"},
    };
    // With pos 10,20,50,60 already applied, value 5,6 keeps right 50 and bottom 60, so width
    // becomes 45 and height 54.
    for (const Case& c : cases) {
        CControlUI control;
        control.ApplyAttributeList(c.before);
        control.SetAttribute(L"pos", c.value);
        // The message reports the value's length to help identify the failing case.
        CHECK_MESSAGE(Placement(control) == c.expected, "value ", std::wstring(c.value).size(), " chars");
    }
}

TEST_CASE("padding, bordersize, borderround and float accept short lists")
{
    CControlUI control;
    control.SetAttribute(L"padding", L"1,2,3,4");
    CHECK(Describe(control.GetPadding()) == "1,2,3,4");
    control.SetAttribute(L"padding", L"9,8");
    CHECK(Describe(control.GetPadding()) == "9,8,3,4");

    control.SetAttribute(L"bordersize", L"1,2,3,4");
    CHECK(Describe(control.GetBorderSizes()) == "1,2,3,4");
    // Four per-side widths leave the uniform border size at 0.
    CHECK(control.GetBorderSize() == 0);
    control.SetAttribute(L"bordersize", L"7,");
    // A number with a trailing comma is a short list, not the uniform form, so only the left side
    // changes.
    CHECK(Describe(control.GetBorderSizes()) == "7,2,3,4");
    // One number: uniform border, per-side widths cleared.
    control.SetAttribute(L"bordersize", L"3");
    CHECK(control.GetBorderSize() == 3);
    CHECK(Describe(control.GetBorderSizes()) == "0,0,0,0");

    control.SetAttribute(L"borderround", L"6,7");
    CHECK(control.GetBorderRound().cx == 6);
    CHECK(control.GetBorderRound().cy == 7);
    control.SetAttribute(L"borderround", L"2");
    CHECK(control.GetBorderRound().cx == 2);
    CHECK(control.GetBorderRound().cy == 7);

    control.SetAttribute(L"float", L"true");
    CHECK(control.IsFloat());
    // The word true makes the control float with its percentages left at 0.
    CHECK(control.GetFloatPercent().left == 0.0);
    control.SetAttribute(L"float", L"false");
    CHECK_FALSE(control.IsFloat());
    control.SetAttribute(L"float", L"0.25,0.5,0.75,1");
    CHECK(control.IsFloat());
    CHECK(control.GetFloatPercent().left == 0.25);
    CHECK(control.GetFloatPercent().top == 0.5);
    CHECK(control.GetFloatPercent().right == 0.75);
    CHECK(control.GetFloatPercent().bottom == 1.0);
    control.SetAttribute(L"float", L"0.1,");
    // The short list 0.1, replaces only left; bottom keeps 1.0 from the previous value.
    CHECK(control.GetFloatPercent().left == 0.1);
    CHECK(control.GetFloatPercent().bottom == 1.0);
}

TEST_CASE("floatalign words change the alignment bits from where they are")
{
    struct Case
    {
        const wchar_t* words;
        UINT expected;
    };
    // Words apply left to right onto the bits built so far: right then center ends as center
    // alone, vcenter then top clears the vertical bit, null drops the bottom set before it, and
    // left leaves vcenter in place.
    const Case cases[] = {
        {L"center", kFloatAlignCenter},
        {L"right,bottom", kFloatAlignRight | kFloatAlignBottom},
        {L"right center", kFloatAlignCenter},
        {L"vcenter,top", 0},
        {L"bottom,null,right", kFloatAlignRight},
        {L"left,vcenter", kFloatAlignVCenter},
        {L"nonsense", 0},
        {L",,  ,", 0},
    };
    for (const Case& c : cases) {
        CControlUI control;
        control.SetAttribute(L"floatalign", c.words);
        CHECK(control.GetFloatAlign() == c.expected);
    }
}

TEST_CASE("colours, booleans, texts and the cursor table")
{
    CControlUI control;
    // A leading blank and a missing # are both accepted in colours, and boolean words match in any
    // letter case.
    control.ApplyAttributeList(L"bkcolor=\" #FF102030\" bkcolor2=\"FF405060\" bordercolor=\"#80FFFFFF\" "
                               L"forecolor=\"#01020304\" enabled=\"FALSE\" mouse=\"false\" visible=\"True\"");
    CHECK(control.GetBkColor() == 0xFF102030);
    CHECK(control.GetBkColor2() == 0xFF405060);
    CHECK(control.GetBorderColor() == 0x80FFFFFF);
    CHECK(control.GetForeColor() == 0x01020304);
    CHECK_FALSE(control.IsEnabled());
    CHECK_FALSE(control.IsMouseEnabled());
    CHECK(control.IsVisible());

    control.SetAttribute(L"tooltip", L"one<n>two");
    // Each <n> expands to a CR LF pair.
    CHECK(control.GetToolTip() == L"one\r\ntwo");
    control.SetAttribute(L"shortcut", L"xyz");
    // Only the first character of the value is kept.
    CHECK(control.GetShortcut() == L'x');
    // Attribute names match in any letter case.
    control.SetAttribute(L"TEXT", L"hello");
    CHECK(control.GetText() == L"hello");

    struct CursorCase
    {
        const wchar_t* name;
        WORD id;
    };
    // Cursor names match in any letter case and each maps to a fixed id.
    const CursorCase cursors[] = {
        {L"arrow", 32512},  {L"IBEAM", 32513},   {L"wait", 32514},     {L"cross", 32515},    {L"uparrow", 32516},
        {L"size", 32640},   {L"icon", 32641},    {L"sizenwse", 32642}, {L"sizenesw", 32643}, {L"sizewe", 32644},
        {L"sizens", 32645}, {L"sizeall", 32646}, {L"no", 32648},       {L"Hand", 32649},
    };
    for (const CursorCase& c : cursors) {
        control.SetAttribute(L"cursor", c.name);
        CHECK(control.GetCursor() == c.id);
    }
    control.SetAttribute(L"cursor", L"pointer");
    // pointer is accepted as another name for the same id as Hand.
    CHECK(control.GetCursor() == 32649);
}

TEST_CASE("attribute lists: separators, quotes and where parsing stops")
{
    struct Case
    {
        const wchar_t* list;
        int width;
        int height;
    };
    // An unquoted value stops parsing at once, a semicolon ends the list after the first pair, and
    // &quot; counts as a quote.
    const Case cases[] = {
        {L"width=\"8\" height=\"9\"", 8, 9},
        {L"width=\"8\",height=\"9\"", 8, 9},
        // Two blanks: the second name starts with a blank and is a custom attribute.
        {L"width=\"8\"  height=\"9\"", 8, 0},
        // An unclosed value stops the list; what came before stays.
        {L"width=\"8\" height=\"9", 8, 0},
        {L"width=8 height=\"9\"", 0, 0},
        {L"width=\"8\";height=\"9\"", 8, 0},
        {L"width=&quot;8&quot; height=&quot;9&quot;", 8, 9},
        {L"", 0, 0},
        {L"=\"\"", 0, 0},
    };
    for (const Case& c : cases) {
        CControlUI control;
        control.ApplyAttributeList(c.list);
        CHECK(control.GetFixedWidth() == c.width);
        CHECK(control.GetFixedHeight() == c.height);
    }
    CControlUI spaced;
    spaced.ApplyAttributeList(L"width=\"8\"  height=\"9\"");
    // The extra blank stays part of the next name, so the pair is stored as a custom attribute
    // named with a leading blank.
    REQUIRE(spaced.GetCustomAttribute(L" height") != NULL);
    CHECK(std::wstring(spaced.GetCustomAttribute(L" height")) == L"9");
}

TEST_CASE("custom attributes keep their first value; size setters ignore bad values")
{
    CControlUI control;
    control.SetAttribute(L"mydata", L"first");
    control.SetAttribute(L"mydata", L"second");
    // An empty value is not stored, so the lookup below yields NULL.
    control.SetAttribute(L"empty", L"");
    CHECK(std::wstring(control.GetCustomAttribute(L"mydata")) == L"first");
    CHECK(control.GetCustomAttribute(L"empty") == NULL);
    control.RemoveAllCustomAttributes();
    CHECK(control.GetCustomAttribute(L"mydata") == NULL);

    control.SetMinWidth(10);
    // Negative sizes are ignored and the previous value stays; zero is accepted.
    control.SetMinWidth(-1);
    CHECK(control.GetMinWidth() == 10);
    control.SetFixedWidth(30);
    control.SetFixedWidth(-5);
    CHECK(control.GetFixedWidth() == 30);
    control.SetFixedWidth(0);
    CHECK(control.GetFixedWidth() == 0);
    CHECK(control.GetMaxWidth() == 9999);
}

TEST_CASE("styles apply by name, first definition wins, and never recurse")
{
    TestWindow window;
    CPaintManagerUI& manager = window.Manager();
    CHECK(manager.AddStyle(L"wide", L"width=\"40\" height=\"12\""));
    // A second definition under the same name is refused and the first stays.
    CHECK_FALSE(manager.AddStyle(L"wide", L"width=\"99\""));
    manager.AddStyle(L"loopA", L"width=\"loopB\" height=\"5\"");
    manager.AddStyle(L"loopB", L"width=\"loopA\" height=\"6\"");
    manager.AddStyle(L"self", L"text=\"self\" width=\"7\"");
    manager.SetDefaultAttributes(L"Button", L"width=\"1\"");
    // Default attributes are replaced by a later call, unlike styles.
    manager.SetDefaultAttributes(L"Button", L"width=\"2\"");
    CHECK(std::wstring(manager.GetDefaultAttributes(L"Button")) == L"width=\"2\"");
    CHECK(manager.GetDefaultAttributes(L"Label") == NULL);

    CControlUI control;
    // The style lookups below go through this manager.
    control.SetManager(&manager, NULL, false);
    // Any attribute whose value names a style applies the style instead.
    control.SetAttribute(L"tooltip", L"wide");
    CHECK(control.GetFixedWidth() == 40);
    CHECK(control.GetFixedHeight() == 12);
    CHECK(control.GetToolTip().IsEmpty());

    // Styles naming each other, or themselves, end after one level.
    control.ApplyAttributeList(L"loopA");
    CHECK(control.GetFixedHeight() == 5);
    CHECK(control.GetFixedWidth() == 0);
    // Style self applies text and width, and its text value self is taken literally rather than
    // looked up again.
    control.SetAttribute(L"name", L"self");
    CHECK(control.GetText() == L"self");
    CHECK(control.GetFixedWidth() == 7);

    // "innerstyle" applies its pairs; the values are still looked up as styles.
    control.SetAttribute(L"innerstyle", L"minwidth=&quot;3&quot; height=&quot;wide&quot;");
    CHECK(control.GetMinWidth() == 3);
    CHECK(control.GetFixedHeight() == 12);
    control.SetManager(NULL, NULL, false);
}

TEST_CASE("setters with effect: SetPos normalises and virtual windows inherit")
{
    CControlUI control;
    // Right and bottom below left and top are raised to meet them, giving an empty rectangle at
    // 50,40.
    control.SetPos(CUIRect(50, 40, 10, 20));
    CHECK(Describe(control.GetPos()) == "50,40,50,40");
    CHECK(control.GetPosInParent().GetWidth() == 0);

    CControlUI child;
    child.SetManager(NULL, &control, false);
    control.SetVirtualWnd(L"page");
    // A child with no virtual window of its own reports its parent's; setting its own value then
    // takes precedence.
    CHECK(child.GetVirtualWnd() == L"page");
    child.SetVirtualWnd(L"own");
    CHECK(child.GetVirtualWnd() == L"own");

    CHECK(control.GetInterface(L"control") == &control);
    CHECK(control.GetInterface(L"Container") == NULL);
}

TEST_CASE("a control without a manager takes every call that would reach one")
{
    CControlUI parent;
    CControlUI control;
    control.SetManager(NULL, &parent, false);
    // Every call from here on would normally reach the paint manager; the case passes if none of
    // them crashes.
    control.RequestLayout();
    control.RequestParentLayout();
    control.InvalidateSelf();
    control.SetBkImage(L"file='a.png'");
    control.SetFocus();
    control.SetVisible(false);
    control.SetVisible(true);
    control.SetInternalVisible(false);
    control.SetVirtualWnd(L"page");
    control.ApplyAttributeList(L"some-style");
    control.SetAttribute(L"width", L"some-style");
    control.SetPos(CUIRect(0, 0, 10, 10));
    UIEvent timer = MakeUIEvent(UIEventType::Timer, &control);
    control.DispatchEvent(timer);
    UIEvent menu = MakeUIEvent(UIEventType::ContextMenu, &control);
    control.SetMenuNotifyEnabled(true);
    control.DispatchEvent(menu);
    // The position, image and width set without a manager are still recorded, and the style name
    // given for width yields 0.
    CHECK(control.GetPos().right == 10);
    CHECK(control.GetBkImage() == L"file='a.png'");
    CHECK(control.GetFixedWidth() == 0);
}
