// A small HTTP fetch for the update check: what the reply may be is decided here, not by
// the server. Only a 200 reply counts, the body has a ceiling, and every wait has a limit.
#pragma once

#include <windows.h>

#include <string>

struct HttpGetLimits
{
    // Bodies above this many bytes are refused whole.
    size_t maxBodyBytes;
    // For each of name resolution, connecting, sending and each wait for data.
    DWORD timeoutMilliseconds;
    // For the whole fetch, every wait included: a server that sends a byte now and then is
    // given up on when this time is over.
    DWORD totalMilliseconds;
};

// The update reply's limits: 64 KiB, 5 seconds a wait, 20 seconds in all.
HttpGetLimits DefaultHttpGetLimits();

// Asks for the headers (HEAD), then fetches the body (GET) of an http or https URL. True with
// `body` set when both replies have status 200 and the whole body, read until the server ends
// it, fits the ceiling; false with `body` unchanged otherwise.
bool HttpGet(const std::wstring& url, std::string& body, const HttpGetLimits& limits = DefaultHttpGetLimits());
