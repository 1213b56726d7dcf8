/*
 * Builds a synthetic volume tree through CTreeGrower, which holds the volume, an entry budget and
 * a seeded mt19937, and which every entry here is added through, so each entry is counted in the
 * returned figures. BuildSyntheticTree first adds the fixed top folders and a few named entries.
 * It then gives each region a share of the budget through GrowComponentStore or Grow, and ends
 * with a Grow whose budget is the whole count, so whatever remains is spent. Every random draw
 * goes through Below, so the order of calls fixes the tree for a given seed.
 */
#include "SyntheticTree.h"

#include <random>
#include <string>
#include <vector>

#include "EmulatedVolume.h"

namespace {

// Word draws uniformly from this list, and its length is taken with sizeof, so adding a word needs
// no other change.
const wchar_t* const kWords[] = {
    L"microsoft", L"windows", L"system",   L"update",  L"config",  L"driver",   L"network",   L"service",  L"client",
    L"server",    L"runtime", L"shell",    L"data",    L"cache",   L"resource", L"manager",   L"provider", L"security",
    L"audio",     L"video",   L"print",    L"store",   L"search",  L"media",    L"common",    L"core",     L"host",
    L"util",      L"helper",  L"setup",    L"install", L"package", L"assembly", L"framework", L"interop",  L"native",
    L"graphics",  L"font",    L"locale",   L"policy",  L"sync",    L"storage",  L"device",    L"input",    L"display",
    L"power",     L"kernel",  L"boot",     L"task",    L"event",   L"diag",     L"telemetry", L"identity", L"account",
    L"cloud",     L"edge",    L"office",   L"excel",   L"outlook", L"teams",    L"chrome",    L"python",   L"java",
    L"node",      L"steam",   L"adobe",    L"nvidia",  L"intel",   L"realtek",  L"bluetooth", L"wireless", L"camera",
    L"speech",    L"license", L"crypto",   L"cert",    L"remote",  L"desktop",  L"explorer",  L"theme",    L"icon",
    L"image",     L"codec",   L"player",   L"game",    L"overlay", L"plugin",   L"extension", L"library",  L"module",
    L"component", L"feature", L"language", L"pack",    L"help",    L"report",
};
const wchar_t* const kCjkWords[] = {
    L"文档", L"报告", L"照片", L"会议记录", L"项目", L"合同", L"说明", L"新建文件夹", L"备份", L"图片",
    L"工作", L"总结", L"计划", L"财务",     L"发票", L"简历", L"课程", L"作业",       L"资料", L"数据",
    L"客户", L"方案", L"通知", L"截图",     L"视频", L"音乐", L"下载", L"旅行",       L"家庭",
};
struct WeightedExtension
{
    const wchar_t* text;
    unsigned weight;
};
// Weights are relative and sum to 101. The empty text, weight 8, yields a name with no extension,
// so about 8 file names in 101 have none.
const WeightedExtension kExtensions[] = {
    {L"dll", 20}, {L"mui", 6},  {L"exe", 5}, {L"sys", 2}, {L"manifest", 4}, {L"cat", 3}, {L"xml", 4}, {L"json", 4},
    {L"js", 6},   {L"png", 8},  {L"jpg", 3}, {L"txt", 3}, {L"log", 2},      {L"ini", 1}, {L"dat", 3}, {L"pf", 1},
    {L"lnk", 1},  {L"html", 2}, {L"css", 2}, {L"ttf", 1}, {L"py", 2},       {L"h", 2},   {L"pyc", 2}, {L"mp3", 1},
    {L"docx", 1}, {L"xlsx", 1}, {L"pdf", 1}, {L"zip", 1}, {L"cab", 1},      {L"", 8},
};
const wchar_t* const kCjkExtensions[] = {L"docx", L"xlsx", L"pdf", L"jpg", L"txt", L"pptx", L"png", L"mp4"};

class CTreeGrower
{
public:
    // The weights are summed once here so that RandomExtension can draw one number below the
    // total.
    CTreeGrower(CEmulatedVolume& volume, size_t entryCount, uint32_t seed)
        : m_volume(volume), m_remaining(entryCount), m_random(seed)
    {
        for (const WeightedExtension& extension : kExtensions) {
            m_extensionWeights += extension.weight;
        }
    }

