// lumoro_type: types a text into a window as a keyboard would, one Unicode character at a
// time, whatever the keyboard layout (X's key mapping loses characters it has no key for).
//
//   lumoro_type TITLE HEX
//
// TITLE is the caption of a top-level window, which is brought to the foreground first; HEX
// is the text in UTF-8, two hexadecimal digits a byte (so that no console or locale stands
// between the caller's text and the characters typed). Exits 0 when every character was
// sent, 1 when the window is not found or does not take the foreground, 2 on bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

namespace {

bool DecodeHexUtf8(const wchar_t* hex, std::wstring* text)
{
    std::string bytes;
    for (const wchar_t* p = hex; *p != L'\0'; p += 2) {
        if (!iswxdigit(p[0]) || !iswxdigit(p[1]))
            return false;
        const wchar_t pair[3] = {p[0], p[1], L'\0'};
        bytes.push_back(static_cast<char>(wcstoul(pair, NULL, 16)));
    }
    if (bytes.empty()) {
        text->clear();
        return true;
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), NULL, 0);
    if (length <= 0)
        return false;
    text->resize(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), &(*text)[0],
                        length);
    return true;
}

bool BringToForeground(HWND window)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (GetForegroundWindow() == window)
            return true;
        SetForegroundWindow(window);
        Sleep(100);
    }
    return GetForegroundWindow() == window;
}

// One character: its UTF-16 units as packet keys, which the receiving thread's message
// translation turns into the character itself.
bool SendCharacter(const wchar_t* units, int count)
{
    std::vector<INPUT> inputs;
    for (int i = 0; i < count; ++i) {
        INPUT down = {};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = units[i];
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    return sent == inputs.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring text;
    if (argc != 3 || !DecodeHexUtf8(argv[2], &text)) {
        fprintf(stderr, "usage: lumoro_type TITLE HEX (the text in UTF-8, two hex digits a byte)\n");
        return 2;
    }
    HWND window = FindWindowW(NULL, argv[1]);
    if (window == NULL) {
        fprintf(stderr, "lumoro_type: no window \"%ls\"\n", argv[1]);
        return 1;
    }
    if (!BringToForeground(window)) {
        fprintf(stderr, "lumoro_type: the window \"%ls\" does not take the foreground\n", argv[1]);
        return 1;
    }
    for (size_t i = 0; i < text.size();) {
        const int units = IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() ? 2 : 1;
        if (!SendCharacter(&text[i], units)) {
            fprintf(stderr, "lumoro_type: the input was refused\n");
            return 1;
        }
        i += static_cast<size_t>(units);
        // A user's pace: each character is handled (and its search queued) on its own.
        Sleep(60);
    }
    return 0;
}
