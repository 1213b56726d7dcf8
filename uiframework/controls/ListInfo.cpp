// The row styling a new list starts with.
#include "ListInterfaces.h"

namespace SkinUI {

ListInfo::ListInfo()
    : columnCount(0), font(-1), textStyle(DT_VCENTER | DT_SINGLELINE), textPadding(), textColor(0xFF000000), bkColor(0),
      alternateBk(false), selectedTextColor(0xFF000000), selectedBkColor(0xFFC1E3FF), hotTextColor(0xFF000000),
      hotBkColor(0xFFE9F5FF), disabledTextColor(0xFFCCCCCC), disabledBkColor(0xFFFFFFFF), lineColor(0),
      showRowLine(false), showColumnLine(false), showHtml(false), multiExpandable(false), rightButtonSelects(false)
{
    ZeroMemory(columns, sizeof(columns));
}

}  // namespace SkinUI
