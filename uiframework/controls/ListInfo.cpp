// The row styling a new list starts with.
#include "ListInterfaces.h"

#include <wchar.h>

#include "AttributeValues.h"

namespace SkinUI {

// A new list starts with vertically centred single-line text in opaque black and font -1. A colour
// of 0 means none, as DrawItemBk skips a 0 fill and a 0 line colour.
ListInfo::ListInfo()
    : columnCount(0), font(-1), textStyle(DT_VCENTER | DT_SINGLELINE), textPadding(), textColor(0xFF000000), bkColor(0),
      alternateBk(false), selectedTextColor(0xFF000000), selectedBkColor(0xFFC1E3FF), hotTextColor(0xFF000000),
      hotBkColor(0xFFE9F5FF), disabledTextColor(0xFFCCCCCC), disabledBkColor(0xFFFFFFFF), lineColor(0),
      showRowLine(false), showColumnLine(false), showHtml(false), multiExpandable(false), rightButtonSelects(false)
{
    // Every column rectangle starts at zero, since the RECT array gets no initializer.
    ZeroMemory(columns, sizeof(columns));
}

// Values are matched as substrings and in a fixed order, so a value naming several words ends with
// the last test that matches: "left center" gives centred text.
bool ApplyItemTextStyleAttribute(const wchar_t* name, const wchar_t* value, UINT& style)
{
    if (_wcsicmp(name, L"itemalign") == 0) {
        if (wcsstr(value, L"left") != NULL)
            style &= ~(DT_CENTER | DT_RIGHT);
        if (wcsstr(value, L"center") != NULL)
            style = (style & ~DT_RIGHT) | DT_CENTER;
        if (wcsstr(value, L"right") != NULL)
            style = (style & ~DT_CENTER) | DT_RIGHT;
        return true;
    }
    if (_wcsicmp(name, L"itemvalign") == 0) {
        if (wcsstr(value, L"top") != NULL)
            style &= ~(DT_VCENTER | DT_BOTTOM);
        // DrawText centres vertically only on a single line, so "vcenter" also sets DT_SINGLELINE
        // and drops word breaking.
        if (wcsstr(value, L"vcenter") != NULL)
            style = (style & ~(DT_BOTTOM | DT_WORDBREAK)) | DT_VCENTER | DT_SINGLELINE;
        if (wcsstr(value, L"bottom") != NULL)
            style = (style & ~DT_VCENTER) | DT_BOTTOM;
        return true;
    }
    if (_wcsicmp(name, L"itemendellipsis") == 0) {
        // Sets or clears the end ellipsis by the parsed boolean.
        style = ParseAttributeBool(value) ? (style | DT_END_ELLIPSIS) : (style & ~DT_END_ELLIPSIS);
        return true;
    }
    return false;
}

}  // namespace SkinUI
