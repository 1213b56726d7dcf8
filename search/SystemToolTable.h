// The Windows system tools the launcher knows by their Chinese descriptions: the launcher
// shows a tool's description next to its program file, and a typed description finds the
// tool's program in the system folders.
#pragma once

#include <string>

namespace SystemToolTable {

// The description of a command ("notepad" gives 记事本), ASCII case ignored; empty when the
// command is not a known tool.
std::wstring DescriptionOf(const std::wstring& command);

// The command of the first description, in UTF-16 code-unit order, that contains the text
// (case-sensitive); empty when none does. Any substring counts, so one typed character can
// already name a tool: callers decide how much weight a hit deserves.
std::wstring CommandOf(const std::wstring& text);

}  // namespace SystemToolTable
