#include <doctest/doctest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SearchResult.h"

TEST_CASE("SortByScore: ascending unsigned 16-bit scores, equal scores in the order added, small and large lists")
{
    for (const size_t count : {size_t(0), size_t(1), size_t(7), size_t(100), size_t(5000)}) {
        CAPTURE(count);
        std::mt19937 random(12345);
        SearchResultList list;
        std::vector<uint16_t> scores;
        for (size_t index = 0; index < count; ++index) {
            // Wrapped scores (names shorter than a wildcard keyword) are large and sort last.
            const uint16_t score =
                index % 5 == 0 ? static_cast<uint16_t>(-1 - int(random() % 3)) : static_cast<uint16_t>(random() % 30);
            list.Add("C:\\path" + std::to_string(index), score);
            scores.push_back(score);
        }
        list.SortByScore();
        REQUIRE(list.size() == count);
        size_t previousIndex = 0;
        for (size_t at = 0; at < list.size(); ++at) {
            // Every path keeps its own score; the number in the path is the order of adding.
            const size_t index = std::stoul(std::string(list[at].path).substr(7));
            REQUIRE(index < count);
            CHECK(list[at].score == scores[index]);
            if (at > 0) {
                CHECK(list[at - 1].score <= list[at].score);
                if (list[at - 1].score == list[at].score)
                    CHECK(previousIndex < index);
            }
            previousIndex = index;
        }
    }
}

TEST_CASE("DeleteSearchResults gives back every byte a list holds: results, path text and blocks")
{
    const size_t before = SearchResultList::LiveBytes();
    SUBCASE("an empty list")
    {
        auto* list = new SearchResultList();
        DeleteSearchResults(list);
    }
    SUBCASE("a list of many long paths, sorted and cut")
    {
        auto* list = new SearchResultList();
        const std::string folder = "C:\\" + std::string(300, 'f') + "\\";
        for (int index = 0; index < 20000; ++index)
            list->Add(folder + std::to_string(index), uint16_t(index % 7));
        list->SortByScore();
        list->Truncate(10);
        CHECK(SearchResultList::LiveBytes() >= before + 20000 * folder.size());
        DeleteSearchResults(list);
    }
    SUBCASE("a list whose room was reserved and never filled")
    {
        auto* list = new SearchResultList();
        list->Reserve(100000, 1 << 20);
        CHECK(SearchResultList::LiveBytes() >= before + (1 << 20));
        DeleteSearchResults(list);
    }
    CHECK(SearchResultList::LiveBytes() == before);
    DeleteSearchResults(nullptr);
}

TEST_CASE("paths written in place: an unwritten room keeps nothing, and paths share blocks")
{
    SearchResultList list;
    char* room = list.PathRoom(5);
    memcpy(room, "C:\\ab", 6);
    list.CommitPath(5, 3);
    list.PathRoom(100);  // left unwritten: a path that did not pass the folder filter
    list.Add("C:\\cd", 4);
    REQUIRE(list.size() == 2);
    CHECK(std::string(list[0].path) == "C:\\ab");
    CHECK(std::string(list[1].path) == "C:\\cd");
    CHECK(list[1].path == list[0].path + 6);

    SearchResultList many;
    for (int index = 0; index < 100000; ++index)
        many.Add("C:\\Windows\\System32\\file" + std::to_string(index), 0);
    // One array of results and a few blocks of text: no allocation of its own per path.
    CHECK(double(many.MemoryBytes()) / many.size() < 40 + sizeof(SearchResult) + 8);
}
