/*
 * Checks SearchResultList: SortByScore orders scores ascending and keeps ties in the order they
 * were added, and a batch placed by scores known up front ends in the same order a sort gives. It
 * also checks that an unfinished batch empties the list, that deleting a list gives back every
 * counted byte, and that results point at shared folders whose text stays put while the results
 * move.
 */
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
        // A fixed seed gives each list size the same scores on every run.
        std::mt19937 random(12345);
        SearchResultList list;
        std::vector<uint16_t> scores;
        for (size_t index = 0; index < count; ++index) {
            // Wrapped scores (names shorter than a wildcard keyword) are large and sort last.
            const uint16_t score =
                index % 5 == 0 ? static_cast<uint16_t>(-1 - int(random() % 3)) : static_cast<uint16_t>(random() % 30);
            list.AddPath("C:\\path" + std::to_string(index), score);
            scores.push_back(score);
        }
        list.SortByScore();
        REQUIRE(list.size() == count);
        // previousIndex holds the adding order of the result before, so two equal neighbours must
        // show a rising adding order.
        size_t previousIndex = 0;
        for (size_t at = 0; at < list.size(); ++at) {
            // Every path keeps its own score; the number in the path is the order of adding.
            const size_t index = std::stoul(list[at].Path().substr(7));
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

TEST_CASE("a batch placed by its scores gives the order SortByScore gives, results added before it included")
{
    struct Case
    {
        size_t before;  // results added before the batch
        size_t batch;
        bool addAfter;  // one more result added after the batch, then sorted
    };
    for (const Case& c : {Case{0, 0, false}, Case{0, 9, false}, Case{3, 40, false}, Case{50, 3000, false},
                          Case{4, 20, true}}) {
        CAPTURE(c.before);
        CAPTURE(c.batch);
        std::mt19937 random(777);
        std::vector<uint16_t> scores;
        // Every seventh score is 65535, the largest, and the rest fall in 0 to 11, so long runs of
        // ties test that the adding order is kept.
        for (size_t index = 0; index < c.before + c.batch + 1; ++index)
            scores.push_back(index % 7 == 0 ? static_cast<uint16_t>(65535) : static_cast<uint16_t>(random() % 12));
        const auto path = [](size_t index) { return "C:\\dir\\n" + std::to_string(index); };
        SearchResultList sorted;
        SearchResultList placed;
        for (size_t index = 0; index < c.before; ++index) {
            sorted.AddPath(path(index), scores[index]);
            placed.AddPath(path(index), scores[index]);
        }
        for (size_t index = c.before; index < c.before + c.batch; ++index)
            sorted.AddPath(path(index), scores[index]);
        // The placing is handed the whole batch's scores, in adding order, before any of its
        // results is placed.
        placed.BeginPlacing(scores.data() + c.before, c.batch);
        for (size_t index = c.before; index < c.before + c.batch; ++index) {
            // Both ways of placing: a whole path, and a folder and name the list already holds.
            if (index % 2 == 0 || placed.empty()) {
                placed.PlacePath(path(index), scores[index]);
            } else {
                // "C:\dir" is six characters; the name given to Place skips seven, the folder and
                // its separator, so path 5 gives "n5".
                const SearchFolder* folder = placed.AddFolder("C:\\dir", 6);
                placed.Place(folder, placed.CopyText(path(index).c_str() + 7, path(index).size() - 7), scores[index]);
            }
        }
        placed.EndPlacing(true);
        // One result added plainly after EndPlacing must still land where it does in the list
        // built only by AddPath and then sorted.
        if (c.addAfter) {
            sorted.AddPath(path(c.before + c.batch), scores[c.before + c.batch]);
            placed.AddPath(path(c.before + c.batch), scores[c.before + c.batch]);
        }
        sorted.SortByScore();
        placed.SortByScore();
        REQUIRE(placed.size() == sorted.size());
        for (size_t at = 0; at < sorted.size(); ++at) {
            CHECK(placed[at].Path() == sorted[at].Path());
            CHECK(placed[at].score == sorted[at].score);
        }
    }
}

TEST_CASE("a placed batch that stops midway leaves an empty list")
{
    SearchResultList list;
    list.AddPath("C:\\a", 1);
    const uint16_t scores[] = {3, 1, 2};
    list.BeginPlacing(scores, 3);
    list.PlacePath("C:\\b", 3);
    // EndPlacing(false) drops everything, including the result added before BeginPlacing.
    list.EndPlacing(false);
    CHECK(list.empty());
}

TEST_CASE("DeleteSearchResults gives back every byte a list holds: results, path text and blocks")
{
    // doctest runs this case once per subcase, so this count is taken afresh before each one, and
    // the final check compares against it.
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
            list->AddPath(folder + std::to_string(index), uint16_t(index % 7));
        list->SortByScore();
        list->Truncate(10);
        // Truncating to ten results still leaves the text counted: the bytes of all 20000 paths
        // stay held until the list is deleted.
        CHECK(SearchResultList::LiveBytes() >= before + 20000 * folder.size());
        DeleteSearchResults(list);
    }
    SUBCASE("a list whose room was reserved and never filled")
    {
        auto* list = new SearchResultList();
        // Room for 100000 results and 1 MiB of text is counted as soon as it is reserved, even
        // though nothing is added.
        list->Reserve(100000, 1 << 20);
        CHECK(SearchResultList::LiveBytes() >= before + (1 << 20));
        DeleteSearchResults(list);
    }
    CHECK(SearchResultList::LiveBytes() == before);
    // A null list must be accepted.
    DeleteSearchResults(nullptr);
}

TEST_CASE("a result's path is its folders' names and its name; folders stay put and are shared")
{
    SearchResultList list;
    list.AddPath("C:\\Windows\\notepad.exe", 3);
    list.AddPath("C:", 0);
    const SearchFolder* drive = list.AddFolder("D:", 2);
    // This folder lives on the stack and is linked to the drive folder the list holds; the list's
    // results only point at it.
    const SearchFolder docs{drive, "docs"};
    const SearchFolder* folder = &docs;
    list.Add(folder, list.CopyText("a.txt", 5), 1);
    list.Add(folder, list.CopyText("b.txt", 5), 1);
    REQUIRE(list.size() == 4);
    // "C:" has no separator, so this result gets no folder and its path is its name alone.
    CHECK(list[1].folder == nullptr);
    CHECK(folder->Path() == "D:\\docs");
    CHECK(list[0].Path() == "C:\\Windows\\notepad.exe");
    CHECK(std::string(list[0].name) == "notepad.exe");
    CHECK(list[1].Path() == "C:");
    CHECK(list[2].Path() == "D:\\docs\\a.txt");
    CHECK(list[3].Path() == "D:\\docs\\b.txt");
    CHECK(list[2].folder == list[3].folder);
    // Scores 3, 0, 1, 1 sort to 0, 1, 1, 3, so the notepad result moves from first to last and
    // must still point at the same folder.
    const SearchFolder* first = list[0].folder;
    list.SortByScore();
    CHECK(list[3].folder == first);  // results moved, text did not

    SearchResultList many;
    // With paths of up to 29 characters, the average cost per path must stay under
    // sizeof(SearchResult) plus 48 bytes.
    for (int index = 0; index < 100000; ++index)
        many.AddPath("C:\\Windows\\System32\\file" + std::to_string(index), 0);
    // One array of results and a few blocks of text: no allocation of its own per path.
    CHECK(double(many.MemoryBytes()) / many.size() < 40 + sizeof(SearchResult) + 8);
}
