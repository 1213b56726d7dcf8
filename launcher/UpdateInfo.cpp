// Fetching and reading the update service's reply.
#include "UpdateInfo.h"

#include <json/json.h>

#include <memory>
#include <process.h>

const char kProgramVersion[] = "1.0.0";

namespace {

// Characters that would break the offer's lines or turn its text around: C0, DEL, C1 and the
// bidirectional marks, embeddings, overrides and isolates.
bool IsControlCharacter(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// UTF-8 text that the offer can show as it is.
bool IsShowableText(const std::string& text)
{
    if (text.empty())
        return true;
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), NULL, 0);
    if (length <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), &wide[0], length);
    for (const wchar_t c : wide) {
        if (IsControlCharacter(c))
            return false;
    }
    return true;
}

}  // namespace

bool IsNewerVersion(const std::string& offered, const std::string& current)
{
    return offered.compare(current) > 0;
}

bool UpdateInfo::Check(const std::wstring& host, const HttpGetLimits& limits)
{
    // A host with a path, query or user part would ask somewhere else than meant.
    if (host.empty() || host.find_first_of(L"/\\?#@ ") != std::wstring::npos)
        return false;
    std::string body;
    if (!HttpGet(L"http://" + host + L"/check_update", body, limits))
        return false;
    return ParseReply(body);
}

bool UpdateInfo::ParseReply(const std::string& reply)
{
    // One JSON document and nothing after it: a reply with a second document, trailing text
    // or a repeated member is not what the service sent. Comments stay allowed.
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["allowComments"] = true;
    Json::Value root;
    std::string errors;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(reply.data(), reply.data() + reply.size(), &root, &errors))
            return false;
    } catch (const std::exception&) {
        // Nesting beyond the reader's stack limit.
        return false;
    }
    if (!root.isObject())
        return false;
    const Json::Value& version = root["version"];
    const Json::Value& url = root["url"];
    std::string versionText = version.isString() ? version.asString() : std::string();
    if (versionText.size() > kMaxVersionBytes || !IsShowableText(versionText))
        versionText.clear();
    m_version = versionText;
    m_url = url.isString() ? url.asString() : std::string();
    return !m_version.empty();
}

unsigned __stdcall UpdateCheckThreadProc(void* parameter)
{
    std::unique_ptr<UpdateCheckJob> job(static_cast<UpdateCheckJob*>(parameter));
    if (job == nullptr)
        return 0;
    if (job->info != NULL)
        job->info->Check(job->host, job->limits);
    if (job->window != NULL)
        PostMessageW(job->window, WM_UPDATE_CHECKED, 0, 0);
    return 0;
}

HANDLE StartUpdateCheck(UpdateInfo* info, const std::wstring& host, HWND window, const HttpGetLimits& limits)
{
    UpdateCheckJob* job = new UpdateCheckJob{info, host, window, limits};
    const uintptr_t thread = _beginthreadex(NULL, 0, UpdateCheckThreadProc, job, 0, NULL);
    if (thread == 0) {
        delete job;
        return NULL;
    }
    return reinterpret_cast<HANDLE>(thread);
}
