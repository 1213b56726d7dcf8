/* What the test controls record, shared by the control library and the tests that read it
   through the library's export "TestControls_State". */
#pragma once

#include <windows.h>
#include <ole2.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TestControlsState
{
    LONG liveObjects;
    LONG createdObjects;
    LONG inPlaceActivations;
    LONG uiActivations;
    LONG windowlessActivations;
    LONG runningLocks;
    LONG liveSites;
    LONG liveConnections;
    LONG mouseMessages;
    UINT lastMessage;
    POINT lastPoint;
    LONG keyMessages;
    LONG acceleratorCalls;
    LONG navigations;
    WCHAR lastUrl[260];
    LONG documentHostsSet;
    LONG errorPropertyReads;
    LONG draws;
    HACCEL accelerators[8];
    LONG windowContexts;
    HWND childWindow;
    IOleClientSite* clientSite;
    IDispatch* sink;
} TestControlsState;

/* Class ids of the objects the library makes. */
#define TEST_WINDOWLESS_CLSID_TEXT L"{7C1D0A01-4B2E-4F6A-9C11-5A3E8B2D0001}"
#define TEST_PLAIN_CLSID_TEXT L"{7C1D0A01-4B2E-4F6A-9C11-5A3E8B2D0002}"
#define TEST_WINDOWED_CLSID_TEXT L"{7C1D0A01-4B2E-4F6A-9C11-5A3E8B2D0003}"
#define TEST_INVISIBLE_CLSID_TEXT L"{7C1D0A01-4B2E-4F6A-9C11-5A3E8B2D0004}"
#define TEST_BROWSER_CLSID_TEXT L"{7C1D0A01-4B2E-4F6A-9C11-5A3E8B2D0005}"

/* Colours the objects draw (0xRRGGBB). */
#define TEST_WINDOWLESS_COLOR 0xFF0000
#define TEST_PLAIN_COLOR 0x00FF00
#define TEST_WINDOWED_COLOR 0x0000FF
#define TEST_BROWSER_COLOR 0xFFFF00

/* The browser stand-in: an IWebBrowser2 whose identity is `outer`, and a document with a
   window whose current event is a script error. Made by the C part of the library. */
IUnknown* TestBrowser_Create(IUnknown* outer, TestControlsState* state);
IUnknown* TestDocument_Create(TestControlsState* state);

#ifdef __cplusplus
}
#endif
