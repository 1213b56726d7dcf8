// The messages the search threads post to the main window. Every payload is a heap object
// that belongs to the receiver once the post succeeded; a post that fails (the window is
// gone) leaves the payload with the sender, and the helpers below free it then.
#pragma once

#include <windows.h>

#include "SearchResult.h"

// wParam: heap SearchResultList, sorted, possibly empty; lParam: milliseconds of the volume
// stage. Free with DeleteSearchResults.
constexpr UINT WM_SEARCH_RESULTS = WM_USER + 250;
// wParam: heap SearchResultList of at most 10 applications, sorted; lParam: 0.
constexpr UINT WM_APP_RESULTS = WM_USER + 251;
// wParam: heap wide status text from NewStatusText; lParam: 0. Free with FreeStatusText.
constexpr UINT WM_SEARCH_STATUS = WM_USER + 252;

// Posts a result list with WM_SEARCH_RESULTS or WM_APP_RESULTS; false (and the list freed)
// when the post failed.
bool PostSearchResults(HWND window, UINT message, SearchResultList* results, LPARAM lParam);

// A heap copy of a status text, the payload of WM_SEARCH_STATUS.
wchar_t* NewStatusText(const wchar_t* text);
void FreeStatusText(wchar_t* text);
// Posts a copy of the text as WM_SEARCH_STATUS; false (and the copy freed) when the post failed.
bool PostStatusText(HWND window, const wchar_t* text);