    bool Full() const { return m_remaining == 0; }
    SyntheticTreeFigures& Figures() { return m_figures; }

    // 0 once the entry budget is spent.
    uint64_t Add(uint64_t parent, const std::wstring& name, bool isDirectory, size_t depth, bool cjk = false)
    {
        // A parent of 0 is what a failed Add returns, so a failed folder makes every Add below it
        // fail too, without reaching the volume.
        if (m_remaining == 0 || parent == 0) {
            return 0;
        }
        const uint64_t reference = m_volume.AddEntryBeforeJournal(parent, name, isDirectory);
        // When the volume refuses an entry, no budget is spent and no figure changes.
        if (reference == 0) {
            return 0;
        }
        --m_remaining;
        ++m_figures.entries;
        m_figures.directories += isDirectory ? 1 : 0;
        m_figures.cjkNames += cjk ? 1 : 0;
        m_figures.depthSum += depth;
        m_figures.maxDepth = std::max(m_figures.maxDepth, depth);
        // With no output buffer, WideCharToMultiByte returns the UTF-8 byte count, and passing the
        // length explicitly keeps the terminator out of the count.
        m_figures.nameBytes += static_cast<size_t>(
            WideCharToMultiByte(CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr));
        return reference;
    }

    // The order of these calls decides the tree for a seed. A limit of 0 would divide by zero, so
    // every caller passes a positive limit.
    uint32_t Below(uint32_t limit) { return static_cast<uint32_t>(m_random() % limit); }
    // Below(100) is 0..99, so Chance(0) is never true and Chance(100) always is.
    bool Chance(unsigned percent) { return Below(100) < percent; }

    std::wstring Word() { return kWords[Below(sizeof(kWords) / sizeof(kWords[0]))]; }
    std::wstring Hex(size_t digits)
    {
        static const wchar_t kDigits[] = L"0123456789abcdef";
        std::wstring text;
        for (size_t index = 0; index < digits; ++index) {
            text += kDigits[Below(16)];
        }
        return text;
    }
    std::wstring Number(uint32_t limit) { return std::to_wstring(Below(limit)); }

    // One to three words in one of the letter-case habits file names show.
    std::wstring Words()
    {
        // The count and the style are drawn once per name, so all its words share one style. For
        // example, count 2 with style 90 gives "cache" then "-" or "." and "Driver", and style 80
        // gives "cache_driver".
        const uint32_t count = 1 + Below(3);
        const uint32_t style = Below(100);
        std::wstring text;
        for (uint32_t index = 0; index < count; ++index) {
            std::wstring word = Word();
            // Style bands: below 40 each word is capitalized, 40..49 is all upper case, 50..74
            // joins lower-case words directly, 75..84 puts underscores between words, and 85 and
            // up puts a dot or dash before a capitalized word. In the last two bands the first
            // word stays lower case.
            if (style < 40) {
                word[0] = static_cast<wchar_t>(towupper(word[0]));  // CamelCase
            } else if (style < 50) {
                for (wchar_t& letter : word) {
                    letter = static_cast<wchar_t>(towupper(letter));
                }
            } else if (style >= 85 && index > 0) {
                text += Chance(50) ? L"." : L"-";
                word[0] = static_cast<wchar_t>(towupper(word[0]));
            } else if (style >= 75 && index > 0) {
                text += L"_";
            }
            text += word;
        }
        if (Chance(15)) {
            text += Number(100);
        }
        return text;
    }

    std::wstring RandomExtension()
    {
        // The draw walks the table, subtracting each weight until the remainder falls inside one.
        // For example, 22 passes the weight of 20 with 2 left, and the next weight, 6, takes it.
        // The final return is reached only if the weights outgrow the draw.
        uint32_t pick = Below(m_extensionWeights);
        for (const WeightedExtension& extension : kExtensions) {
            if (pick < extension.weight) {
                return extension.text;
            }
            pick -= extension.weight;
        }
        return L"";
    }

