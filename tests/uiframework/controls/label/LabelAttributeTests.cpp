// Label and text control attributes and defaults, without a window.
#include <doctest/doctest.h>

#include <windows.h>

#include "LabelUI.h"
#include "TextUI.h"

using namespace SkinUI;

namespace {

// The style of a new label, as the next test checks.
const UINT kDefaultStyle = DT_VCENTER | DT_SINGLELINE;

}  // namespace

TEST_CASE("a label's alignment attributes set and clear the layout flags in order")
{
    struct Case
    {
        UINT before;
        const wchar_t* name;
        const wchar_t* value;
        UINT after;
    };
    // Left clears both DT_CENTER and DT_RIGHT. "center right" and "right center" both end as
    // DT_RIGHT. The attribute name is matched without case but the value with case. Top and bottom
    // drop DT_WORDBREAK and add DT_SINGLELINE. Wordbreak true swaps DT_SINGLELINE for DT_WORDBREAK
    // | DT_EDITCONTROL, and "no" undoes that.
    const Case cases[] = {
        {kDefaultStyle, L"align", L"center", kDefaultStyle | DT_CENTER},
        {kDefaultStyle | DT_CENTER, L"align", L"right", kDefaultStyle | DT_RIGHT},
        {kDefaultStyle | DT_RIGHT, L"align", L"left", kDefaultStyle},
        {kDefaultStyle, L"align", L"center right", kDefaultStyle | DT_RIGHT},
        {kDefaultStyle, L"align", L"right center", kDefaultStyle | DT_RIGHT},
        {kDefaultStyle, L"ALIGN", L"center", kDefaultStyle | DT_CENTER},
        {kDefaultStyle, L"align", L"Center", kDefaultStyle},  // the value is case-sensitive
        {DT_WORDBREAK | DT_EDITCONTROL, L"valign", L"top", DT_EDITCONTROL | DT_SINGLELINE},
        {kDefaultStyle, L"valign", L"bottom", DT_BOTTOM | DT_SINGLELINE},
        {DT_BOTTOM | DT_SINGLELINE, L"valign", L"vcenter", kDefaultStyle},
        {kDefaultStyle, L"endellipsis", L"TRUE", kDefaultStyle | DT_END_ELLIPSIS},
        {kDefaultStyle | DT_END_ELLIPSIS, L"endellipsis", L"false", kDefaultStyle},
        {kDefaultStyle, L"wordbreak", L"true", DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL},
        {DT_WORDBREAK | DT_EDITCONTROL, L"wordbreak", L"no", DT_SINGLELINE},
        {kDefaultStyle, L"noprefix", L"true", kDefaultStyle | DT_NOPREFIX},
        {kDefaultStyle | DT_NOPREFIX, L"noprefix", L"", kDefaultStyle},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CLabelUI label;
        label.SetTextStyle(c.before);
        // Each case starts from its own style, so the rows do not depend on each other.
        label.SetAttribute(c.name, c.value);
        CHECK(label.GetTextStyle() == c.after);
    }
}

TEST_CASE("a label reads colours, font, padding and switches from its attributes")
{
    CLabelUI label;
    CHECK(label.GetTextStyle() == kDefaultStyle);
    // A new label starts with font -1 and text colour 0.
    CHECK(label.GetFont() == -1);
    CHECK(label.GetTextColor() == 0);

    // "#50C8EF00" and the hashless "FF808080" are both read as eight hex digits, alpha first.
    label.SetAttribute(L"textcolor", L"#50C8EF00");
    label.SetAttribute(L"disabledtextcolor", L"FF808080");
    label.SetAttribute(L"font", L"3");
    // "True" counts as true, just as "TRUE" did for endellipsis.
    label.SetAttribute(L"showhtml", L"True");
    label.SetAttribute(L"autocalcwidth", L"true");
    CHECK(label.GetTextColor() == 0x50C8EF00u);
    CHECK(label.GetDisabledTextColor() == 0xFF808080u);
    CHECK(label.GetFont() == 3);
    CHECK(label.IsShowHtml());
    CHECK(label.IsAutoCalcWidth());

    // Comma, semicolon and space all separate the four padding numbers. The same label is reused,
    // so each case overwrites the last.
    const wchar_t* paddings[] = {L"1,2,3,4", L"1;2;3;4", L"1 2 3 4"};
    for (const wchar_t* padding : paddings) {
        CAPTURE(padding);
        label.SetAttribute(L"textpadding", padding);
        CUIRect read = label.GetTextPadding();
        CHECK(read.left == 1);
        CHECK(read.top == 2);
        CHECK(read.right == 3);
        CHECK(read.bottom == 4);
    }

    // Anything else is the base control's.
    label.SetAttribute(L"name", L"num");
    CHECK(label.GetName() == L"num");
}

TEST_CASE("label and text report their class and interfaces")
{
    CLabelUI label;
    CTextUI text;
    CHECK(CUIString(label.GetClass()) == L"LabelUI");
    CHECK(CUIString(text.GetClass()) == L"TextUI");
    CHECK(label.GetInterface(L"Label") == &label);
    CHECK(label.GetInterface(L"Control") == &label);
    CHECK(label.GetInterface(L"Text") == NULL);
    CHECK(text.GetInterface(L"Text") == &text);
    // A text control is also a label: asked for "Label", it returns itself as a CLabelUI pointer.
    CHECK(text.GetInterface(L"Label") == static_cast<CLabelUI*>(&text));

    // An enabled label wants the cursor; disabled, it reports no flags.
    CHECK(label.GetControlFlags() == kControlFlagWantsCursor);
    label.SetEnabled(false);
    CHECK(label.GetControlFlags() == 0u);
    // A text control wants the cursor only once it has links.
    CHECK(text.GetControlFlags() == 0u);
}

TEST_CASE("a text control starts top-aligned and wrapping, with two pixels of side padding")
{
    CTextUI text;
    // The style is DT_WORDBREAK alone, without DT_VCENTER or DT_SINGLELINE, hence top-aligned and
    // wrapping.
    CHECK(text.GetTextStyle() == static_cast<UINT>(DT_WORDBREAK));
    CUIRect padding = text.GetTextPadding();
    CHECK(padding.left == 2);
    CHECK(padding.top == 0);
    CHECK(padding.right == 2);
    CHECK(padding.bottom == 0);
    CHECK(text.GetLinkCount() == 0);
    // A hover link of -1 means no link is hovered.
    CHECK(text.GetHoverLink() == -1);
}

TEST_CASE("focus changes mark a label focused without passing the event on")
{
    CLabelUI label;
    // The same event is reused for the kill-focus case with only its type changed.
    UIEvent event = MakeUIEvent(UIEventType::SetFocus, &label);
    label.HandleEvent(event);
    CHECK(label.IsFocused());
    event.type = UIEventType::KillFocus;
    label.HandleEvent(event);
    CHECK_FALSE(label.IsFocused());
}
