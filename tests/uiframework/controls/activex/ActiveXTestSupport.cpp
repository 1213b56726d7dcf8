// Loading the test control library and registering its class objects.
#include "ActiveXTestSupport.h"

#include <doctest/doctest.h>

namespace ActiveXTest {

namespace {

const wchar_t* const kClassTexts[] = {TEST_WINDOWLESS_CLSID_TEXT, TEST_PLAIN_CLSID_TEXT, TEST_WINDOWED_CLSID_TEXT,
                                      TEST_INVISIBLE_CLSID_TEXT, TEST_BROWSER_CLSID_TEXT};

}  // namespace

// Loads the test control library from the executable's own folder on first use and keeps its
// module, path and shared state for the rest of the run. `REQUIRE` ends the calling test if the
// library or its state export is missing.
Library& Library::Get()
{
    static Library library;
    if (library.module == NULL) {
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(NULL, exe, MAX_PATH);
        std::wstring folder(exe);
        // The folder keeps its trailing separator. If the path had no separator at all, npos + 1
        // wraps to 0 and the whole string is erased.
        folder.erase(folder.find_last_of(L"\\/") + 1);
        library.path = folder + L"activex_test_controls.dll";
        library.module = LoadLibraryW(library.path.c_str());
        REQUIRE(library.module != NULL);
        typedef TestControlsState* (*StateFunction)();
        StateFunction state = reinterpret_cast<StateFunction>(
            reinterpret_cast<void*>(GetProcAddress(library.module, "TestControls_State")));
        REQUIRE(state != NULL);
        library.state = state();
    }
    return library;
}

// Zeroes the event counters but leaves the live counts alone (objects, sites, running locks),
// which is why tests compare `liveObjects` with a baseline instead of with zero.
void Library::ResetCounters()
{
    TestControlsState& s = *state;
    s.createdObjects = 0;
    s.inPlaceActivations = 0;
    s.uiActivations = 0;
    s.windowlessActivations = 0;
    s.mouseMessages = 0;
    s.lastMessage = 0;
    // Uses (−1, −1) so that a real message at (0, 0) can still be told apart from no message at
    // all.
    s.lastPoint = POINT{-1, -1};
    s.keyMessages = 0;
    s.acceleratorCalls = 0;
    s.navigations = 0;
    s.lastUrl[0] = L'\0';
    s.documentHostsSet = 0;
    s.errorPropertyReads = 0;
    s.draws = 0;
    for (HACCEL& table : s.accelerators)
        table = NULL;
    s.windowContexts = 0;
}

CLSID ClassId(const wchar_t* text)
{
    CLSID id = GUID_NULL;
    // The result of the conversion is not checked, so callers get the id as it stands after the
    // call.
    CLSIDFromString(const_cast<LPOLESTR>(text), &id);
    return id;
}

// Fetches a class factory from the library's `DllGetClassObject` for each of the five test classes
// and registers it with COM as a multi-use in-process server, so creation through COM finds these
// classes without any registry entries.
RegisteredClasses::RegisteredClasses()
{
    typedef HRESULT(__stdcall * GetClassObjectFunction)(REFCLSID, REFIID, void**);
    GetClassObjectFunction getClassObject = reinterpret_cast<GetClassObjectFunction>(
        reinterpret_cast<void*>(GetProcAddress(Library::Get().module, "DllGetClassObject")));
    REQUIRE(getClassObject != NULL);
    for (int i = 0; i < 5; ++i) {
        IUnknown* factory = NULL;
        REQUIRE(
            SUCCEEDED(getClassObject(ClassId(kClassTexts[i]), IID_IClassFactory, reinterpret_cast<void**>(&factory))));
        REQUIRE(SUCCEEDED(CoRegisterClassObject(ClassId(kClassTexts[i]), factory, CLSCTX_INPROC_SERVER,
                                                REGCLS_MULTIPLEUSE, &cookies[i])));
        // Only this function's own reference to the factory is released here.
        factory->Release();
    }
}

// Revokes each registration that has a cookie set.
RegisteredClasses::~RegisteredClasses()
{
    for (DWORD cookie : cookies) {
        if (cookie != 0)
            CoRevokeClassObject(cookie);
    }
}

// Builds the attribute text `modulename="<library path>" clsid="<class text>"`, so the host
// creates the object from the test library's own factory.
std::wstring ModuleAttributes(const wchar_t* classText)
{
    return L"modulename=\"" + Library::Get().path + L"\" clsid=\"" + classText + L"\"";
}

}  // namespace ActiveXTest
