// The once-per-start update check: a background thread asks the update service for the
// newest version and posts WM_UPDATE_CHECKED to the main window; the window then offers the
// product page when the service knows a newer version. Nothing downloaded is ever run.
#pragma once

#include "HttpGet.h"

#include <windows.h>

#include <string>

// Posted to the main window once the reply is stored (wParam and lParam 0).
const UINT WM_UPDATE_CHECKED = WM_USER + 260;

// This program's version.
extern const char kProgramVersion[];

// Version texts compare byte by byte; a longer text with the same beginning is newer
// ("1.0.0.1" and "1.0.0-beta" are newer than "1.0.0").
bool IsNewerVersion(const std::string& offered, const std::string& current);

class UpdateInfo
{
public:
    // A version text longer than this is no version.
    static constexpr size_t kMaxVersionBytes = 64;

    UpdateInfo() {}

    // Fetches "http://<host>/check_update" and keeps its fields; true when a version came.
    bool Check(const std::wstring& host, const HttpGetLimits& limits = DefaultHttpGetLimits());
    // Takes the fields of a JSON reply: one strict JSON object (comments allowed; no second
    // document, trailing text, trailing comma or repeated member) whose "version" and "url"
    // are strings. A member of another type counts as missing; a version that is empty, too
    // long, not UTF-8 text or holds a control character (C0, DEL, C1, a bidirectional mark,
    // embedding, override or isolate) counts as none. On a parse failure both fields stay as
    // they were.
    bool ParseReply(const std::string& reply);

    std::string GetVersion() const { return m_version; }
    std::string GetUrl() const { return m_url; }
    // True when the stored version is newer than this program's.
    bool OffersUpdate() const { return IsNewerVersion(m_version, kProgramVersion); }

private:
    std::string m_version;
    std::string m_url;
};

// The work of the update thread: the info to fill, where to ask, whom to tell.
struct UpdateCheckJob
{
    UpdateInfo* info;
    std::wstring host;
    HWND window;
    HttpGetLimits limits;
};

// Thread body: checks, then posts WM_UPDATE_CHECKED to the job's window. Takes a heap
// UpdateCheckJob and frees it.
unsigned __stdcall UpdateCheckThreadProc(void* job);

// Starts the update thread. Returns its handle (the caller closes it, or waits on it at
// exit), or NULL when no thread could be started.
HANDLE StartUpdateCheck(UpdateInfo* info, const std::wstring& host, HWND window,
                        const HttpGetLimits& limits = DefaultHttpGetLimits());
