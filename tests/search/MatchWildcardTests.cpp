#include <doctest/doctest.h>

#include "MatchWildcard.h"

TEST_CASE("MatchWildcard: only the star is special, segments are taken at their first occurrence")
{
    struct Case
    {
        const char* pattern;
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"abc*", "abc", 1},  // the text is used up before the star
        {"abc*", "abcd", 0},
        {"a*b", "ab", 0},
        {"a*b", "axb", 0},
        {"a*b", "axbyb", 1},  // the first b is taken, "yb" is left over
        {"a**b", "ax", 0},    // the second star takes the rest
        {"a**b", "a", 1},
        {"a**b", "ba", -1},
        {"", "abc", 1},  // an empty pattern matches nothing
        {"", "", 1},
        {"*", "", 1},  // nor does anything match an empty text
        {"*", "x", 0},
        {"*.exe", "notepad.exe", 0},
        {"*.exe", "setup.exe.bak", 1},
        {"*.exe", "a.exe.exe", 1},  // the first .exe is not at the end
        {"*.exe", "notepad.txt", -1},
        {"abc", "abc", 0},
        {"abc", "abcd", 1},
        {"abc", "abd", -1},
        {"x*y*z", "x1y2z", 0},
        {"x*y*z", "x1z2y", 1},          // y is found, then the text is used up
        {"*中文*", "一个中文名字", 0},  // UTF-8 bytes compare like any other
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CAPTURE(c.text);
        CHECK(MatchWildcard(c.pattern, c.text) == c.expected);
    }
    CHECK(MatchWildcard(nullptr, "abc") == -1);
    CHECK(MatchWildcard("abc", nullptr) == -1);
}

TEST_CASE("LongestRequiredLiteral: only the segments before a star that takes the rest")
{
    struct Case
    {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"*.dll", ".dll"},    {"ab*cde*f", "cde"}, {"a**bc", "a"}, {"*.t**exe", ".t"},   {"**abc", ""},
        {"abc*", "abc"},      {"*", ""},           {"", ""},       {"x*yy***zzz", "yy"}, {"a*bb*bb", "bb"},
        {"readme", "readme"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CHECK(LongestRequiredLiteral(c.pattern) == c.expected);
    }
}
