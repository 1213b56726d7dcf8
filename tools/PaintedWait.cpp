// lumoro_painted: waits until a program's windows are on the screen as it last drew them, so
// that a script takes its picture of what the program shows, not of a half-painted window.
//
//   lumoro_painted TITLE SECONDS
//
// TITLE is the caption of a top-level window. Once it exists, every visible top-level window
// of its thread (itself, its menus and shadows) must have nothing left to paint, and the
// thread must have come back to its message loop since, which it does only after the paint
// it was in has ended. Exits 0 then, 1 when that does not happen within SECONDS, 2 on bad
// arguments.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

BOOL CALLBACK NoteUnpainted(HWND window, LPARAM pending)
{
    if (IsWindowVisible(window) && GetUpdateRect(window, NULL, FALSE)) {
        *reinterpret_cast<bool*>(pending) = true;
        return FALSE;
    }
    return TRUE;
}

bool AnyUnpainted(DWORD thread)
{
    bool pending = false;
    EnumThreadWindows(thread, NoteUnpainted, reinterpret_cast<LPARAM>(&pending));
    return pending;
}

DWORD Remaining(DWORD start, DWORD limit)
{
    const DWORD spent = GetTickCount() - start;
    return spent < limit ? limit - spent : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    wchar_t* end = NULL;
    const unsigned long seconds = argc == 3 ? wcstoul(argv[2], &end, 10) : 0;
    if (argc != 3 || end == argv[2] || *end != L'\0' || seconds == 0 || seconds > 3600) {
        fprintf(stderr, "usage: lumoro_painted TITLE SECONDS\n");
        return 2;
    }
    const DWORD start = GetTickCount();
    const DWORD limit = seconds * 1000;
    HWND window = NULL;
    while (Remaining(start, limit) > 0) {
        window = FindWindowW(NULL, argv[1]);
        if (window != NULL)
            break;
        Sleep(20);
    }
    if (window == NULL) {
        fprintf(stderr, "lumoro_painted: no window \"%ls\" within %lu s\n", argv[1], seconds);
        return 1;
    }
    const DWORD thread = GetWindowThreadProcessId(window, NULL);
    // Quiet twice in a row, a little apart: the thread also went idle in between, which is
    // when the system copies what it drew to the screen.
    int quiet = 0;
    while (quiet < 2 && Remaining(start, limit) > 0) {
        Sleep(quiet == 0 ? 20 : 60);
        if (AnyUnpainted(thread)) {
            quiet = 0;
            continue;
        }
        // A sent message is taken only between two messages: the reply comes once the paint
        // under way, if any, has ended.
        DWORD_PTR reply = 0;
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, Remaining(start, limit), &reply)) {
            fprintf(stderr, "lumoro_painted: the window \"%ls\" does not answer\n", argv[1]);
            return 1;
        }
        quiet = AnyUnpainted(thread) ? 0 : quiet + 1;
    }
    if (quiet < 2) {
        fprintf(stderr, "lumoro_painted: the window \"%ls\" was still painting after %lu s\n", argv[1], seconds);
        return 1;
    }
    return 0;
}
