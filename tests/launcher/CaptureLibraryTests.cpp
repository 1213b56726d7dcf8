/*
 * Checks that the CaptureLibrary singleton loaded capture.dll from the test program's folder,
 * where a recorder library stands in and keeps counters that Recorder reads through its exports:
 * one initialisation with four given numbers, one recorded start for each StartCapture. Libraries
 * made for a folder without the file, or with no folder, load nothing and start nothing.
 */
#include <doctest/doctest.h>

#include "CaptureLibrary.h"
#include "LauncherTestFiles.h"

namespace {

// The recorder library beside the test program, as the launcher loaded it.
struct Recorder
{
    // Taken with GetModuleHandleW, so it is found only when the process has already loaded the
    // library; Recorder never loads it itself.
    HMODULE module;

    Recorder() : module(GetModuleHandleW((TestProgramFolder() + L"capture.dll").c_str())) {}

    template <typename Function>
    Function Entry(const char* name) const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    int InitCalls() const { return Entry<int(__cdecl*)()>("CaptureRecorderInitCalls")(); }
    int InitValue(int i) const { return Entry<int(__cdecl*)(int)>("CaptureRecorderInitValue")(i); }
    int StartCalls() const { return Entry<int(__cdecl*)()>("CaptureRecorderStartCalls")(); }
    std::string Component() const { return Entry<const char*(__cdecl*)()>("CaptureRecorderStartComponent")(); }
    std::string Text() const { return Entry<const char*(__cdecl*)()>("CaptureRecorderStartText")(); }
    bool HadCallback() const { return Entry<int(__cdecl*)()>("CaptureRecorderStartHadCallback")() != 0; }
    int Number(int i) const { return Entry<int(__cdecl*)(int)>("CaptureRecorderStartNumber")(i); }
};

}  // namespace

TEST_CASE("the program's capture library: initialised once with its four values, one start per request")
{
    REQUIRE(FileExists(TestProgramFolder() + L"capture.dll"));
    CaptureLibrary& library = CaptureLibrary::Instance();
    REQUIRE(library.IsLoaded());
    CHECK(library.LibraryPath() == TestProgramFolder() + L"capture.dll");
    const Recorder recorder;
    REQUIRE(recorder.module != NULL);
    const int initCalls = recorder.InitCalls();
    CHECK(initCalls >= 1);
    // The four numbers the library was initialised with, compared exactly.
    CHECK(recorder.InitValue(0) == 0x1432F0);
    CHECK(recorder.InitValue(1) == 0xFFAE00);
    CHECK(recorder.InitValue(2) == 230);
    CHECK(recorder.InitValue(3) == 2);

    const int startCalls = recorder.StartCalls();
    CHECK(CaptureLibrary::Instance().StartCapture());
    CHECK(CaptureLibrary::Instance().StartCapture());
    // Two starts add exactly two recorded calls, and the init count is unchanged, so
    // initialisation is not repeated per start.
    CHECK(recorder.StartCalls() == startCalls + 2);
    CHECK(recorder.InitCalls() == initCalls);
    CHECK(recorder.Component() == "vantre_capture");
    CHECK(recorder.Text() == "");
    CHECK(recorder.HadCallback());
    CHECK(recorder.Number(0) == 0);
    CHECK(recorder.Number(1) == 0);
}

TEST_CASE("a folder without the library gives nothing, though one lies along the search path")
{
    ScratchFolder empty(L"capture_missing");
    // The test program's own folder, searched first for a bare name, holds the recorder.
    REQUIRE(FileExists(TestProgramFolder() + L"capture.dll"));
    // The folder has no trailing backslash, so the library path gets one inserted before the file
    // name.
    CaptureLibrary library(empty.Path());
    CHECK_FALSE(library.IsLoaded());
    CHECK(library.LibraryPath() == empty.Path() + L"\\capture.dll");
    CHECK_FALSE(library.StartCapture());
}

TEST_CASE("no folder gives nothing: a bare name is never loaded")
{
    // Braces, since parentheses around std::wstring() would declare a function.
    CaptureLibrary noFolder{std::wstring()};
    CHECK_FALSE(noFolder.IsLoaded());
    CHECK_FALSE(noFolder.StartCapture());
}

TEST_CASE("the program folder ends with a backslash and holds the test program")
{
    const std::wstring folder = ProgramFolder();
    REQUIRE_FALSE(folder.empty());
    CHECK(folder.back() == L'\\');
    CHECK(folder == TestProgramFolder());
}
