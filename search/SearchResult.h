// One hit of the search engine as it travels to the main window, and the result lists the
// engine posts: heap objects that belong to the receiver once posted.
//
// A list holds its results in one array and every path in a few large text blocks that the
// results point into, so that a keyword found in half a million names costs a handful of
// allocations rather than one per hit, and one DeleteSearchResults frees everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

struct SearchResult
{
    const char* path;  // UTF-8 full path, NUL-terminated, held by the list the result is in
    // Name length minus keyword length in bytes, modulo 65536: smaller is better. Names
    // shorter than a wildcard keyword wrap to large values and so sort last.
    uint16_t score;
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

    // Copies the path into the list.
    void Add(const char* path, size_t length, uint16_t score);
    void Add(const std::string& path, uint16_t score) { Add(path.c_str(), path.size(), score); }

    // Room for `results` more results and `textBytes` more bytes of paths (NULs included),
    // so that a batch of known size goes into one allocation of each.
    void Reserve(size_t results, size_t textBytes = 0);
    // Where the next path of `length` bytes goes: the caller writes it and its NUL there, then
    // calls CommitPath, or leaves it unwritten (nothing is kept).
    char* PathRoom(size_t length);
    void CommitPath(size_t length, uint16_t score);

    // Ascending by score compared as unsigned 16-bit numbers; equal scores keep the order in
    // which they were added. Only the results move, never the path text.
    void SortByScore();
    // Keeps the first `count` results.
    void Truncate(size_t count);

    // Bytes this list holds: results (capacity) and text blocks.
    size_t MemoryBytes() const;

    // Bytes held by every result list of the process.
    static size_t LiveBytes();

private:
    struct TextBlock
    {
        char* bytes;
        size_t size;
    };

    void AddTextBlock(size_t minimumBytes);

    std::vector<SearchResult, SearchResultAllocator<SearchResult>> m_results;
    std::vector<TextBlock, SearchResultAllocator<TextBlock>> m_blocks;
    char* m_free = nullptr;  // unused end of the last text block
    size_t m_freeBytes = 0;
};

// Frees a heap result list completely: results, path text and the list object.
void DeleteSearchResults(SearchResultList* results);
