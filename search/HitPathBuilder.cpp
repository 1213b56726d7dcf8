#include "HitPathBuilder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "CompilerSupport.h"
#include "InlineText.h"

namespace {

// Paths deeper than this are left to CVolume::BuildFullPath, which bounds its own walk; real
// trees are a few dozen levels deep, so the shortcut covers every ordinary volume.
constexpr size_t kMaxMemoizedDepth = 256;

bool Contains(const char* text, size_t length, const std::string& part)
{
    return std::string_view(text, length).find(part) != std::string_view::npos;
}

}  // namespace

CHitPathBuilder::CHitPathBuilder(const CVolume& volume, SearchResultList* results)
    : m_volume(volume), m_folders(volume.FolderTexts()), m_results(results)
{
    // Only a watcher batch stopped midway leaves records unsorted; their lookups cannot tell
    // a reference two records share, so no text of that index is kept.
    if (!m_volume.IsSorted())
        m_folders.Clear();
    if (m_results != nullptr) {
        m_results->ShareText(m_folders.SharedFolders());
        m_results->ShareText(m_volume.SharedNames());
    }
}

CHitPathBuilder::~CHitPathBuilder()
{
    if (!m_volume.IsSorted())
        m_folders.Clear();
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
        PrefetchForRead(base + half / 2);
        PrefetchForRead(base + half + half / 2);
        base = base[half].fileReference < reference ? base + half : base;
        count -= half;
    }
    const IndexRecord* found = base != end && base->fileReference < reference ? base + 1 : base;
    if (found == end || found->fileReference != reference)
        return -1;
    if (found + 1 != end && found[1].fileReference == reference)
        return -2;
    return found - records;
}

