// The update check's HTTP requests over WinHTTP.
#include "HttpGet.h"

#include <winhttp.h>

namespace {

// Closes a WinHTTP handle when it goes out of scope.
class InternetHandle
{
public:
    explicit InternetHandle(HINTERNET handle = NULL) : m_handle(handle) {}
    ~InternetHandle()
    {
        if (m_handle != NULL)
            WinHttpCloseHandle(m_handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET Get() const { return m_handle; }
    void Reset(HINTERNET handle)
    {
        if (m_handle != NULL)
            WinHttpCloseHandle(m_handle);
        m_handle = handle;
    }

private:
    HINTERNET m_handle;
};

struct UrlParts
{
    std::wstring host;
    std::wstring pathAndQuery;
    INTERNET_PORT port;
    bool secure;
};

bool SplitUrl(const std::wstring& url, UrlParts& parts)
{
    URL_COMPONENTS components = {};
    components.dwStructSize = sizeof(components);
    // Lengths of -1: the parts are pointed to inside the URL, whatever their length.
    components.dwHostNameLength = static_cast<DWORD>(-1);
    components.dwUrlPathLength = static_cast<DWORD>(-1);
    components.dwExtraInfoLength = static_cast<DWORD>(-1);
    components.dwSchemeLength = static_cast<DWORD>(-1);
    if (url.empty() || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &components))
        return false;
    if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS)
        return false;
    if (components.lpszHostName == NULL || components.dwHostNameLength == 0)
        return false;
    parts.host.assign(components.lpszHostName, components.dwHostNameLength);
    parts.pathAndQuery.clear();
    if (components.lpszUrlPath != NULL)
        parts.pathAndQuery.assign(components.lpszUrlPath, components.dwUrlPathLength);
    if (components.lpszExtraInfo != NULL)
        parts.pathAndQuery.append(components.lpszExtraInfo, components.dwExtraInfoLength);
    if (parts.pathAndQuery.empty())
        parts.pathAndQuery = L"/";
    parts.port = components.nPort;
    parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
    return true;
}

// Gives the request's next waits the smaller of their own limit and what is left of the
// whole exchange; false once nothing is left.
bool LimitNextWaits(HINTERNET request, ULONGLONG deadline, DWORD each)
{
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
        return false;
    DWORD wait = deadline - now < each ? static_cast<DWORD>(deadline - now) : each;
    const int limit = static_cast<int>(wait);
    WinHttpSetTimeouts(request, limit, limit, limit, limit);
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &wait, sizeof(wait));
    return true;
}

// Sends one request and waits for its headers; true when the status is 200.
bool SendForStatus200(HINTERNET connection, const UrlParts& parts, const wchar_t* verb, DWORD timeout,
                      ULONGLONG deadline, InternetHandle& request)
{
    DWORD flags = WINHTTP_FLAG_REFRESH;
    if (parts.secure)
        flags |= WINHTTP_FLAG_SECURE;
    HINTERNET opened = WinHttpOpenRequest(connection, verb, parts.pathAndQuery.c_str(), L"HTTP/1.1", WINHTTP_NO_REFERER,
                                          WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    if (opened == NULL)
        return false;
    request.Reset(opened);
    // Every wait of the request has the limit, the wait for the reply's headers included.
    if (!LimitNextWaits(opened, deadline, timeout) ||
        !WinHttpSendRequest(opened, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !LimitNextWaits(opened, deadline, timeout) || !WinHttpReceiveResponse(opened, NULL))
        return false;
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!WinHttpQueryHeaders(opened, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return false;
    return status == 200;
}

// The announced length when there is one and it is readable; a missing length is no
// refusal (the body is then measured while it is read).
bool AnnouncedLengthFits(HINTERNET request, size_t maxBytes)
{
    wchar_t text[32] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t);
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                             WINHTTP_NO_HEADER_INDEX))
        return true;
    unsigned long long length = 0;
    for (const wchar_t* digit = text; *digit != L'\0'; ++digit) {
        if (*digit < L'0' || *digit > L'9')
            return false;
        length = length * 10 + static_cast<unsigned>(*digit - L'0');
        if (length > maxBytes)
            return false;
    }
    return true;
}

}  // namespace

HttpGetLimits DefaultHttpGetLimits()
{
    HttpGetLimits limits;
    limits.maxBodyBytes = 64 * 1024;
    limits.timeoutMilliseconds = 5000;
    limits.totalMilliseconds = 20000;
    return limits;
}

bool HttpGet(const std::wstring& url, std::string& body, const HttpGetLimits& limits)
{
    UrlParts parts;
    if (!SplitUrl(url, parts))
        return false;
    const ULONGLONG deadline = GetTickCount64() + limits.totalMilliseconds;
    InternetHandle session(
        WinHttpOpen(NULL, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.Get() == NULL)
        return false;
    const int timeout = static_cast<int>(limits.timeoutMilliseconds);
    WinHttpSetTimeouts(session.Get(), timeout, timeout, timeout, timeout);
    InternetHandle connection(WinHttpConnect(session.Get(), parts.host.c_str(), parts.port, 0));
    if (connection.Get() == NULL)
        return false;

    {
        InternetHandle head;
        if (!SendForStatus200(connection.Get(), parts, L"HEAD", limits.timeoutMilliseconds, deadline, head) ||
            !AnnouncedLengthFits(head.Get(), limits.maxBodyBytes))
            return false;
    }

    InternetHandle get;
    if (!SendForStatus200(connection.Get(), parts, L"GET", limits.timeoutMilliseconds, deadline, get) ||
        !AnnouncedLengthFits(get.Get(), limits.maxBodyBytes))
        return false;
    // A read asks only for what has arrived: a read of more waits until its whole buffer
    // fills, which a server sending a byte now and then can stretch over hours. Each wait
    // for more ends with the whole exchange's deadline at the latest, and the request is
    // closed then (on return).
    std::string received;
    for (;;) {
        DWORD available = 0;
        if (!LimitNextWaits(get.Get(), deadline, limits.timeoutMilliseconds) ||
            !WinHttpQueryDataAvailable(get.Get(), &available))
            return false;
        if (available == 0)
            break;
        if (available > limits.maxBodyBytes - received.size())
            return false;
        const size_t had = received.size();
        received.resize(had + available);
        DWORD read = 0;
        if (!WinHttpReadData(get.Get(), &received[had], available, &read))
            return false;
        received.resize(had + read);
        if (read == 0)
            break;
    }
    body.swap(received);
    return true;
}
