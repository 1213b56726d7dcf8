// One hit of the search engine as it travels to the main window, and the result lists the
// engine posts: heap objects that belong to the receiver once posted.
//
// A hit's full path is its folder's path, a backslash and its name. A folder is its own name
// and the folder that holds it, shared by every hit (and every folder) below it, so that a
// keyword found in half a million names costs a handful of allocations and 12 bytes per hit;
// the names lie in the volume's index, which the list keeps, or in the list's own text blocks.
// One DeleteSearchResults frees everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// A folder of hits: the texts of its chain of folders, joined by backslashes, make its path
// (its name alone when it has no parent: a drive "C:", or a whole folder path kept as one).
struct SearchFolder
{
    const SearchFolder* parent;
    const char* name;

    // The UTF-8 path of the folder, without a backslash at the end.
    std::string Path() const;
};

struct SearchResult
{
    const SearchFolder* folder;  // null when the path is the name alone
    const char* name;
    // Name length minus keyword length in bytes, modulo 65536: smaller is better. Names
    // shorter than a wildcard keyword wrap to large values and so sort last.
    uint16_t score;

    // The UTF-8 full path: folder, backslash and name.
    std::string Path() const;
};

// Every byte a result list holds is taken through these, which keep the count of bytes held
// by all lists of the process: what a list costs, and proof that freeing a list gives
// everything back. Allocation failure throws std::bad_alloc.
void* AllocateSearchResultBytes(size_t bytes);
void FreeSearchResultBytes(void* memory, size_t bytes);

template <typename Item>
struct SearchResultAllocator
{
    using value_type = Item;
    SearchResultAllocator() = default;
    template <typename Other>
    SearchResultAllocator(const SearchResultAllocator<Other>&)
    {
    }
    Item* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / sizeof(Item))
            throw std::bad_alloc();
        return static_cast<Item*>(AllocateSearchResultBytes(count * sizeof(Item)));
    }
    void deallocate(Item* items, size_t count) { FreeSearchResultBytes(items, count * sizeof(Item)); }
    // Items made without a value are left unset, as a plain array's would be: a list about to
    // be filled in sorted order is not written twice.
    template <typename Made>
    void construct(Made* item)
    {
        ::new (static_cast<void*>(item)) Made;
    }
    template <typename Made, typename... Arguments>
    void construct(Made* item, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(item)) Made(std::forward<Arguments>(arguments)...);
    }
    bool operator==(const SearchResultAllocator&) const { return true; }
    bool operator!=(const SearchResultAllocator&) const { return false; }
};

class SearchResultList
{
public:
    SearchResultList() = default;
    ~SearchResultList();
    SearchResultList(const SearchResultList&) = delete;
    SearchResultList& operator=(const SearchResultList&) = delete;

    size_t size() const { return m_results.size(); }
    bool empty() const { return m_results.empty(); }
    const SearchResult& operator[](size_t index) const { return m_results[index]; }
    const SearchResult* begin() const { return m_results.data(); }
    const SearchResult* end() const { return m_results.data() + m_results.size(); }

    // Copies the full path into the list, split at its last backslash.
    void AddPath(const std::string& path, uint16_t score);
    // A result whose folder and name live as long as the list (its own, or shared with it).
    void Add(const SearchFolder* folder, const char* name, uint16_t score);
    // A folder without parent whose name is a copy of the text, in the list's text.
    const SearchFolder* AddFolder(const char* text, size_t length);

    // Room for `results` more results and `textBytes` more bytes of text (NULs included),
    // so that a batch of known size goes into one allocation of each.
    void Reserve(size_t results, size_t textBytes = 0);
    // Keeps text that results of this list point into, which others share, until the list is
    // freed.
    void ShareText(std::shared_ptr<const void> text);
    // `bytes` of text that stay where they are until the list is freed.
    char* AllocateText(size_t bytes);
    // A NUL-terminated copy of the text.
    const char* CopyText(const char* text, size_t length);

    // Ascending by score compared as unsigned 16-bit numbers; equal scores keep the order in
    // which they were added. Only the results move, never the text.
    void SortByScore();

    // A batch put straight into score order, without a sort afterwards: BeginPlacing is given
    // the scores of the `count` results to come, in the order they will come; it puts the
    // list's results into score order and leaves room for the batch. Then exactly `count`
    // Place or PlacePath calls with those scores, then EndPlacing: the list is sorted as
    // SortByScore sorts it (the batch after the results already there), and stays so until
    // the next Add.
    void BeginPlacing(const uint16_t* scores, size_t count);
    void Place(const SearchFolder* folder, const char* name, uint16_t score)
    {
        m_results[m_nextSlot[score]++] = SearchResult{folder, name, score};
    }
    void PlacePath(const std::string& path, uint16_t score);
    // `complete`: every result of the batch was placed; otherwise the list is emptied (a
    // stopped search's list is dropped, and its unplaced rooms hold nothing).
    void EndPlacing(bool complete);
    // Keeps the first `count` results.
    void Truncate(size_t count);

    // Bytes this list holds: results (capacity) and text blocks.
    size_t MemoryBytes() const;

    // The number the engine gave the keyword this list answers (0: none), so that the window
    // drops answers to a keyword it no longer shows.
    uint32_t KeywordSequence() const { return m_keywordSequence; }
    void SetKeywordSequence(uint32_t sequence) { m_keywordSequence = sequence; }

    // Bytes held by every result list of the process.
    static size_t LiveBytes();

private:
    struct TextBlock
    {
        char* bytes;
        size_t size;
    };

    void AddTextBlock(size_t minimumBytes);
    // The folder and name of a full path, its text copied into the list.
    std::pair<const SearchFolder*, const char*> CopyPath(const std::string& path);

    std::vector<SearchResult, SearchResultAllocator<SearchResult>> m_results;
    std::vector<TextBlock, SearchResultAllocator<TextBlock>> m_blocks;
    std::vector<std::shared_ptr<const void>> m_sharedText;
    char* m_free = nullptr;  // unused end of the last text block
    size_t m_freeBytes = 0;
    uint32_t m_keywordSequence = 0;
    bool m_sorted = false;
    std::vector<uint32_t> m_nextSlot;  // while placing: by score, where its next result goes
};

// Frees a heap result list completely: results, texts and the list object.
void DeleteSearchResults(SearchResultList* results);
