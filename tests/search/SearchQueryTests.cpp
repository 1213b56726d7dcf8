/*
 * Checks how ParseSearchQuery splits typed text into the keyword, its lowered matching form, a
 * folder filter's drive letter and a wildcard flag.
 */
#include <doctest/doctest.h>

#include <string>

#include "SearchQuery.h"

TEST_CASE("a typed text is read once into the keyword, its matching form and the folder filter")
{
    struct Case
    {
        std::string typed;
        std::string keyword;
        std::string lowered;
        char filterDrive;
        bool wildcard;
    };
    // The Wine prefix's C: drive holds a Windows folder, so the filter is active there.
    const Case cases[] = {
        {"NotePad", "NotePad", "notepad", 0, false},
        {"*.DLL", "*.DLL", "*.dll", 0, true},
        {"C:\\Windows:NoTe", "NoTe", "note", 'c', false},
        {"c:\\Windows:Sys*", "Sys*", "sys*", 'c', true},
        {"Q:\\NoSuchFolder:Note", "Q:\\NoSuchFolder:Note", "q:\\nosuchfolder:note", 0, false},
        {"文档ABC", "文档ABC", "文档abc", 0, false},
        {std::string(1100, 'X'), std::string(1100, 'X'), std::string(1023, 'x'), 0, false},
        {std::string("Ab\0Cd", 5), std::string("Ab\0Cd", 5), "ab", 0, false},
    };
    // A "drive:\folder:keyword" text whose folder exists keeps only the text after the folder's
    // colon as its keyword, with a lowercase filter drive. A missing folder leaves the whole text
    // as the keyword. The lowered form stops at 1023 characters and at an embedded NUL, while the
    // keyword keeps every character.
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        const SearchQuery query = ParseSearchQuery(c.typed);
        CHECK(query.keyword == c.keyword);
        CHECK(query.lowered == c.lowered);
        CHECK(query.filterDrive == c.filterDrive);
        CHECK(query.wildcard == c.wildcard);
    }
}
