#include "HitPathBuilder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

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

CHitPathBuilder::CHitPathBuilder(const CVolume& volume) : m_volume(volume), m_slots(kFirstSlots)
{
    m_prefixes.push_back(Prefix{0, 0, 0, -1});  // kEmptyPrefix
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

uint32_t CHitPathBuilder::AddPrefix(uint32_t base, size_t recordIndex)
{
    const char* name = m_volume.NameAt(recordIndex);
    const size_t nameLength = std::strlen(name);
    const Prefix from = m_prefixes[base];
    const size_t offset = m_prefixText.size();
    m_prefixText.resize(offset + from.length + nameLength + 1);
    char* text = m_prefixText.data() + offset;
    memcpy(text, m_prefixText.data() + from.offset, from.length);
    memcpy(text + from.length, name, nameLength);
    text[from.length + nameLength] = '\\';
    m_prefixes.push_back(
        Prefix{static_cast<uint32_t>(offset), static_cast<uint32_t>(from.length + nameLength + 1), from.depth + 1, -1});
    return static_cast<uint32_t>(m_prefixes.size() - 1);
}

uint32_t CHitPathBuilder::PrefixOf(uint64_t directoryReference)
{
    if (const uint32_t* known = FindSlot(directoryReference))
        return *known;
    // Walk up until a resolved directory, the root's parent 0 or a missing ancestor, then
    // resolve the walked directories top down.
    std::vector<std::pair<uint64_t, size_t>> walked;  // reference, record index
    uint32_t base = kEmptyPrefix;
    for (uint64_t reference = directoryReference;;) {
        const ptrdiff_t found = m_volume.FindRecord(reference);
        if (found < 0) {
            if (walked.empty()) {
                Remember(reference, kEmptyPrefix);
                return kEmptyPrefix;
            }
            break;
        }
        const size_t index = static_cast<size_t>(found);
        for (const auto& step : walked) {
            if (step.second == index)
                return kOwnPath;  // a loop in the parent references
        }
        walked.emplace_back(reference, index);
        if (walked.size() >= kMaxMemoizedDepth)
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
    if (m_prefixes[base].depth + walked.size() > kMaxMemoizedDepth)
        return kOwnPath;
    uint32_t prefix = base;
    for (auto step = walked.rbegin(); step != walked.rend(); ++step) {
        prefix = AddPrefix(prefix, step->second);
        Remember(step->first, prefix);
    }
    return prefix;
}

CHitPathBuilder::HitSource CHitPathBuilder::SourceOf(size_t recordIndex)
{
    const uint64_t parent = m_volume.Records()[recordIndex].parentReference;
    const uint32_t nameLength = static_cast<uint32_t>(std::strlen(m_volume.NameAt(recordIndex)));
    if (parent == 0)
        return HitSource{kEmptyPrefix, nameLength};
    // A memoized prefix comes from a walk without loops, so the record cannot be one of its
    // ancestors (that walk would have met it and its parent twice).
    const uint32_t prefix = PrefixOf(parent);
    if (prefix == kOwnPath || m_prefixes[prefix].depth + 1 > kMaxMemoizedDepth) {
        m_ownPaths.push_back(m_volume.BuildFullPath(recordIndex));
        return HitSource{kOwnPath, static_cast<uint32_t>(m_ownPaths.size() - 1)};
    }
    return HitSource{prefix, nameLength};
}

std::string CHitPathBuilder::FullPath(size_t recordIndex)
{
    const HitSource source = SourceOf(recordIndex);
    if (source.prefix == kOwnPath) {
        std::string path = std::move(m_ownPaths.back());
        m_ownPaths.pop_back();
        return path;
    }
    const Prefix& prefix = m_prefixes[source.prefix];
    std::string path;
    path.reserve(prefix.length + source.nameLength);
    path.append(m_prefixText.data() + prefix.offset, prefix.length)
        .append(m_volume.NameAt(recordIndex), source.nameLength);
    return path;
}

bool CHitPathBuilder::HoldsFolder(Prefix& prefix, const char* path, size_t length, const std::string& folder) const
{
    if (prefix.holdsFolder < 0)
        prefix.holdsFolder = Contains(path, prefix.length, folder) ? 1 : 0;
    if (prefix.holdsFolder)
        return true;
    // Otherwise only an occurrence that reaches into the name is left.
    const size_t start = prefix.length - std::min<size_t>(prefix.length, folder.size() - 1);
    return Contains(path + start, length - start, folder);
}

bool CHitPathBuilder::AppendResults(const std::vector<uint32_t>& hits, size_t keywordLength, const std::string& folder,
                                    CVolume::CancelSearchDelegate* owner, SearchResultList* results)
{
    for (Prefix& prefix : m_prefixes)
        prefix.holdsFolder = -1;
    // First where every path comes from and how long the paths are together, so that they
    // go into one block; then the copies.
    std::vector<HitSource> sources;
    sources.reserve(hits.size());
    size_t textBytes = 0;
    uint64_t lastParent = 0;
    uint32_t lastPrefix = kEmptyPrefix;
    for (const uint32_t hit : hits) {
        if (owner && owner->IsSearchCancelled())
            return false;
        // Hits in one folder tend to follow each other in record order.
        const uint64_t parent = m_volume.Records()[hit].parentReference;
        HitSource source;
        if (parent != 0 && parent == lastParent) {
            source = HitSource{lastPrefix, static_cast<uint32_t>(std::strlen(m_volume.NameAt(hit)))};
        } else {
            source = SourceOf(hit);
            if (source.prefix != kOwnPath) {
                lastParent = parent;
                lastPrefix = source.prefix;
            }
        }
        textBytes += (source.prefix == kOwnPath ? m_ownPaths[source.nameLength].size()
                                                : m_prefixes[source.prefix].length + source.nameLength) +
                     1;
        sources.push_back(source);
    }
    results->Reserve(hits.size(), textBytes);
    for (size_t at = 0; at < hits.size(); ++at) {
        if (owner && owner->IsSearchCancelled())
            return false;
        const HitSource& source = sources[at];
        const char* name = m_volume.NameAt(hits[at]);
        size_t nameLength;
        size_t length;
        char* room;
        bool holdsFolder = true;
        if (source.prefix == kOwnPath) {
            const std::string& path = m_ownPaths[source.nameLength];
            nameLength = std::strlen(name);
            length = path.size();
            room = results->PathRoom(length);
            memcpy(room, path.c_str(), length + 1);
            if (!folder.empty())
                holdsFolder = Contains(room, length, folder);
        } else {
            Prefix& prefix = m_prefixes[source.prefix];
            nameLength = source.nameLength;
            length = prefix.length + nameLength;
            room = results->PathRoom(length);
            memcpy(room, m_prefixText.data() + prefix.offset, prefix.length);
            memcpy(room + prefix.length, name, nameLength);
            room[length] = '\0';
            if (!folder.empty())
                holdsFolder = HoldsFolder(prefix, room, length, folder);
        }
        if (holdsFolder)
            results->CommitPath(length, static_cast<uint16_t>(nameLength - keywordLength));
    }
    return true;
}
