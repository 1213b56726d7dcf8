#pragma once

// The test control library, loaded once: its record of what the objects saw, its path for
// "modulename", its class ids, and its class objects registered with COM for the tests that
// create by class id.

#include <windows.h>
#include <ole2.h>

#include <string>

#include "TestControlsState.h"

namespace ActiveXTest {

struct Library
{
    HMODULE module = NULL;
    TestControlsState* state = NULL;
    std::wstring path;

    static Library& Get();
    // Zeroes the counters; what is alive stays counted.
    void ResetCounters();
};

inline TestControlsState& State()
{
    return *Library::Get().state;
}

CLSID ClassId(const wchar_t* text);

// COM for the thread, for the life of a test.
struct ComScope
{
    ComScope() { OleInitialize(NULL); }
    ~ComScope() { OleUninitialize(); }
};

// The library's class objects known to COM by class id while this lives.
struct RegisteredClasses
{
    RegisteredClasses();
    ~RegisteredClasses();
    DWORD cookies[5] = {};
};

// The attribute list that names the library and one of its classes.
std::wstring ModuleAttributes(const wchar_t* classText);

}  // namespace ActiveXTest