    std::wstring FileName()
    {
        // In 6% of names, a hex run of 16, 24, 32 or 40 digits stands in for words.
        std::wstring name = Chance(6) ? Hex(16 + 8 * Below(4)) : Words();
        const std::wstring extension = RandomExtension();
        if (!extension.empty()) {
            name += L"." + extension;
        }
        return name;
    }

    std::wstring CjkName(bool directory)
    {
        std::wstring name = kCjkWords[Below(sizeof(kCjkWords) / sizeof(kCjkWords[0]))];
        if (Chance(50)) {
            name += kCjkWords[Below(sizeof(kCjkWords) / sizeof(kCjkWords[0]))];
        }
        // In 40% of names a run of digits is appended. Otherwise, in 30% of the rest (18%
        // overall), a suffix such as " (3)" with 1..9 is appended.
        if (Chance(40)) {
            name += L"2023" + std::to_wstring(10 + Below(3)) + std::to_wstring(10 + Below(18));
        } else if (Chance(30)) {
            name += L" (" + std::to_wstring(1 + Below(9)) + L")";
        }
        if (!directory) {
            // Only files get an extension, drawn uniformly from the short list.
            name += std::wstring(L".") + kCjkExtensions[Below(sizeof(kCjkExtensions) / sizeof(kCjkExtensions[0]))];
        }
        return name;
    }

    // A subtree of `budget` entries below `root`. New entries go mostly below recently made
    // folders, which gives the long narrow chains real trees have.
    void Grow(uint64_t root, size_t rootDepth, size_t budget, size_t maxDepth, unsigned folderPercent,
              unsigned cjkPercent)
    {
        struct Folder
        {
            uint64_t reference;
            size_t depth;
        };
        // Every folder this subtree makes is appended here, so the tail holds the most recent
        // ones.
        std::vector<Folder> folders{{root, rootDepth}};
        // made counts attempts, failed ones included, so a refused Add still uses a share of this
        // region's budget.
        for (size_t made = 0; made < budget && !Full(); ++made) {
            const size_t recent = folders.size() < 8 ? folders.size() : 8;
            // In 70% of draws the parent is one of the last eight folders or fewer, otherwise any
            // folder so far.
            const Folder parent = Chance(70) ? folders[folders.size() - 1 - Below(static_cast<uint32_t>(recent))]
                                             : folders[Below(static_cast<uint32_t>(folders.size()))];
            const bool cjk = Chance(cjkPercent);
            // A folder is made only if it stays below maxDepth. With maxDepth 6, folders reach
            // depth 5 and files depth 6.
            if (parent.depth + 1 < maxDepth && Chance(folderPercent)) {
                const std::wstring name = cjk ? CjkName(true) : Words();
                const uint64_t folder = Add(parent.reference, name, true, parent.depth + 1, cjk);
                if (folder) {
                    // A folder the volume refused is not offered as a parent.
                    folders.push_back({folder, parent.depth + 1});
                }
            } else {
                Add(parent.reference, cjk ? CjkName(false) : FileName(), false, parent.depth + 1, cjk);
            }
        }
    }

    // The component store: one folder of a long name per component version, holding its files.
    void GrowComponentStore(uint64_t store, size_t depth, size_t budget)
    {
        static const wchar_t* const kArchitectures[] = {L"amd64", L"x86", L"wow64", L"msil"};
        // made counts the component folder, its f folder and its files. Only the file loop checks
        // the budget inside one component.
        for (size_t made = 0; made < budget && !Full();) {
            std::wstring name = kArchitectures[Below(4)];
            name += L"_microsoft-windows-" + Word() + L"-" + Word();
            if (Chance(50)) {
                name += L"-" + Word();
            }
            name += L"_31bf3856ad364e35_10.0.19041." + Number(4000) + L"_";
            name += Chance(70) ? L"none" : L"en-us";
            name += L"_" + Hex(16);
            const uint64_t component = Add(store, name, true, depth + 1);
            ++made;
            // Each component gets 1..8 files, cut short when the budget runs out.
            const uint32_t files = 1 + Below(8);
            // In 30% of components a subfolder "f" is made, one level deeper.
            const uint64_t forward = Chance(30) ? Add(component, L"f", true, depth + 2) : 0;
            made += forward ? 1 : 0;
            for (uint32_t index = 0; index < files && made < budget; ++index, ++made) {
                // When the f folder exists, 80% of files go into it, and their depth is counted
                // one deeper.
                const uint64_t parent = forward && Chance(80) ? forward : component;
                Add(parent,
                    Words() + (Chance(60)   ? L".dll"
                               : Chance(50) ? L".manifest"
                                            : L".mui"),
                    false, depth + (parent == forward ? 3 : 2));
            }
        }
    }

private:
    CEmulatedVolume& m_volume;
    size_t m_remaining;
    std::mt19937 m_random;
    uint32_t m_extensionWeights = 0;
    SyntheticTreeFigures m_figures;
};

}  // namespace

