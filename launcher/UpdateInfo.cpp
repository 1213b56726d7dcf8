// Fetching and reading the update service's reply.
#include "UpdateInfo.h"

#include <json/json.h>

#include <memory>
#include <process.h>

const char kProgramVersion[] = "1.0.0";

namespace {

bool IsValidUtf8(const std::string& text)
{
    return text.empty() ||
           MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), NULL, 0) > 0;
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
    Json::CharReaderBuilder builder;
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
    if (versionText.size() > kMaxVersionBytes || versionText.find('\0') != std::string::npos ||
        !IsValidUtf8(versionText))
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
