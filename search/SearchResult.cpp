#include "SearchResult.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "InlineText.h"

namespace {

std::atomic<size_t> g_liveBytes{0};

// Below this a comparison sort beats clearing 65,536 counters.
constexpr size_t kCountingSortThreshold = 2048;
// Text blocks start small (an application list is ten paths) and double up to this size, so
// that a list of any length wastes little and needs few blocks. The heap takes blocks above
// about 508 KiB from the system one by one and gives them back when freed, so that every
// list would fault its text in page by page; smaller ones it keeps and hands out again.
constexpr size_t kFirstTextBlock = 4096;
constexpr size_t kLargestGrownTextBlock = 256 * 1024;

}  // namespace

void* AllocateSearchResultBytes(size_t bytes)
{
    void* memory = HeapAlloc(GetProcessHeap(), 0, bytes ? bytes : 1);
    if (!memory)
        throw std::bad_alloc();
    g_liveBytes += bytes;
    return memory;
}

void FreeSearchResultBytes(void* memory, size_t bytes)
{
    if (!memory)
        return;
    HeapFree(GetProcessHeap(), 0, memory);
    g_liveBytes -= bytes;
}

SearchResultList::~SearchResultList()
{
    SearchResultAllocator<char> text;
    for (const TextBlock& block : m_blocks)
        text.deallocate(block.bytes, block.size);
}

void SearchResultList::AddTextBlock(size_t minimumBytes)
{
    const size_t grown =
        m_blocks.empty() ? kFirstTextBlock : std::min(m_blocks.back().size * 2, kLargestGrownTextBlock);
    const size_t size = std::max(minimumBytes, grown);
    m_blocks.reserve(m_blocks.size() + 1);  // so that the push below cannot fail
    char* bytes = SearchResultAllocator<char>().allocate(size);
    m_blocks.push_back(TextBlock{bytes, size});
    m_free = bytes;
    m_freeBytes = size;
}

void SearchResultList::Reserve(size_t results, size_t textBytes)
{
    m_results.reserve(m_results.size() + results);
    if (textBytes > m_freeBytes)
        AddTextBlock(textBytes);
}

void SearchResultList::ShareText(std::shared_ptr<const void> text)
{
    if (text && std::find(m_sharedText.begin(), m_sharedText.end(), text) == m_sharedText.end())
        m_sharedText.push_back(std::move(text));
}

char* SearchResultList::AllocateText(size_t bytes)
{
    if (bytes > m_freeBytes)
        AddTextBlock(bytes);
    char* text = m_free;
    m_free += bytes;
    m_freeBytes -= bytes;
    return text;
}

const char* SearchResultList::CopyText(const char* text, size_t length)
{
    char* copy = AllocateText(length + 1);
    CopyBytes(copy, text, length);
    copy[length] = '\0';
    return copy;
}

std::string SearchFolder::Path() const
{
    // Collected from the folder up and joined once.
    std::vector<const SearchFolder*> chain;
    size_t length = 0;
    for (const SearchFolder* folder = this; folder != nullptr; folder = folder->parent) {
        chain.push_back(folder);
        length += TextLength(folder->name) + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto folder = chain.rbegin(); folder != chain.rend(); ++folder) {
        if (folder != chain.rbegin())
            path += '\\';
        path += (*folder)->name;
    }
    return path;
}

std::string SearchResult::Path() const
{
    if (folder == nullptr)
        return name;
    return folder->Path().append(1, '\\').append(name);
}

void SearchResultList::Add(const SearchFolder* folder, const char* name, uint16_t score)
{
    m_results.push_back(SearchResult{folder, name, score});
    m_sorted = false;
}

const SearchFolder* SearchResultList::AddFolder(const char* text, size_t length)
{
    // The folder record first, at an address fit for its pointers, then its text.
    char* bytes = AllocateText(sizeof(SearchFolder) + alignof(SearchFolder) - 1 + length + 1);
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(bytes) + alignof(SearchFolder) - 1) &
                              ~static_cast<uintptr_t>(alignof(SearchFolder) - 1);
    SearchFolder* folder = reinterpret_cast<SearchFolder*>(aligned);
    char* name = reinterpret_cast<char*>(folder + 1);
    CopyBytes(name, text, length);
    name[length] = '\0';
    folder->parent = nullptr;
    folder->name = name;
    return folder;
}

std::pair<const SearchFolder*, const char*> SearchResultList::CopyPath(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    const SearchFolder* folder = slash == std::string::npos ? nullptr : AddFolder(path.c_str(), slash);
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return {folder, CopyText(path.c_str() + nameStart, path.size() - nameStart)};
}

void SearchResultList::AddPath(const std::string& path, uint16_t score)
{
    const auto copied = CopyPath(path);
    Add(copied.first, copied.second, score);
}

void SearchResultList::PlacePath(const std::string& path, uint16_t score)
{
    const auto copied = CopyPath(path);
    Place(copied.first, copied.second, score);
}

void SearchResultList::BeginPlacing(const uint16_t* scores, size_t count)
{
    // Counted over both, the results there first: equal scores keep the order of adding.
    m_nextSlot.assign(65536 + 1, 0);
    for (const SearchResult& result : m_results)
        ++m_nextSlot[result.score + 1u];
    for (size_t at = 0; at < count; ++at)
        ++m_nextSlot[scores[at] + 1u];
    for (size_t score = 1; score < m_nextSlot.size(); ++score)
        m_nextSlot[score] += m_nextSlot[score - 1];
    std::vector<SearchResult, SearchResultAllocator<SearchResult>> placed(m_results.size() + count);
    for (const SearchResult& result : m_results)
        placed[m_nextSlot[result.score]++] = result;
    m_results.swap(placed);
}

void SearchResultList::EndPlacing(bool complete)
{
    std::vector<uint32_t>().swap(m_nextSlot);
    if (!complete)
        m_results.clear();
    m_sorted = complete;
}

void SearchResultList::SortByScore()
{
    if (m_sorted)
        return;
    if (m_results.size() < kCountingSortThreshold) {
        std::stable_sort(m_results.begin(), m_results.end(),
                         [](const SearchResult& a, const SearchResult& b) { return a.score < b.score; });
        return;
    }
    // A half-hit keyword yields hundreds of thousands of results but only a few hundred
    // distinct scores: one counting pass and one pass of 8-byte moves.
    std::vector<uint32_t> firstSlot(65536 + 1, 0);
    for (const SearchResult& result : m_results)
        ++firstSlot[result.score + 1u];
    for (size_t score = 1; score < firstSlot.size(); ++score)
        firstSlot[score] += firstSlot[score - 1];
    std::vector<SearchResult, SearchResultAllocator<SearchResult>> sorted(m_results.size());
    for (const SearchResult& result : m_results)
        sorted[firstSlot[result.score]++] = result;
    m_results.swap(sorted);
}

void SearchResultList::Truncate(size_t count)
{
    if (count < m_results.size())
        m_results.resize(count);
}

size_t SearchResultList::MemoryBytes() const
{
    size_t bytes = m_results.capacity() * sizeof(SearchResult) + m_blocks.capacity() * sizeof(TextBlock);
    for (const TextBlock& block : m_blocks)
        bytes += block.size;
    return bytes;
}

size_t SearchResultList::LiveBytes()
{
    return g_liveBytes;
}

void DeleteSearchResults(SearchResultList* results)
{
    delete results;
}
