// The mirror-mode setting: the environment variable LUMORO_JOURNAL_MIRROR names the drive
// letters (such as "M" or "D,E") whose folder trees are mirrored into emulated NTFS volumes
// behind the journal stand-in. The programs read it once at start-up.
#pragma once

#include <string>

// The distinct drive letters named in the setting, upper-case, in the order given. Any
// character that is not a letter separates them ("D,E", "D E" and "D:;E:" all name D and E);
// a run of several letters is no drive and names nothing.
std::string ParseMirrorDriveLetters(const std::wstring& setting);

// Mirrors every named drive whose root can be listed, attaches the volumes and installs the
// stand-in. False, and nothing installed, when the variable is absent or no drive could be
// mirrored.
bool InstallJournalStandInFromEnvironment();

// Ends the mirrors' rescans and dismounts their volumes, which ends journal reads blocked on
// them. The volumes themselves live until the process ends.
void StopJournalMirrors();
