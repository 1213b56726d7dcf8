#include "JournalMirrorSetting.h"

#include <windows.h>

#include <vector>

#include "DebugTrace.h"
#include "JournalStandIn.h"
#include "MirroredVolume.h"

namespace {

const wchar_t kMirrorVariable[] = L"LUMORO_JOURNAL_MIRROR";

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Mirrors live until the process ends: handles opened on their volumes may outlive any
// owner we could give them.
std::vector<CMirroredVolume*>& Mirrors()
{
    static std::vector<CMirroredVolume*> mirrors;
    return mirrors;
}

}  // namespace

std::string ParseMirrorDriveLetters(const std::wstring& setting)
{
    std::string letters;
    // "D:;E:" yields D then E, since ':' and ';' are skipped; "Dx" is one run of two letters and
    // adds nothing.
    for (size_t position = 0; position < setting.size();) {
        if (!IsAsciiLetter(setting[position])) {
            ++position;
            continue;
        }
        size_t end = position;
        while (end < setting.size() && IsAsciiLetter(setting[end]))
            ++end;
        if (end - position == 1) {
            // Clearing bit 0x20 turns 'e' (0x65) into 'E' (0x45), so "d,D" names D only once.
            const char letter = static_cast<char>(setting[position] & ~0x20);  // upper case
            if (letters.find(letter) == std::string::npos)
                letters += letter;
        }
        position = end;
    }
    return letters;
}

bool InstallJournalStandInFromEnvironment()
{
    if (!Mirrors().empty())
        return true;
    // Asking with no buffer returns the size including the terminator; the second call returns the
    // length without it, so the resize drops the trailing null.
    const DWORD size = GetEnvironmentVariableW(kMirrorVariable, nullptr, 0);
    if (size == 0)
        return false;
    std::wstring setting(size, L'\0');
    setting.resize(GetEnvironmentVariableW(kMirrorVariable, &setting[0], size));

    for (const char letter : ParseMirrorDriveLetters(setting)) {
        const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
        CMirroredVolume* mirror = new CMirroredVolume(root);
        if (!mirror->Start()) {
            DebugTrace("lumoro Mirror %c: the folder cannot be listed\n", letter);
            delete mirror;
            continue;
        }
        DebugTrace("lumoro Mirror %c: %u entries\n", letter, static_cast<unsigned>(mirror->Volume().EntryCount()));
        AttachEmulatedVolume(letter, &mirror->Volume());
        Mirrors().push_back(mirror);
    }
    if (Mirrors().empty())
        return false;
    InstallJournalStandIn();
    return true;
}

void StopJournalMirrors()
{
    for (CMirroredVolume* mirror : Mirrors()) {
        mirror->Stop();
        mirror->Volume().Dismount();
    }
}
