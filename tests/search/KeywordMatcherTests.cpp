#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KeywordMatcher.h"

namespace {

// Names placed at every offset within a 16-byte block, so the vector scan meets the name
// start, the keyword and the NUL on both sides of block edges.
struct ShiftedName {
    explicit ShiftedName(const std::string& name, size_t shift) : storage(name.size() + 64, 'Q') {
        const uintptr_t base = reinterpret_cast<uintptr_t>(storage.data());
        char* start = storage.data() + ((16 - base % 16) % 16) + shift;
        std::memcpy(start, name.c_str(), name.size() + 1);
        text = start;
    }
    std::vector<char> storage;
    const char* text;
};

}  // namespace

TEST_CASE("CKeywordMatcher: substring in any ASCII case, vector and byte-wise scans agree") {
    struct Case {
        const char* keyword;  // already lower-cased, as the engine hands it over
        std::string name;
        bool expected;
    };
    const std::string longName = std::string(1020, 'x') + "needle";
    const Case cases[] = {
        {"note", "Notepad.EXE", true},
        {"pad.exe", "Notepad.EXE", true},
        {"notepad.exe", "Notepad.EX", false},
        {"qzx", "aQZXb", true},
        {"qzx", "aqzyqzy", false},
        {"@", "mail`", false},          // OR-ing the case bit must not fold punctuation
        {"`", "mail@", false},
        {"[", "a{b", false},
        {"a", "", false},
        {"", "", true},                 // the empty keyword is in every name
        {"", "anything", true},
        {"文档", "我的文档.txt", true},
        {"文档", "文件.txt", false},
        {"é", "CAFÉ", false},           // only ASCII letters fold
        {"fe", "xxxxxxxxxxxxxxxf", false},  // a candidate right before the NUL
        {"ab", std::string(15, 'a') + "b", true},
        {"needle", longName, false},    // past the 1023 bytes that take part
        {"needle", std::string(1017, 'x') + "needle", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.keyword);
        CAPTURE(c.name.substr(0, 40));
        CHECK(CKeywordMatcher::ContainsFoldedPortable(c.name.c_str(), c.keyword, std::strlen(c.keyword)) ==
              c.expected);
        const CKeywordMatcher matcher(c.keyword, false);
        for (size_t shift = 0; shift < 16; ++shift) {
            const ShiftedName placed(c.name, shift);
            CAPTURE(shift);
            CHECK(matcher.Matches(placed.text) == c.expected);
            if (std::strlen(c.keyword) != 0) {
                for (size_t anchor = 0; anchor < std::strlen(c.keyword); ++anchor) {
                    CHECK(CKeywordMatcher::ContainsFoldedSse2(placed.text, c.keyword, std::strlen(c.keyword),
                                                              anchor) == c.expected);
                }
            }
        }
    }
}

TEST_CASE("CKeywordMatcher: wildcard mode matches the lower-cased name") {
    const CKeywordMatcher exe("*.exe", true);
    CHECK(exe.Matches("NOTEPAD.EXE"));
    CHECK_FALSE(exe.Matches("setup.exe.bak"));
    const CKeywordMatcher star("a*b", true);
    CHECK(star.Matches("AxB"));
    CHECK_FALSE(star.Matches("axbyb"));
}
