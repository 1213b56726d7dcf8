#include "HitPathBuilder.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "InlineText.h"

namespace {

// Paths deeper than this are left to CVolume::BuildFullPath, which bounds its own walk; real
// trees are a few dozen levels deep, so the shortcut covers every ordinary volume.
constexpr size_t kMaxMemoizedDepth = 256;
constexpr size_t kFirstSlots = 1024;

size_t SlotHash(uint64_t reference)
{
    return static_cast<size_t>((reference * 0x9E3779B97F4A7C15ULL) >> 32);
}

bool Contains(const char* text, size_t length, const std::string& part)
{
    return std::string_view(text, length).find(part) != std::string_view::npos;
}

}  // namespace

CHitPathBuilder::CHitPathBuilder(const CVolume& volume, SearchResultList* texts)
    : m_volume(volume), m_texts(texts), m_slots(kFirstSlots)
{
    m_prefixes.push_back(Prefix{"", 0, 0, -1});  // kEmptyPrefix
}

uint32_t* CHitPathBuilder::FindSlot(uint64_t reference)
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = SlotHash(reference) & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.reference == reference)
            return &slot.prefix;
        if (slot.reference == 0)
            return nullptr;
    }
}

void CHitPathBuilder::Remember(uint64_t reference, uint32_t prefix)
{
    if ((m_used + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old) {
            if (slot.reference != 0)
                Remember(slot.reference, slot.prefix);
        }
    }
    const size_t mask = m_slots.size() - 1;
    size_t at = SlotHash(reference) & mask;
    while (m_slots[at].reference != 0)
        at = (at + 1) & mask;
    m_slots[at] = Slot{reference, prefix};
    ++m_used;
}

ptrdiff_t CHitPathBuilder::FindDirectory(uint64_t reference) const
{
    if (!m_volume.IsSorted())
        return m_volume.FindRecord(reference);
    // A binary search without early exit, whose steps the processor need not guess: the
    // directories of a search are looked up by the tens of thousands, each a cache miss or
    // two per step.
    const IndexRecord* const records = m_volume.Records().data();
    const IndexRecord* const end = records + m_volume.Records().size();
    const IndexRecord* base = records;
    for (size_t count = m_volume.Records().size(); count > 1;) {
        const size_t half = count / 2;
        __builtin_prefetch(base + half / 2);
        __builtin_prefetch(base + half + half / 2);
        base = base[half].fileReference < reference ? base + half : base;
        count -= half;
    }
    const IndexRecord* found = base != end && base->fileReference < reference ? base + 1 : base;
    if (found == end || found->fileReference != reference)
        return -1;
    // Two records with one reference: the volume's own lookup decides which one counts.
    if (found + 1 != end && found[1].fileReference == reference)
        return m_volume.FindRecord(reference);
    return found - records;
}

uint32_t CHitPathBuilder::AddPrefix(uint32_t base, size_t recordIndex)
{
    const char* name = m_volume.NameAt(recordIndex);
    const size_t nameLength = TextLength(name);
    const Prefix from = m_prefixes[base];
    const size_t length = from.length + nameLength + 1;
    char* text = m_texts->AllocateText(length + 1);
    CopyBytes(text, from.text, from.length);
    CopyBytes(text + from.length, name, nameLength);
    text[length - 1] = '\\';
    text[length] = '\0';
    m_prefixes.push_back(Prefix{text, static_cast<uint32_t>(length), from.depth + 1, -1});
    return static_cast<uint32_t>(m_prefixes.size() - 1);
}

uint32_t CHitPathBuilder::PrefixOf(uint64_t directoryReference)
{
    if (const uint32_t* known = FindSlot(directoryReference))
        return *known;
    // Walk up until a resolved directory, the root's parent 0 or a missing ancestor, then
    // resolve the walked directories top down.
    m_walk.clear();
    uint32_t base = kEmptyPrefix;
    for (uint64_t reference = directoryReference;;) {
        const ptrdiff_t found = FindDirectory(reference);
        if (found < 0) {
            if (m_walk.empty()) {
                Remember(reference, kEmptyPrefix);
                return kEmptyPrefix;
            }
            break;
        }
        const size_t index = static_cast<size_t>(found);
        for (const auto& step : m_walk) {
            if (step.second == index)
                return kOwnPath;  // a loop in the parent references
        }
        m_walk.emplace_back(reference, index);
        if (m_walk.size() >= kMaxMemoizedDepth)
            return kOwnPath;
        const uint64_t parent = m_volume.Records()[index].parentReference;
        if (parent == 0)
            break;
        if (const uint32_t* resolved = FindSlot(parent)) {
            base = *resolved;
            break;
        }
        reference = parent;
    }
    if (m_prefixes[base].depth + m_walk.size() > kMaxMemoizedDepth)
        return kOwnPath;
    uint32_t prefix = base;
    for (auto step = m_walk.rbegin(); step != m_walk.rend(); ++step) {
        prefix = AddPrefix(prefix, step->second);
        Remember(step->first, prefix);
    }
    return prefix;
}

