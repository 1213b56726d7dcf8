// A real window that receives what the search engine posts, for tests: a message-only window
// (no display needed) that takes ownership of every payload and keeps copies to inspect.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "SearchMessages.h"

class SearchMessageSink
{
public:
    // A copy of one posted result, kept after the list is freed.
    struct Result
    {
        std::string path;
        uint16_t score;
    };
    struct Received
    {
        UINT message;
        std::vector<Result> results;  // WM_SEARCH_RESULTS, WM_APP_RESULTS
        std::wstring status;          // WM_SEARCH_STATUS
        LPARAM lParam;
        uint32_t sequence = 0;  // the keyword sequence the result list carried
    };

    SearchMessageSink()
    {
        m_window = CreateWindowExW(0, L"STATIC", L"search sink", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    }
    ~SearchMessageSink()
    {
        Drain();
        DestroyWindow(m_window);
    }
    SearchMessageSink(const SearchMessageSink&) = delete;
    SearchMessageSink& operator=(const SearchMessageSink&) = delete;

    HWND Window() const { return m_window; }

    // Pumps until a message of this kind arrived (true) or the timeout passed (false).
    bool WaitFor(UINT message, DWORD timeoutMs = 20000)
    {
        const DWORD start = GetTickCount();
        for (;;) {
            for (const Received& item : m_received) {
                if (item.message == message) {
                    return true;
                }
            }
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= timeoutMs) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_POSTMESSAGE);
            Drain();
        }
    }

    // Removes and returns the first received message of this kind (which must be there).
    Received Take(UINT message)
    {
        for (auto item = m_received.begin(); item != m_received.end(); ++item) {
            if (item->message == message) {
                Received taken = std::move(*item);
                m_received.erase(item);
                return taken;
            }
        }
        return Received{0, {}, {}, 0};
    }

    // Everything received so far, in arrival order.
    std::vector<Received>& All()
    {
        Drain();
        return m_received;
    }

    // Takes what is in the queue now, freeing the payloads as the window does.
    void Drain()
    {
        MSG msg;
        while (PeekMessageW(&msg, m_window, WM_SEARCH_RESULTS, WM_SEARCH_STATUS, PM_REMOVE)) {
            Received item{msg.message, {}, {}, msg.lParam};
            if (msg.message == WM_SEARCH_STATUS) {
                wchar_t* text = reinterpret_cast<wchar_t*>(msg.wParam);
                item.status = text;
                FreeStatusText(text);
            } else {
                auto* results = reinterpret_cast<SearchResultList*>(msg.wParam);
                item.sequence = results->KeywordSequence();
                for (const SearchResult& result : *results)
                    item.results.push_back(Result{result.Path(), result.score});
                DeleteSearchResults(results);
            }
            m_received.push_back(std::move(item));
        }
    }

private:
    HWND m_window;
    std::vector<Received> m_received;
};
