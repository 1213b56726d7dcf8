#include "HitPathBuilder.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "Volume.h"

namespace {

// Paths deeper than this are left to CVolume::BuildFullPath, which bounds its own walk; real
// trees are a few dozen levels deep, so the shortcut covers every ordinary volume.
constexpr size_t kMaxMemoizedDepth = 256;

}  // namespace

CHitPathBuilder::CHitPathBuilder(const CVolume& volume) : m_volume(volume) {}

std::string CHitPathBuilder::FullPath(size_t recordIndex) {
    const IndexRecord& record = m_volume.Records()[recordIndex];
    const char* name = m_volume.NameAt(recordIndex);
    if (record.parentReference == 0) {
        return name;
    }
    // A memoized prefix comes from a walk without loops, so the record cannot be one of its
    // ancestors (that walk would have met it and its parent twice).
    const DirectoryPrefix* prefix = PrefixOf(record.parentReference);
    if (!prefix || prefix->depth + 1 > kMaxMemoizedDepth) {
        return m_volume.BuildFullPath(recordIndex);
    }
    std::string path;
    const size_t nameLength = std::strlen(name);
    path.reserve(prefix->text.size() + nameLength);
    path.append(prefix->text).append(name, nameLength);
    return path;
}

const CHitPathBuilder::DirectoryPrefix* CHitPathBuilder::PrefixOf(uint64_t directoryReference) {
    const auto known = m_prefixes.find(directoryReference);
    if (known != m_prefixes.end()) {
        return &known->second;
    }
    // Walk up until a resolved directory, the root's parent 0 or a missing ancestor, then
    // resolve the walked directories top down.
    std::vector<std::pair<uint64_t, size_t>> walked;  // reference, record index
    const DirectoryPrefix* base = nullptr;
    for (uint64_t reference = directoryReference;;) {
        const ptrdiff_t found = m_volume.FindRecord(reference);
        if (found < 0) {
            if (walked.empty()) {
                return &m_prefixes.emplace(reference, DirectoryPrefix{std::string(), 0}).first->second;
            }
            break;
        }
        const size_t index = static_cast<size_t>(found);
        for (const auto& step : walked) {
            if (step.second == index) {
                return nullptr;  // a loop in the parent references
            }
        }
        walked.emplace_back(reference, index);
        if (walked.size() >= kMaxMemoizedDepth) {
            return nullptr;
        }
        const uint64_t parent = m_volume.Records()[index].parentReference;
        if (parent == 0) {
            break;
        }
        const auto resolved = m_prefixes.find(parent);
        if (resolved != m_prefixes.end()) {
            base = &resolved->second;
            break;
        }
        reference = parent;
    }
    if (base && (base->depth + walked.size() > kMaxMemoizedDepth)) {
        return nullptr;
    }
    const DirectoryPrefix* prefix = base;
    for (auto step = walked.rbegin(); step != walked.rend(); ++step) {
        const char* name = m_volume.NameAt(step->second);
        DirectoryPrefix next;
        next.text.reserve((prefix ? prefix->text.size() : 0) + std::strlen(name) + 1);
        if (prefix) {
            next.text = prefix->text;
        }
        next.text.append(name).push_back('\\');
        next.depth = (prefix ? prefix->depth : 0) + 1;
        prefix = &m_prefixes.emplace(step->first, std::move(next)).first->second;
    }
    return prefix;
}
