/*
 * Caps how many hit rows the result list takes, keeping the last place for a row that counts the
 * hits left out, and builds that row's title and text.
 */
#include "ResultRowBudget.h"

#include <stdio.h>

ResultRowBudget::ResultRowBudget(int rows) : m_rows(rows < 2 ? 2 : rows) {}

size_t ResultRowBudget::HitsThatFit(int shown, size_t waiting) const
{
    const size_t room = shown < m_rows ? static_cast<size_t>(m_rows - shown) : 0;
    if (waiting <= room)
        return waiting;
    // Example: 10000 rows, 9990 shown, 20 waiting: room is 10, so 9 hits are added and the tenth
    // place is left for the closing row.
    return room > 0 ? room - 1 : 0;
}

std::wstring ResultRowBudget::MoreHitsTitle()
{
    return L"\u66f4\u591a\u7ed3\u679c";  // "更多结果"
}

std::wstring ResultRowBudget::MoreHitsText(long long notShown)
{
    wchar_t text[96];
    // "还有%lld个文件未列出，请输入更多文字缩小范围"
    swprintf(text, sizeof(text) / sizeof(text[0]),
             L"\u8fd8\u6709%lld\u4e2a\u6587\u4ef6\u672a\u5217\u51fa\uff0c\u8bf7\u8f93\u5165\u66f4\u591a\u6587\u5b57"
             L"\u7f29\u5c0f\u8303\u56f4",
             notShown);
    return text;
}