SyntheticTreeFigures BuildSyntheticTree(CEmulatedVolume& volume, size_t entryCount, uint32_t seed)
{
    // Reserving before any Add means the volume is sized once for the whole count.
    volume.ReserveEntries(entryCount);
    CTreeGrower grower(volume, entryCount, seed);
    const uint64_t root = CEmulatedVolume::kRootReference;

    // The fixed folders come first, so they exist at any seed as long as the budget covers them.
    const uint64_t windows = grower.Add(root, L"Windows", true, 1);
    const uint64_t system32 = grower.Add(windows, L"System32", true, 2);
    const uint64_t sysWow64 = grower.Add(windows, L"SysWOW64", true, 2);
    const uint64_t winSxS = grower.Add(windows, L"WinSxS", true, 2);
    const uint64_t programFiles = grower.Add(root, L"Program Files", true, 1);
    const uint64_t programFilesX86 = grower.Add(root, L"Program Files (x86)", true, 1);
    const uint64_t programData = grower.Add(root, L"ProgramData", true, 1);
    const uint64_t users = grower.Add(root, L"Users", true, 1);
    // The handful of names a rare keyword finds.
    grower.Add(windows, L"notepad.exe", false, 2);
    grower.Add(system32, L"notepad.exe", false, 3);
    grower.Add(sysWow64, L"notepad.exe", false, 3);
    grower.Add(system32, L"zh-CN", true, 3);

    const size_t total = entryCount;
    // The shares are 18+6+4+6+14+8+8 = 64% here plus 9% per user for three users, 91% in all. The
    // fixed entries also draw on the same budget, and the final Grow takes what remains.
    grower.GrowComponentStore(winSxS, 2, total * 18 / 100);
    grower.Grow(system32, 2, total * 6 / 100, 6, 4, 0);
    grower.Grow(sysWow64, 2, total * 4 / 100, 5, 4, 0);
    grower.Grow(windows, 1, total * 6 / 100, 9, 15, 0);
    grower.Grow(programFiles, 1, total * 14 / 100, 14, 14, 1);
    grower.Grow(programFilesX86, 1, total * 8 / 100, 12, 14, 1);
    grower.Grow(programData, 1, total * 8 / 100, 10, 14, 2);
    for (const wchar_t* user : {L"Public", L"张伟", L"admin"}) {
        // A home name whose first character is outside ASCII is counted as a CJK name.
        const uint64_t home = grower.Add(users, user, true, 2, user[0] > 0x7F);
        const uint64_t appData = grower.Add(home, L"AppData", true, 3);
        grower.Grow(grower.Add(appData, L"Local", true, 4), 4, total * 5 / 100, 16, 12, 3);
        grower.Grow(grower.Add(appData, L"Roaming", true, 4), 4, total * 2 / 100, 12, 12, 3);
        for (const wchar_t* folder : {L"Documents", L"Pictures", L"Downloads", L"Desktop"}) {
            // The user document folders use 75% CJK names, which is where most of the tree's CJK
            // names come from.
            grower.Grow(grower.Add(home, folder, true, 3), 3, total * 1 / 100, 9, 12, 75);
        }
    }
    // Whatever is left of the budget: logs, temporary files and installers under Windows.
    grower.Grow(windows, 1, total, 8, 10, 2);
    // Figures are returned by value, so the grower can go out of scope with the function.
    return grower.Figures();
}
