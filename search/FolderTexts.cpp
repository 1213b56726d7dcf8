#include "FolderTexts.h"

#include <algorithm>

#include "InlineText.h"

namespace {

constexpr size_t kFirstSlots = 1024;
// Blocks start small (most volumes hold few folders) and double up to this size.
constexpr size_t kFirstTextBlock = 4096;
constexpr size_t kLargestTextBlock = 256 * 1024;

}  // namespace

struct CFolderTexts::TextStore
{
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t lastBlockSize = 0;
    char* free = nullptr;
    size_t freeBytes = 0;
    size_t totalBytes = 0;

    char* Allocate(size_t bytes)
    {
        if (bytes > freeBytes) {
            const size_t grown = blocks.empty() ? kFirstTextBlock : std::min(lastBlockSize * 2, kLargestTextBlock);
            const size_t size = std::max(bytes, grown);
            blocks.emplace_back(new char[size]);
            lastBlockSize = size;
            totalBytes += size;
            free = blocks.back().get();
            freeBytes = size;
        }
        char* text = free;
        free += bytes;
        freeBytes -= bytes;
        return text;
    }
};

CFolderTexts::CFolderTexts()
{
    Clear();
}

void CFolderTexts::Clear()
{
    m_store = std::make_shared<TextStore>();
    m_prefixes.clear();
    m_prefixes.push_back(Prefix{"", 0, 0, -1});  // kEmptyPrefix
    m_slots.assign(kFirstSlots, Slot{0, Entry{0, nullptr}});
    m_used = 0;
}

const CFolderTexts::Entry* CFolderTexts::Find(uint64_t reference) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = Hash(reference) & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.reference == reference)
            return &slot.entry;
        if (slot.reference == 0)
            return nullptr;
    }
}

void CFolderTexts::Remember(uint64_t reference, uint32_t prefix, const char* textForChildren)
{
    // At most three quarters full: a probe then meets few other references on its way.
    if ((m_used + 1) * 4 > m_slots.size() * 3) {
        std::vector<Slot> old(m_slots.size() * 2, Slot{0, Entry{0, nullptr}});
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old) {
            if (slot.reference != 0)
                Remember(slot.reference, slot.entry.prefix, slot.entry.text);
        }
    }
    const size_t mask = m_slots.size() - 1;
    size_t at = Hash(reference) & mask;
    while (m_slots[at].reference != 0)
        at = (at + 1) & mask;
    m_slots[at] = Slot{reference, Entry{prefix, textForChildren}};
    ++m_used;
}

uint32_t CFolderTexts::Add(uint32_t base, const char* name, size_t nameLength)
{
    const Prefix from = m_prefixes[base];
    const size_t length = from.length + nameLength + 1;
    char* text = m_store->Allocate(length + 1);
    CopyBytes(text, from.text, from.length);
    CopyBytes(text + from.length, name, nameLength);
    text[length - 1] = '\\';
    text[length] = '\0';
    m_prefixes.push_back(Prefix{text, static_cast<uint32_t>(length), static_cast<uint16_t>(from.depth + 1), -1});
    return static_cast<uint32_t>(m_prefixes.size() - 1);
}

size_t CFolderTexts::MemoryBytes() const
{
    return m_store->totalBytes + m_prefixes.capacity() * sizeof(Prefix) + m_slots.capacity() * sizeof(Slot);
}