uint32_t CHitPathBuilder::PrefixOf(uint64_t directoryReference)
{
    if (const CFolderTexts::Entry* known = m_folders.Find(directoryReference))
        return known->prefix;
    // Walk up until a resolved directory, the root's parent 0 or a missing ancestor, then
    // resolve the walked directories top down.
    m_walk.clear();
    uint32_t base = kEmptyPrefix;
    for (uint64_t reference = directoryReference;;) {
        const ptrdiff_t found = FindDirectory(reference);
        if (found == -2)
            return kOwnPath;
        if (found < 0) {
            // The paths below a missing directory start under it; remembered, its record
            // arriving later (AddRecord) clears them, so that none stays cut off.
            m_folders.Remember(reference, kEmptyPrefix, true);
            if (m_walk.empty())
                return kEmptyPrefix;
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
        if (const CFolderTexts::Entry* resolved = m_folders.Find(parent)) {
            base = resolved->prefix;
            break;
        }
        reference = parent;
    }
    if (m_folders.At(base).depth + m_walk.size() > kMaxMemoizedDepth)
        return kOwnPath;
    uint32_t prefix = base;
    const std::shared_ptr<const void> names = m_volume.SharedNames();
    for (auto step = m_walk.rbegin(); step != m_walk.rend(); ++step) {
        prefix = m_folders.Add(prefix, m_volume.NameAt(step->second), names);
        m_folders.Remember(step->first, prefix, size_t(m_folders.At(prefix).depth) + 1 <= kMaxMemoizedDepth);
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
    if (prefix == kOwnPath || size_t(m_folders.At(prefix).depth) + 1 > kMaxMemoizedDepth)
        return kOwnPath;
    return prefix;
}

std::string CHitPathBuilder::FullPath(size_t recordIndex)
{
    const uint32_t prefix = FolderOf(recordIndex);
    if (prefix == kOwnPath)
        return m_volume.BuildFullPath(recordIndex);
    return SearchResult{m_folders.At(prefix).folder, m_volume.NameAt(recordIndex), 0}.Path();
}

void CHitPathBuilder::LearnFolderFilter(uint32_t prefix, const std::string& folder)
{
    if (m_tails.size() < m_folders.PrefixCount())
        m_tails.resize(m_folders.PrefixCount());
    // The prefixes from this one up to the first whose answer is known, answered top down.
    m_chain.clear();
    for (uint32_t at = prefix; at != kEmptyPrefix && m_folders.At(at).holdsFolder < 0; at = m_folders.At(at).parent)
        m_chain.push_back(at);
    for (auto at = m_chain.rbegin(); at != m_chain.rend(); ++at) {
        Prefix& current = m_folders.At(*at);
        const bool top = current.parent == kEmptyPrefix;
        const bool parentHolds = !top && m_folders.At(current.parent).holdsFolder == kHolds;
        // An occurrence that is not in the parent's path ends in this folder's name or its
        // backslash, so it starts within the parent's last bytes: those are all it needs.
        std::string& window = m_window;
        window.assign(top ? std::string() : m_tails[current.parent]).append(current.folder->name).append(1, '\\');
        current.holdsFolder = parentHolds || Contains(window.data(), window.size(), folder) ? kHolds : kNeverReaches;
        const size_t keep = std::min(window.size(), folder.size() - 1);
        m_tails[*at].assign(window, window.size() - keep, keep);
    }
}

bool CHitPathBuilder::HoldsFolder(uint32_t prefix, const char* name, size_t nameLength, const std::string& folder)
{
    if (prefix == kEmptyPrefix)
        return Contains(name, nameLength, folder);
    if (m_folders.At(prefix).holdsFolder < 0)
        LearnFolderFilter(prefix, folder);
    if (m_folders.At(prefix).holdsFolder == kHolds)
        return true;
    m_window.assign(m_tails[prefix]).append(name, nameLength);
    return Contains(m_window.data(), m_window.size(), folder);
}

CFolderTexts::Entry CHitPathBuilder::FolderOfHit(size_t recordIndex)
{
    const uint64_t parent = m_volume.Records()[recordIndex].parentReference;
    Slot& recent = m_recent[CFolderTexts::Hash(parent) % kRecentFolders];
    if (parent != 0 && recent.reference == parent)
        return recent.entry;
    const CFolderTexts::Entry* known = parent != 0 ? m_folders.Find(parent) : nullptr;
    CFolderTexts::Entry entry;
    if (known != nullptr && known->ForChildren()) {
        entry = *known;
    } else {
        const uint32_t prefix = FolderOf(recordIndex);
        entry = CFolderTexts::Entry{prefix, prefix == kOwnPath ? nullptr : m_folders.At(prefix).folder};
    }
    if (entry.prefix != kOwnPath)
        recent = Slot{parent, entry};
    return entry;
}

bool CHitPathBuilder::AppendResults(const std::vector<uint32_t>& hits, size_t keywordLength, const std::string& folder,
                                    CVolume::CancelSearchDelegate* owner)
{
    if (!folder.empty()) {
        for (size_t prefix = 0; prefix < m_folders.PrefixCount(); ++prefix)
            m_folders.At(static_cast<uint32_t>(prefix)).holdsFolder = -1;
    }
    const IndexRecord* const records = m_volume.Records().data();
    const char* const names = m_volume.NameBuffer().data();
    // Without a folder filter every hit gives a result, so their scores, known from the names
    // alone, tell each result its place before it is made: the list needs no sort afterwards,
    // which for half a million hits would move every result once more.
    const bool placing = folder.empty();
    std::unique_ptr<uint16_t[]> scores;
    if (placing) {
        scores.reset(new uint16_t[hits.size()]);
        for (size_t at = 0; at < hits.size(); ++at)
            scores[at] = static_cast<uint16_t>(TextLength(names + records[hits[at]].nameOffset) - keywordLength);
        m_results->BeginPlacing(scores.get(), hits.size());
    } else {
        m_results->Reserve(hits.size());
    }
    // How far ahead the folder of a coming hit is fetched from memory.
    constexpr size_t kAhead = 16;
    for (size_t at = 0; at < hits.size(); ++at) {
        if (owner && owner->IsSearchCancelled()) {
            if (placing)
                m_results->EndPlacing(false);
            return false;
        }
        if (at + kAhead < hits.size())
            m_folders.Prefetch(records[hits[at + kAhead]].parentReference);
        const uint32_t hit = hits[at];
        const CFolderTexts::Entry folderEntry = FolderOfHit(hit);
        const char* name = names + records[hit].nameOffset;
        if (placing) {
            if (folderEntry.prefix == kOwnPath)
                m_results->PlacePath(m_volume.BuildFullPath(hit), scores[at]);
            else
                m_results->Place(folderEntry.folder, name, scores[at]);
            continue;
        }
        const size_t nameLength = TextLength(name);
        const uint16_t score = static_cast<uint16_t>(nameLength - keywordLength);
        if (folderEntry.prefix == kOwnPath) {
            const std::string path = m_volume.BuildFullPath(hit);
            if (path.find(folder) != std::string::npos)
                m_results->AddPath(path, score);
            continue;
        }
        if (!HoldsFolder(folderEntry.prefix, name, nameLength, folder))
            continue;
        m_results->Add(folderEntry.folder, name, score);
    }
    if (placing)
        m_results->EndPlacing(true);
    return true;
}
