#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KeywordMatcher.h"
#include "MatchedNames.h"

namespace {

struct SubstringCase
{
    const char* keyword;  // already lower-cased, as the engine hands it over
    std::string name;
    bool expected;
};

// Shared by the single-name matcher and the name-buffer scan, which must agree.
const std::vector<SubstringCase>& SubstringCases()
{
    static const std::vector<SubstringCase> cases = {
        {"note", "Notepad.EXE", true},
        {"pad.exe", "Notepad.EXE", true},
        {"notepad.exe", "Notepad.EX", false},
        {"qzx", "aQZXb", true},
        {"qzx", "aqzyqzy", false},
        {"@", "mail`", false},  // folding must not touch punctuation
        {"`", "mail@", false},
        {"[", "a{b", false},
        {"a", "", false},
        {"文档", "我的文档.txt", true},
        {"文档", "文件.txt", false},
        {"é", "CAFÉ", false},  // only ASCII letters fold
        {"fe", "xxxxxxxxxxxxxxxf", false},
        {"ab", std::string(15, 'a') + "b", true},
        {"needle", std::string(1020, 'x') + "needle", false},  // past the 1023 bytes that take part
        {"needle", std::string(1017, 'x') + "needle", true},
        {"ss", "s", false},
    };
    return cases;
}

}  // namespace

TEST_CASE("CKeywordMatcher: substring in any ASCII case within the first 1023 bytes")
{
    for (const SubstringCase& c : SubstringCases()) {
        CAPTURE(c.keyword);
        CAPTURE(c.name.substr(0, 40));
        CHECK(CKeywordMatcher(c.keyword, false).Matches(c.name.c_str()) == c.expected);
    }
    CHECK(CKeywordMatcher("", false).Matches("anything"));
    CHECK(CKeywordMatcher("", false).Matches(""));
}

TEST_CASE("CKeywordMatcher: wildcard mode matches the lower-cased name")
{
    const CKeywordMatcher exe("*.exe", true);
    CHECK(exe.Matches("NOTEPAD.EXE"));
    CHECK_FALSE(exe.Matches("setup.exe.bak"));
    const CKeywordMatcher star("a*b", true);
    CHECK(star.Matches("AxB"));
    CHECK_FALSE(star.Matches("axbyb"));
}

TEST_CASE("CMatchedNames marks exactly the names the single-name matcher accepts, with or without SSE2")
{
    // All the cases' names in one buffer, each at every alignment over a few rounds, with
    // neighbours that must stay unmarked.
    std::vector<char> buffer;
    struct Placed
    {
        size_t offset;
        const SubstringCase* source;
    };
    std::vector<Placed> placed;
    for (size_t round = 0; round < 16; ++round) {
        for (const SubstringCase& c : SubstringCases()) {
            buffer.insert(buffer.end(), round, 'Z');  // a name of `round` bytes before it
            buffer.push_back('\0');
            placed.push_back({buffer.size(), &c});
            buffer.insert(buffer.end(), c.name.begin(), c.name.end());
            buffer.push_back('\0');
        }
    }
    for (const SubstringCase& keywordCase : SubstringCases()) {
        const std::string keyword = keywordCase.keyword;
        CAPTURE(keyword);
        CMatchedNames vector;
        REQUIRE(vector.Collect(buffer.data(), buffer.size(), keyword, nullptr));
        CMatchedNames portable;
        REQUIRE(portable.CollectPortable(buffer.data(), buffer.size(), keyword, nullptr));
        for (const Placed& entry : placed) {
            const bool expected = CKeywordMatcher(keyword, false).Matches(buffer.data() + entry.offset);
            CHECK(vector.Contains(static_cast<uint32_t>(entry.offset)) == expected);
            CHECK(portable.Contains(static_cast<uint32_t>(entry.offset)) == expected);
        }
    }
}

namespace {

// Says "stop" from its `stopAt`-th question on.
struct StopAtQuestion final : CVolume::CancelSearchDelegate
{
    explicit StopAtQuestion(int stopAt) : stopAt(stopAt) {}
    bool IsSearchCancelled() override { return ++asked >= stopAt; }
    int stopAt;
    int asked = 0;
};

}  // namespace

TEST_CASE("CMatchedNames: a newer keyword stops the pass over the names within one block, not at its end")
{
    // 200 names of 20 bytes, none holding the keyword: a pass that is not stopped reads them all.
    std::vector<char> buffer;
    for (int index = 0; index < 200; ++index) {
        const std::string name = "component_" + std::to_string(1000000 + index) + ".x";
        buffer.insert(buffer.end(), name.begin(), name.end());
        buffer.push_back('\0');
    }
    for (const bool vector : {true, false}) {
        CAPTURE(vector);
        for (const int stopAt : {1, 2, 3}) {
            CAPTURE(stopAt);
            StopAtQuestion owner(stopAt);
            CMatchedNames names;
            const bool finished = vector ? names.Collect(buffer.data(), buffer.size(), "qzx", &owner)
                                         : names.CollectPortable(buffer.data(), buffer.size(), "qzx", &owner);
            CHECK_FALSE(finished);
            CHECK(owner.asked == stopAt);  // no question after the "stop"
        }
        StopAtQuestion never(1 << 30);
        CMatchedNames names;
        CHECK((vector ? names.Collect(buffer.data(), buffer.size(), "qzx", &never)
                      : names.CollectPortable(buffer.data(), buffer.size(), "qzx", &never)));
        CHECK(never.asked >= static_cast<int>(buffer.size() / 16));  // at least once per block
    }
}
