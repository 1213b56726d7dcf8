#include <doctest/doctest.h>

#include "SystemToolTable.h"

TEST_CASE("SystemToolTable: descriptions by command, commands by description")
{
    CHECK(SystemToolTable::DescriptionOf(L"NOTEPAD") == L"记事本");
    CHECK(SystemToolTable::DescriptionOf(L"mplayer2") == L"简易Widnows Media Player");  // the table's own spelling
    CHECK(SystemToolTable::DescriptionOf(L"notepad.exe") == L"");
    CHECK(SystemToolTable::DescriptionOf(L"") == L"");

    struct Case
    {
        const wchar_t* text;
        const wchar_t* command;
    };
    const Case cases[] = {
        {L"记事本", L"notepad"},  {L"磁盘", L"chkdsk"},  // first of four descriptions holding 磁盘, in code-unit order
        {L"Windows", L"mdsched"},                        // Latin letters sort before CJK code units
        {L"windows", L""},                               // case-sensitive
        {L"注册表", L"regedit"},                         // 注册表 sorts before 注册表编辑器
        {L"a", L"netstat"},                              // one letter already names a tool
        {L"", L"dvdplay"},                               // and so does nothing at all
        {L"不存在的工具", L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(SystemToolTable::CommandOf(c.text) == c.command);
    }
}
