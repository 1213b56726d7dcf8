// The skin attributes every control understands, attribute lists and styles. Unknown
// names are kept as custom attributes for the application to read.

#include "ControlUI.h"

#include "AttributeValues.h"
#include "PaintManagerUI.h"

#include <wchar.h>

namespace SkinUI {

namespace {

// Pairs a word accepted by the "cursor" attribute with the id handed to SetCursor.
struct CursorName
{
    const wchar_t* name;
    WORD id;
};

// The "cursor" setter searches this table without regard to case; a word that is not listed leaves
// the cursor unchanged.
const CursorName kCursorNames[] = {
    {L"arrow", 32512},  {L"ibeam", 32513},   {L"wait", 32514},     {L"cross", 32515},    {L"uparrow", 32516},
    {L"size", 32640},   {L"icon", 32641},    {L"sizenwse", 32642}, {L"sizenesw", 32643}, {L"sizewe", 32644},
    {L"sizens", 32645}, {L"sizeall", 32646}, {L"no", 32648},       {L"hand", 32649},
};

// Applies the words of "floatalign" to the current bits.
UINT ApplyFloatAlignWords(UINT align, const wchar_t* value)
{
    // Each word ORs in its set bits and strips its clear bits, so a later word on the same axis
    // overrides an earlier one, while words on the other axis are kept.
    struct Word
    {
        const wchar_t* word;
        UINT set;
        UINT clear;
    };
    // Example: starting from kFloatAlignCenter, "right" gives (center | right) & ~center, which is
    // right alone; a following "left" then clears right and leaves no horizontal bits.
    static const Word kWords[] = {
        {L"left", 0, kFloatAlignCenter | kFloatAlignRight},  {L"center", kFloatAlignCenter, kFloatAlignRight},
        {L"right", kFloatAlignRight, kFloatAlignCenter},     {L"top", 0, kFloatAlignVCenter | kFloatAlignBottom},
        {L"vcenter", kFloatAlignVCenter, kFloatAlignBottom}, {L"bottom", kFloatAlignBottom, kFloatAlignVCenter},
    };
    const wchar_t* p = value;
    // Words are split on any run of commas and spaces, so "right, bottom" and "right,,bottom" read
    // the same.
    while (*p != L'\0') {
        while (*p == L',' || *p == L' ')
            ++p;
        const wchar_t* start = p;
        while (*p != L'\0' && *p != L',' && *p != L' ')
            ++p;
        const CUIString word(start, static_cast<int>(p - start));
        // An empty word only appears after separators at the end of the value; the loop test then
        // finds the terminator and stops.
        if (word.IsEmpty())
            continue;
        // "null" clears every bit, including bits set by earlier words, but later words still
        // apply: "right,null,bottom" leaves only the bottom bit.
        if (word.CompareNoCase(L"null") == 0) {
            align = 0;
            continue;
        }
        // Unknown words are skipped silently; the words in the table differ, so at most one entry
        // matches.
        for (const Word& known : kWords) {
            if (word.CompareNoCase(known.word) == 0)
                align = (align | known.set) & ~known.clear;
        }
    }
    return align;
}

}  // namespace

// Applies one name/value pair; a null name is ignored and a null value is read as an empty string.
void CControlUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (name == NULL)
        return;
    if (value == NULL)
        value = L"";

    // A value that names a style applies the style instead; values inside a style are
    // never looked up again, so styles naming each other cannot recurse.
    if (m_styleDepth == 0 && m_manager != NULL) {
        // Any value that matches a style name replaces the attribute, and the attribute's own name
        // is then not used: bkcolor="mystyle" applies the pairs of "mystyle" rather than setting a
        // colour.
        const wchar_t* style = m_manager->GetStyle(value);
        if (style != NULL) {
            // The depth stays raised while the style's pairs run, so a value inside a style that
            // names another style is set as plain text.
            ++m_styleDepth;
            ApplyAttributePairs(style, false);
            --m_styleDepth;
            return;
        }
    }

