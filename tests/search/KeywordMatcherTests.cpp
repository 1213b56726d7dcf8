/*
 * Checks that CKeywordMatcher accepts a name holding the lower-cased keyword in any ASCII case
 * within its first 1023 bytes, or matching its wildcard. It also checks that CMatchedNames,
 * scanning a buffer of NUL-terminated names with Collect or CollectPortable, marks exactly those
 * names. One shared case table feeds both kinds of test. The later tests cover how often the scan
 * asks whether to stop, and when found offsets move from a list to a bitmap.
 */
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
    // Static, so the vector outlives every test: the buffer test keeps pointers to its rows. '@'
    // and '`', like '[' and '{', differ only in the 0x20 bit, as the two cases of a letter do. The
    // needle rows frame the limit: after 1017 bytes the keyword fills bytes 1017 to 1022, while
    // after 1020 it would end at byte 1025.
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
    // An empty keyword accepts every name, the empty name too, unlike the "a" row whose name is
    // empty.
    CHECK(CKeywordMatcher("", false).Matches("anything"));
    CHECK(CKeywordMatcher("", false).Matches(""));
}

TEST_CASE("CKeywordMatcher: wildcard mode matches the lower-cased name")
{
    // The upper-case name matches, so wildcard mode compares against the name in lower case.
    // "setup.exe.bak" fails because its first ".exe" does not end the name.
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
    // Each round puts a filler name of `round` 'Z's and its NUL before every case name, so over 16
    // rounds each name starts at a shifted place in the buffer. In round 0 the filler is empty.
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
            // The single-name matcher is the reference, run on the name at that offset. Each
            // keyword is tried against every case's name, while the table only holds the answer
            // for its own pair.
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
    // Counts every question and answers true from the stopAt-th on, so stopAt 1 stops at the
    // first.
    bool IsSearchCancelled() override { return ++asked >= stopAt; }
    int stopAt;
    int asked = 0;
};

}  // namespace

TEST_CASE("CMatchedNames: a newer keyword stops the pass over the names at the next question, asked every few kilobytes")
{
    // 20,000 names of 20 bytes, every one holding the keyword: a pass that is not stopped
    // marks them all, one that stops marks only those before the question that stopped it.
    std::vector<char> buffer;
    for (int index = 0; index < 20000; ++index) {
        // "component_" plus seven digits plus ".x" is 19 bytes, 20 with the NUL, so the buffer
        // holds 400,000 bytes.
        const std::string name = "component_" + std::to_string(1000000 + index) + ".x";
        buffer.insert(buffer.end(), name.begin(), name.end());
        buffer.push_back('\0');
    }
    // At most this many 20-byte names fit between two questions. With stopAt 1 the bound is zero,
    // so nothing may be marked before the first question.
    const size_t namesPerPoll = CMatchedNames::kPollBytes / 20 + 1;
    for (const bool vector : {true, false}) {
        CAPTURE(vector);
        for (const int stopAt : {1, 2, 3}) {
            CAPTURE(stopAt);
            StopAtQuestion owner(stopAt);
            CMatchedNames names;
            // The last argument is the most names the list keeps; here all 20,000 are marked, so
            // the bitmap takes over.
            const bool finished = vector ? names.Collect(buffer.data(), buffer.size(), "component", &owner, 100)
                                         : names.CollectPortable(buffer.data(), buffer.size(), "component", &owner, 100);
            CHECK_FALSE(finished);
            CHECK(owner.asked == stopAt);  // no question after the "stop"
            CHECK(names.Count() <= (stopAt - 1) * namesPerPoll);
        }
        StopAtQuestion never(1 << 30);
        CMatchedNames names;
        CHECK((vector ? names.Collect(buffer.data(), buffer.size(), "component", &never, 100)
                      : names.CollectPortable(buffer.data(), buffer.size(), "component", &never, 100)));
        CHECK(names.Count() == 20000);
        CHECK_FALSE(names.IsListed());  // past the list's limit: the bitmap holds them
        // Once per few kilobytes, not once per block of sixteen bytes.
        CHECK(never.asked >= static_cast<int>(buffer.size() / CMatchedNames::kPollBytes));
        CHECK(never.asked <= static_cast<int>(buffer.size() / CMatchedNames::kPollBytes) + 3);
        // For 400,000 bytes this allows at most 195 questions, which together with the lower bound
        // needs a poll spacing of about 2 KB or more.
        CHECK(never.asked <= static_cast<int>(buffer.size() / 2048));
    }
}

TEST_CASE("CMatchedNames lists the few names it marks, in buffer order, and keeps them when moved to the bitmap")
{
    std::vector<char> buffer;
    std::vector<uint32_t> expected;
    for (int index = 0; index < 3000; ++index) {
        // Indices 7, 307, ..., 2707 get the "Rare_" prefix: ten names, whose starting offsets form
        // the expected list.
        const std::string name = (index % 300 == 7 ? "Rare_" : "common_") + std::to_string(index);
        if (index % 300 == 7)
            expected.push_back(static_cast<uint32_t>(buffer.size()));
        buffer.insert(buffer.end(), name.begin(), name.end());
        buffer.push_back('\0');
    }
    for (const bool vector : {true, false}) {
        CAPTURE(vector);
        CMatchedNames names;
        // A limit of 10 with exactly ten matches still keeps the list; the run below with a limit
        // of 9 does not.
        REQUIRE((vector ? names.Collect(buffer.data(), buffer.size(), "rare_", nullptr, 10)
                        : names.CollectPortable(buffer.data(), buffer.size(), "rare_", nullptr, 10)));
        REQUIRE(names.IsListed());
        CHECK(names.Listed() == expected);
        names.UseBitmap();
        for (const uint32_t offset : expected)
            CHECK(names.Contains(offset));
        CHECK_FALSE(names.Contains(0));
        CMatchedNames over;
        REQUIRE(over.Collect(buffer.data(), buffer.size(), "rare_", nullptr, 9));
        CHECK_FALSE(over.IsListed());
        CHECK(over.Count() == 10);
        for (const uint32_t offset : expected)
            CHECK(over.Contains(offset));
    }
}
