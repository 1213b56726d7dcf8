#include "MessagePump.h"

#include "PaintManagerUI.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace SkinTest {

namespace {

// Names of the messages a queue that will not settle usually holds; others show as numbers.
const wchar_t* MessageName(UINT message)
{
    switch (message) {
    case WM_ACTIVATE: return L"WM_ACTIVATE";
    case WM_SETFOCUS: return L"WM_SETFOCUS";
    case WM_KILLFOCUS: return L"WM_KILLFOCUS";
    case WM_PAINT: return L"WM_PAINT";
    case WM_KEYDOWN: return L"WM_KEYDOWN";
    case WM_KEYUP: return L"WM_KEYUP";
    case WM_CHAR: return L"WM_CHAR";
    case WM_TIMER: return L"WM_TIMER";
    case WM_MOUSEMOVE: return L"WM_MOUSEMOVE";
    case WM_IME_NOTIFY: return L"WM_IME_NOTIFY";
    case WM_IME_SETCONTEXT: return L"WM_IME_SETCONTEXT";
    default: break;
    }
    if (message >= WM_APP && message < 0xC000)
        return L"WM_APP+";
    if (message >= WM_USER && message < WM_APP)
        return L"WM_USER+";
    return L"";
}

std::wstring TargetName(HWND window)
{
    if (window == NULL)
        return L"the thread";
    wchar_t name[128] = L"";
    if (!IsWindow(window) || GetClassNameW(window, name, 128) == 0)
        return L"a window destroyed since";
    return name;
}

std::wstring Entry(UINT message, HWND window, unsigned count)
{
    wchar_t number[16];
    wsprintfW(number, L"0x%04X", message);
    std::wstring text = number;
    const wchar_t* name = MessageName(message);
    if (name[0] != L'\0') {
        text += L' ';
        text += name;
        if (message >= WM_USER && message < 0xC000) {
            wsprintfW(number, L"%u", message - (message >= WM_APP ? WM_APP : WM_USER));
            text += number;
        }
    }
    wsprintfW(number, L": %u", count);
    return text + L" to " + TargetName(window) + number;
}

bool TakeNext(const PumpOptions& options, MSG* message)
{
    const UINT left = options.leaveInQueue;
    if (left == 0)
        return PeekMessageW(message, options.window, 0, 0, PM_REMOVE) != FALSE;
    return PeekMessageW(message, options.window, 0, left - 1, PM_REMOVE) ||
           PeekMessageW(message, options.window, left + 1, 0xFFFFFFFF, PM_REMOVE);
}

}  // namespace

std::wstring PumpResult::Describe() const
{
    if (idle)
        return std::wstring();
    wchar_t head[96];
    wsprintfW(head, L"the message queue did not go idle within %lu ms (dispatched %u messages: ", elapsedMs,
              dispatched);
    return head + busiest + L")";
}

PumpResult PumpMessages(const PumpOptions& options)
{
    PumpResult result;
    // Counted by target and number; the class names are read once, for the report.
    std::map<std::pair<HWND, UINT>, unsigned> counts;
    const DWORD start = GetTickCount();
    MSG message;
    while (TakeNext(options, &message)) {
        ++result.dispatched;
        ++counts[std::make_pair(message.hwnd, message.message)];
        if (!options.preTranslate || !SkinUI::CPaintManagerUI::PreTranslateForAllManagers(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        result.elapsedMs = GetTickCount() - start;
        if (result.elapsedMs >= options.limitMs) {
            result.idle = false;
            break;
        }
    }
    result.elapsedMs = GetTickCount() - start;
    if (result.idle)
        return result;
    std::vector<std::pair<unsigned, std::pair<HWND, UINT>>> byCount;
    for (const auto& entry : counts)
        byCount.push_back(std::make_pair(entry.second, entry.first));
    std::sort(byCount.begin(), byCount.end(),
              [](const std::pair<unsigned, std::pair<HWND, UINT>>& a,
                 const std::pair<unsigned, std::pair<HWND, UINT>>& b) { return a.first > b.first; });
    const size_t shown = std::min<size_t>(byCount.size(), 8);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            result.busiest += L"; ";
        result.busiest += Entry(byCount[i].second.second, byCount[i].second.first, byCount[i].first);
    }
    if (byCount.size() > shown)
        result.busiest += L"; ...";
    return result;
}

}  // namespace SkinTest