    typedef void (*Setter)(CControlUI * control, const wchar_t* value);
    struct Attribute
    {
        const wchar_t* name;
        Setter set;
    };
    // Built once and matched case-insensitively in table order; names without an entry fall
    // through to custom attributes.
    static const Attribute kAttributes[] = {
        {L"pos",
         [](CControlUI* c, const wchar_t* v) {
             // Values missing from a short list keep the current ones.
             int edges[4] = {c->m_fixedXY.cx, c->m_fixedXY.cy, c->m_fixedXY.cx + c->m_fixedWidth,
                             c->m_fixedXY.cy + c->m_fixedHeight};
             // "pos" is left,top,right,bottom, with missing values taken from the current position
             // and size; if nothing parses, nothing changes.
             if (ParseAttributeInts(v, edges, 4) == 0)
                 return;
             // A negative left or top uses the right or bottom value as the position. Example:
             // "10,20,110,60" gives position (10,20), width 100 and height 40.
             c->SetFloatPosition(CUISize(edges[0] < 0 ? edges[2] : edges[0], edges[1] < 0 ? edges[3] : edges[1]));
             c->SetFixedWidth(edges[2] - edges[0]);
             c->SetFixedHeight(edges[3] - edges[1]);
         }},
        {L"float",
         [](CControlUI* c, const wchar_t* v) {
             // Without a comma the value is only an on/off switch; with commas it sets the four
             // fractions and always turns float on.
             if (wcschr(v, L',') == NULL) {
                 c->SetFloat(ParseAttributeBool(v));
                 return;
             }
             double fractions[4] = {c->m_floatPercent.left, c->m_floatPercent.top, c->m_floatPercent.right,
                                    c->m_floatPercent.bottom};
             // The count is not checked, so fractions that do not parse keep their current values,
             // for example "0.5,0" changes only left and top.
             ParseAttributeDoubles(v, fractions, 4);
             const FloatPercent percent = {fractions[0], fractions[1], fractions[2], fractions[3]};
             c->SetFloatPercent(percent);
             c->SetFloat(true);
         }},
        {L"floatalign",
         [](CControlUI* c, const wchar_t* v) { c->SetFloatAlign(ApplyFloatAlignWords(c->m_floatAlign, v)); }},
        {L"padding",
         [](CControlUI* c, const wchar_t* v) {
             int edges[4] = {c->m_padding.left, c->m_padding.top, c->m_padding.right, c->m_padding.bottom};
             // Padding changes only when at least one number parses; edges that are not given keep
             // their current values.
             if (ParseAttributeInts(v, edges, 4) > 0)
                 c->SetPadding(CUIRect(edges[0], edges[1], edges[2], edges[3]));
         }},
        {L"gradient", [](CControlUI* c, const wchar_t* v) { c->SetGradient(v); }},
        {L"bkcolor", [](CControlUI* c, const wchar_t* v) { c->SetBkColor(ParseAttributeColor(v, true)); }},
        {L"bkcolor1", [](CControlUI* c, const wchar_t* v) { c->SetBkColor(ParseAttributeColor(v, true)); }},
        {L"bkcolor2", [](CControlUI* c, const wchar_t* v) { c->SetBkColor2(ParseAttributeColor(v, true)); }},
        {L"bkcolor3", [](CControlUI* c, const wchar_t* v) { c->SetBkColor3(ParseAttributeColor(v, true)); }},
        {L"forecolor", [](CControlUI* c, const wchar_t* v) { c->SetForeColor(ParseAttributeColor(v, true)); }},
        {L"bordercolor", [](CControlUI* c, const wchar_t* v) { c->SetBorderColor(ParseAttributeColor(v)); }},
        {L"focusbordercolor", [](CControlUI* c, const wchar_t* v) { c->SetFocusBorderColor(ParseAttributeColor(v)); }},
        {L"colorhsl", [](CControlUI* c, const wchar_t* v) { c->SetColorHsl(ParseAttributeBool(v)); }},
        {L"bordersize",
         [](CControlUI* c, const wchar_t* v) {
             // A single number sets the uniform border and zeroes the per-side sizes; a list with
             // commas sets only the per-side sizes and leaves the uniform size as it was.
             if (wcschr(v, L',') == NULL) {
                 c->SetBorderSize(ParseAttributeInt(v));
                 c->SetBorderSizes(CUIRect(0, 0, 0, 0));
                 return;
             }
             int sides[4] = {c->m_borderSizes.left, c->m_borderSizes.top, c->m_borderSizes.right,
                             c->m_borderSizes.bottom};
             ParseAttributeInts(v, sides, 4);
             c->SetBorderSizes(CUIRect(sides[0], sides[1], sides[2], sides[3]));
         }},
        {L"leftbordersize", [](CControlUI* c, const wchar_t* v) { c->SetLeftBorderSize(ParseAttributeInt(v)); }},
        {L"topbordersize", [](CControlUI* c, const wchar_t* v) { c->SetTopBorderSize(ParseAttributeInt(v)); }},
        {L"rightbordersize", [](CControlUI* c, const wchar_t* v) { c->SetRightBorderSize(ParseAttributeInt(v)); }},
        {L"bottombordersize", [](CControlUI* c, const wchar_t* v) { c->SetBottomBorderSize(ParseAttributeInt(v)); }},
        {L"borderstyle", [](CControlUI* c, const wchar_t* v) { c->SetBorderStyle(ParseAttributeInt(v)); }},
        {L"borderround",
         [](CControlUI* c, const wchar_t* v) {
             int corner[2] = {c->m_borderRound.cx, c->m_borderRound.cy};
             // One number changes only the horizontal radius; the second value defaults to the
             // current vertical radius.
             if (ParseAttributeInts(v, corner, 2) > 0)
                 c->SetBorderRound(CUISize(corner[0], corner[1]));
         }},
        {L"bkimage", [](CControlUI* c, const wchar_t* v) { c->SetBkImage(v); }},
        {L"foreimage", [](CControlUI* c, const wchar_t* v) { c->SetForeImage(v); }},
        {L"width", [](CControlUI* c, const wchar_t* v) { c->SetFixedWidth(ParseAttributeInt(v)); }},
        {L"height", [](CControlUI* c, const wchar_t* v) { c->SetFixedHeight(ParseAttributeInt(v)); }},
        {L"minwidth", [](CControlUI* c, const wchar_t* v) { c->SetMinWidth(ParseAttributeInt(v)); }},
        {L"minheight", [](CControlUI* c, const wchar_t* v) { c->SetMinHeight(ParseAttributeInt(v)); }},
        {L"maxwidth", [](CControlUI* c, const wchar_t* v) { c->SetMaxWidth(ParseAttributeInt(v)); }},
        {L"maxheight", [](CControlUI* c, const wchar_t* v) { c->SetMaxHeight(ParseAttributeInt(v)); }},
        {L"name", [](CControlUI* c, const wchar_t* v) { c->SetName(v); }},
        {L"drag", [](CControlUI* c, const wchar_t* v) { c->SetDragEnabled(ParseAttributeBool(v)); }},
        {L"drop", [](CControlUI* c, const wchar_t* v) { c->SetDropEnabled(ParseAttributeBool(v)); }},
        {L"resourcetext", [](CControlUI* c, const wchar_t* v) { c->SetResourceText(ParseAttributeBool(v)); }},
        {L"text", [](CControlUI* c, const wchar_t* v) { c->SetText(v); }},
        {L"tooltip", [](CControlUI* c, const wchar_t* v) { c->SetToolTip(v); }},
        {L"userdata", [](CControlUI* c, const wchar_t* v) { c->SetUserData(v); }},
        {L"enabled", [](CControlUI* c, const wchar_t* v) { c->SetEnabled(ParseAttributeBool(v)); }},
        {L"mouse", [](CControlUI* c, const wchar_t* v) { c->SetMouseEnabled(ParseAttributeBool(v)); }},
        {L"keyboard", [](CControlUI* c, const wchar_t* v) { c->SetKeyboardEnabled(ParseAttributeBool(v)); }},
        {L"visible", [](CControlUI* c, const wchar_t* v) { c->SetVisible(ParseAttributeBool(v)); }},
        {L"shortcut", [](CControlUI* c, const wchar_t* v) { c->SetShortcut(v[0]); }},
        {L"menu", [](CControlUI* c, const wchar_t* v) { c->SetMenuNotifyEnabled(ParseAttributeBool(v)); }},
        {L"cursor",
         [](CControlUI* c, const wchar_t* v) {
             // Compared without regard to case, and the first matching word wins; an unknown word
             // makes no call at all.
             for (const CursorName& cursor : kCursorNames) {
                 if (_wcsicmp(v, cursor.name) == 0) {
                     c->SetCursor(cursor.id);
                     return;
                 }
             }
         }},
        {L"virtualwnd", [](CControlUI* c, const wchar_t* v) { c->SetVirtualWnd(v); }},
        {L"innerstyle", [](CControlUI* c, const wchar_t* v) { c->ApplyAttributePairs(v, true); }},
    };