uint32_t CHitPathBuilder::FolderOf(size_t recordIndex)
{
    const uint64_t parent = m_volume.Records()[recordIndex].parentReference;
    if (parent == 0)
        return kEmptyPrefix;
    // A memoized prefix comes from a walk without loops, so the record cannot be one of its
    // ancestors (that walk would have met it and its parent twice).
    const uint32_t prefix = PrefixOf(parent);
    if (prefix == kOwnPath || m_prefixes[prefix].depth + 1 > kMaxMemoizedDepth)
        return kOwnPath;
    return prefix;
}

std::string CHitPathBuilder::FullPath(size_t recordIndex)
{
    const uint32_t prefix = FolderOf(recordIndex);
    if (prefix == kOwnPath)
        return m_volume.BuildFullPath(recordIndex);
    return std::string(m_prefixes[prefix].text, m_prefixes[prefix].length).append(m_volume.NameAt(recordIndex));
}

bool CHitPathBuilder::HoldsFolder(Prefix& prefix, const char* name, size_t nameLength, const std::string& folder)
{
    if (prefix.holdsFolder < 0) {
        if (Contains(prefix.text, prefix.length, folder)) {
            prefix.holdsFolder = kHolds;
        } else {
            // Does some end of the folder's text begin the folder text? Only then can an
            // occurrence start in it and reach into a name.
            prefix.holdsFolder = kNeverReaches;
            const size_t longest = std::min<size_t>(prefix.length, folder.size() - 1);
            for (size_t tail = 1; tail <= longest; ++tail) {
                if (SameBytes(prefix.text + prefix.length - tail, folder.data(), tail)) {
                    prefix.holdsFolder = kMayReach;
                    break;
                }
            }
        }
    }
    if (prefix.holdsFolder == kHolds)
        return true;
    if (prefix.holdsFolder == kNeverReaches)
        return Contains(name, nameLength, folder);
    const size_t tail = std::min<size_t>(prefix.length, folder.size() - 1);
    m_window.assign(prefix.text + prefix.length - tail, tail).append(name, nameLength);
    return Contains(m_window.data(), m_window.size(), folder);
}

bool CHitPathBuilder::AppendResults(const std::vector<uint32_t>& hits, size_t keywordLength, const std::string& folder,
                                    CVolume::CancelSearchDelegate* owner)
{
    for (Prefix& prefix : m_prefixes)
        prefix.holdsFolder = -1;
    m_texts->Reserve(hits.size());
    for (const uint32_t hit : hits) {
        if (owner && owner->IsSearchCancelled())
            return false;
        const uint64_t parent = m_volume.Records()[hit].parentReference;
        Slot& recent = m_recent[SlotHash(parent) % kRecentFolders];
        uint32_t prefix;
        if (parent != 0 && recent.reference == parent) {
            prefix = recent.prefix;
        } else {
            prefix = FolderOf(hit);
            if (prefix != kOwnPath)
                recent = Slot{parent, prefix};
        }
        const char* name = m_volume.NameAt(hit);
        const size_t nameLength = TextLength(name);
        const uint16_t score = static_cast<uint16_t>(nameLength - keywordLength);
        if (prefix == kOwnPath) {
            const std::string path = m_volume.BuildFullPath(hit);
            if (folder.empty() || path.find(folder) != std::string::npos)
                m_texts->AddPath(path, score);
            continue;
        }
        Prefix& folderPrefix = m_prefixes[prefix];
        if (!folder.empty() && !HoldsFolder(folderPrefix, name, nameLength, folder))
            continue;
        m_texts->Add(folderPrefix.text, m_texts->CopyText(name, nameLength), score);
    }
    return true;
}