    // Stops at the first matching name, so each name runs exactly one setter.
    for (const Attribute& attribute : kAttributes) {
        if (_wcsicmp(name, attribute.name) == 0) {
            attribute.set(this, value);
            return;
        }
    }
    // Unmatched names are kept, with the value after the null-to-empty change, for the application
    // to read later.
    AddCustomAttribute(name, value);
}

// The whole list may itself be a style name; otherwise its pairs are parsed with style lookup on
// for each value.
void CControlUI::ApplyAttributeList(const wchar_t* list)
{
    if (list == NULL)
        return;
    if (m_styleDepth == 0 && m_manager != NULL) {
        const wchar_t* style = m_manager->GetStyle(list);
        if (style != NULL) {
            ++m_styleDepth;
            ApplyAttributePairs(style, false);
            --m_styleDepth;
            return;
        }
    }
    ApplyAttributePairs(list, true);
}

// Parses name="value" pairs, each separated from the next by a single space or comma, for example
// width="20" height="30".
void CControlUI::ApplyAttributePairs(const wchar_t* list, bool lookUpStyles)
{
    if (list == NULL)
        return;
    CUIString text(list);
    // Encoded quotes are decoded before scanning, so they delimit values just like plain quotes.
    text.Replace(L"&quot;", L"\"");

    // With lookup off, the depth is raised so that SetAttribute treats every value in this list as
    // plain text.
    if (!lookUpStyles)
        ++m_styleDepth;
    const wchar_t* p = text.GetData();
    while (*p != L'\0') {
        const wchar_t* nameStart = p;
        while (*p != L'\0' && *p != L'=')
            ++p;
        const CUIString name(nameStart, static_cast<int>(p - nameStart));
        // A name not followed directly by =" stops parsing; pairs that were already applied remain
        // in effect.
        if (*p++ != L'=' || *p++ != L'"')
            break;
        const wchar_t* valueStart = p;
        while (*p != L'\0' && *p != L'"')
            ++p;
        // A value without a closing quote is dropped and parsing ends.
        if (*p != L'"')
            break;
        const CUIString value(valueStart, static_cast<int>(p - valueStart));
        ++p;
        SetAttribute(name, value);
        // Exactly one separator is consumed after each closing quote; the end of the text or any
        // other character ends the loop.
        if (*p != L' ' && *p != L',')
            break;
        ++p;
    }
    // Restores the depth raised above, so later calls look up styles again.
    if (!lookUpStyles)
        --m_styleDepth;
}

}  // namespace SkinUI
