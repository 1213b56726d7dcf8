/*
 * Exercises the program's log-on start against a Run key under HKEY_CURRENT_USER and a task whose
 * names carry the process id, so no test touches the launcher's own entries. Each test builds its
 * places with TestPlaces and wraps them in CleanPlaces, whose destructor deletes the task, the Run
 * value and the key whatever state the checks left behind. Tests that reach the task scheduler
 * first open a COM apartment with ComApartment. Other tests check pure functions only: how Run
 * value texts and task XML are matched to the program path, the escaping of XML text and the
 * default places.
 */
#include <doctest/doctest.h>

#include "Autorun.h"
#include "RegistryText.h"

#include <objbase.h>

#include <string>

namespace {

// A Run key and task of the tests' own, never the user's real log-on start.
AutorunPlaces TestPlaces(const std::wstring& programPath)
{
    // Both the task name and the key path end in the process id, so two test programs running at
    // once each get their own task and key.
    AutorunPlaces places;
    const std::wstring id = std::to_wstring(GetCurrentProcessId());
    places.taskName = L"LumoroTest\u81ea\u542f" + id;
    places.runRoot = HKEY_CURRENT_USER;
    places.runKeyPath = L"Software\\LumoroTests\\Run" + id;
    // The value name is the same text DefaultPlaces gives, so only the key path and the task name
    // set these places apart from the launcher's own entry.
    places.valueName = L"Pelko\u641c\u7d22";
    places.programPath = programPath;
    return places;
}

// A failed read returns a marker text rather than an empty string, so a comparison with an
// expected quoted path fails and shows that no value was there.
std::wstring ReadRunValue(const AutorunPlaces& places)
{
    std::wstring text;
    if (!ReadRegistryText(places.runRoot, places.runKeyPath, places.valueName.c_str(), text))
        return L"(no value)";
    return text;
}

// The Autorun and a copy of its places live together so that the destructor can delete the task,
// then the Run value, then the test's own key, in that order.
struct CleanPlaces
{
    Autorun autorun;
    AutorunPlaces places;
    explicit CleanPlaces(const AutorunPlaces& p) : autorun(p), places(p) {}
    ~CleanPlaces()
    {
        autorun.DeleteTask();
        autorun.DeleteRunValue();
        RegDeleteKeyW(places.runRoot, places.runKeyPath.c_str());
    }
};

// Declared before CleanPlaces in every test that uses it, so it is destroyed last and
// CoUninitialize runs only after the cleanup has deleted the task.
struct ComApartment
{
    ComApartment() { CoInitializeEx(NULL, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

}  // namespace

TEST_CASE("the Run value holds the program path quoted, and is read back and removed")
{
    ComApartment com;
    // One plain path, one with a blank and one with an ampersand, a blank and non-ASCII
    // characters, so both the quoting and the wide-character storage are tried.
    for (const wchar_t* program :
         {L"C:\\Program Files\\Lumoro\\lumoro.exe", L"C:\\Tools\\lumoro.exe", L"D:\\R&D \u5de5\u5177\\lumoro.exe"}) {
        CAPTURE(program);
        // Made inside the loop, so each path starts from an empty key and is cleaned up before the
        // next one.
        CleanPlaces clean(TestPlaces(program));
        CHECK_FALSE(clean.autorun.HasRunValue());
        REQUIRE(clean.autorun.WriteRunValue());
        CHECK(clean.autorun.HasRunValue());
        CHECK(clean.autorun.IsEnabled());
        // The stored text is the path wrapped in double quotes: C:\Tools\lumoro.exe is kept as
        // "C:\Tools\lumoro.exe".
        CHECK(ReadRunValue(clean.places) == L"\"" + std::wstring(program) + L"\"");
        CHECK(clean.autorun.DeleteRunValue());
        CHECK_FALSE(clean.autorun.HasRunValue());
        // Removing what is not there is no failure.
        CHECK(clean.autorun.DeleteRunValue());
    }
}

TEST_CASE("switching the log-on start on and off, with the state read back")
{
    ComApartment com;
    CleanPlaces clean(TestPlaces(L"C:\\Program Files\\Lumoro\\lumoro.exe"));
    // Availability is only reported; the checks below branch on what SetEnabled actually
    // registered, so they pass on machines with or without a scheduler.
    const bool scheduler = Autorun::IsTaskSchedulerAvailable();
    MESSAGE("task scheduler available: " << scheduler);
    CHECK_FALSE(clean.autorun.IsEnabled());

    REQUIRE(clean.autorun.SetEnabled(true));
    CHECK(clean.autorun.IsEnabled());
    MESSAGE("registered as a task: " << clean.autorun.IsTaskRegistered());
    // Whichever form SetEnabled chose, the other form must be absent: a task leaves no Run value,
    // and without a task the value holds the quoted path.
    if (clean.autorun.IsTaskRegistered()) {
        // The task replaces the value, which would never start an elevated program.
        CHECK_FALSE(clean.autorun.HasRunValue());
    } else {
        CHECK(ReadRunValue(clean.places) == L"\"C:\\Program Files\\Lumoro\\lumoro.exe\"");
    }

    // Switching off has to clear both forms, whichever one was used.
    REQUIRE(clean.autorun.SetEnabled(false));
    CHECK_FALSE(clean.autorun.IsEnabled());
    CHECK_FALSE(clean.autorun.IsTaskRegistered());
    CHECK_FALSE(clean.autorun.HasRunValue());
}

TEST_CASE("a stale Run value beside a registered task is removed when the task takes over")
{
    ComApartment com;
    CleanPlaces clean(TestPlaces(L"C:\\Lumoro\\lumoro.exe"));
    // A Run value exists before SetEnabled, and afterwards exactly one form remains: no value once
    // a task is registered, the value when no task could be.
    REQUIRE(clean.autorun.WriteRunValue());
    REQUIRE(clean.autorun.SetEnabled(true));
    CHECK(clean.autorun.IsEnabled());
    CHECK(clean.autorun.HasRunValue() == !clean.autorun.IsTaskRegistered());
}

TEST_CASE("only a Run value that starts this program counts as the log-on start")
{
    struct Case
    {
        const char* name;
        DWORD type;
        std::wstring text;  // written as its UTF-16 bytes, with no terminator unless it holds one
        size_t cut;         // bytes left off the end
        bool enabled;
    };
    const std::wstring program = L"C:\\Program Files\\Lumoro\\lumoro.exe";
    const std::wstring quoted = L"\"" + program + L"\"";
    // One NUL character; appending it makes the written text carry its own terminator.
    const std::wstring z(1, L'\0');
    // Only REG_SZ text counts, and only when its first command, quoted or bare and in any letter
    // case, is exactly this program; arguments after it are allowed, a missing terminator or a
    // stray odd byte is tolerated.
    const Case cases[] = {
        {"as the program writes it", REG_SZ, quoted + z, 0, true},
        {"without quotes", REG_SZ, program + z, 0, true},
        {"in other letter case", REG_SZ, L"\"c:\\PROGRAM FILES\\lumoro\\LUMORO.EXE\"" + z, 0, true},
        {"with an argument", REG_SZ, quoted + L" /hidden" + z, 0, true},
        {"without quotes, with an argument", REG_SZ, program + L" /hidden" + z, 0, true},
        {"no terminator", REG_SZ, quoted, 0, true},
        {"no terminator, odd size", REG_SZ, quoted + L"x", 1, true},
        {"another program", REG_SZ, L"\"C:\\Program Files\\Other\\other.exe\"" + z, 0, false},
        {"this program as another's argument", REG_SZ, L"\"C:\\other.exe\" " + quoted + z, 0, false},
        {"a longer name", REG_SZ, L"\"" + program + L".bak\"" + z, 0, false},
        {"a longer name without quotes", REG_SZ, program + L"2" + z, 0, false},
        {"the folder only", REG_SZ, L"\"C:\\Program Files\\Lumoro\\\"" + z, 0, false},
        {"an open quote", REG_SZ, L"\"" + program + z, 0, false},
        {"empty", REG_SZ, z, 0, false},
        {"zero bytes", REG_SZ, L"", 0, false},
        {"a number 0", REG_DWORD, std::wstring(2, L'\0'), 0, false},
        {"the path as binary", REG_BINARY, quoted + z, 0, false},
        {"the path as expandable text", REG_EXPAND_SZ, quoted + z, 0, false},
        {"the path as a text list", REG_MULTI_SZ, quoted + z + z, 0, false},
    };
    // One key serves every case: each pass overwrites the same value, so HasRunValue holds
    // throughout and only IsEnabled varies.
    CleanPlaces clean(TestPlaces(program));
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        HKEY key = NULL;
        // RegCreateKeyExW opens the key when an earlier pass or test left it, so every pass can
        // create it afresh.
        REQUIRE(RegCreateKeyExW(clean.places.runRoot, clean.places.runKeyPath.c_str(), 0, NULL, 0, KEY_WRITE, NULL,
                                &key, NULL) == ERROR_SUCCESS);
        // For "no terminator, odd size" the quoted path has 36 characters, plus the x makes 37,
        // that is 74 bytes, minus the cut of 1 gives 73 bytes, leaving half of the x.
        const DWORD size = static_cast<DWORD>(c.text.size() * sizeof(wchar_t) - c.cut);
        REQUIRE(RegSetValueExW(key, clean.places.valueName.c_str(), 0, c.type,
                               reinterpret_cast<const BYTE*>(c.text.data()), size) == ERROR_SUCCESS);
        RegCloseKey(key);
        // Presence alone is checked here, even for zero bytes or a non-text type; whether it
        // starts this program is the question IsEnabled answers.
        CHECK(clean.autorun.HasRunValue());
        CHECK(clean.autorun.IsEnabled() == c.enabled);
    }
}

TEST_CASE("a task definition counts only when one of its actions starts this program")
{
    // The ampersand and the blank have to survive XML escaping for the definition to match.
    const std::wstring program = L"C:\\R&D Tools\\Lumoro\\lumoro.exe";
    const std::wstring exec = L"<Exec><Command>C:\\Other\\other.exe</Command></Exec>";
    struct Case
    {
        const char* name;
        std::wstring xml;
        bool starts;
    };
    // A definition matches when any Exec Command, after its entity references are resolved and any
    // quotes removed, names this program in any letter case; the numeric reference &#32; stands
    // for the blank.
    const Case cases[] = {
        {"as this program registers it", Autorun(TestPlaces(program)).TaskXml(), true},
        {"in other letter case", Autorun(TestPlaces(L"c:\\r&d TOOLS\\lumoro\\LUMORO.EXE")).TaskXml(), true},
        {"quoted, the blank written as a reference",
         L"<Task><Actions><Exec><Command>\"C:\\R&amp;D&#32;Tools\\Lumoro\\lumoro.exe\"</Command></Exec></Actions>"
         L"</Task>",
         true},
        {"the second of two actions",
         L"<Task><Actions>" + exec + L"<Exec><Command>" + EscapeXmlText(program) +
             L"</Command></Exec></Actions></Task>",
         true},
        {"another program", Autorun(TestPlaces(L"C:\\Program Files\\Other\\lumoro.exe")).TaskXml(), false},
        {"a longer name", Autorun(TestPlaces(program + L".old")).TaskXml(), false},
        {"an action kept without its command", L"<Task><Actions><Exec/></Actions></Task>", false},
        {"a command never closed", L"<Task><Actions><Exec><Command>" + EscapeXmlText(program), false},
        {"no actions", L"<Task />", false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // A pure text check, so this test needs no COM apartment and registers nothing.
        CHECK(TaskDefinitionStartsProgram(c.xml, program) == c.starts);
    }
}

TEST_CASE("a log-on task of this name that starts another program is not this program's start")
{
    ComApartment com;
    const std::wstring program = L"C:\\Tools\\Lumoro\\lumoro.exe";
    CleanPlaces clean(TestPlaces(program));
    // Another folder with the same file name, and this program's path with a suffix, both under
    // this test's task name.
    for (const wchar_t* other : {L"C:\\Program Files\\Other\\lumoro.exe", L"C:\\Tools\\Lumoro\\lumoro.exe.old"}) {
        CAPTURE(other);
        // Registered as the other program's own start, under the same name.
        const Autorun otherStart(TestPlaces(other));
        // The result is only reported: whether or not the scheduler kept the other task whole,
        // this program must not count it as its own start.
        const bool registered = otherStart.RegisterTask();
        MESSAGE("the scheduler kept the other program's task whole: " << registered);
        CHECK_FALSE(clean.autorun.IsTaskRegistered());
        CHECK_FALSE(clean.autorun.IsEnabled());
        // Deleted before the next pass and before this program's own SetEnabled below.
        otherStart.DeleteTask();
    }
    // A scheduler that keeps the task whole reads this program's own task back as its start;
    // one that keeps it without its action leaves the Run value to do it.
    REQUIRE(clean.autorun.SetEnabled(true));
    CHECK(clean.autorun.IsEnabled());
    // The extra parentheses let doctest take an expression joined by ||, which it cannot split
    // into its parts.
    CHECK((clean.autorun.IsTaskRegistered() || clean.autorun.RunValueStartsProgram()));
}

TEST_CASE("the task: a log-on trigger, highest privileges, no time limit, the program path escaped")
{
    // The path holds an ampersand and both angle brackets, so all three escapes must appear in the
    // Command element.
    CleanPlaces clean(TestPlaces(L"C:\\R&D <x>\\lumoro.exe"));
    const std::wstring xml = clean.autorun.TaskXml();
    for (const wchar_t* part :
         {L"<LogonTrigger>", L"<RunLevel>HighestAvailable</RunLevel>", L"<LogonType>InteractiveToken</LogonType>",
          L"<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>", L"<DisallowStartIfOnBatteries>false",
          L"<Command>C:\\R&amp;D &lt;x&gt;\\lumoro.exe</Command>"}) {
        CAPTURE(part);
        // Each fragment is searched for as a substring, so neither its order nor the surrounding
        // elements are checked.
        CHECK(xml.find(part) != std::wstring::npos);
    }
    // No working folder: a start from the task runs elsewhere than the program's folder,
    // which keeps the window hidden.
    CHECK(xml.find(L"WorkingDirectory") == std::wstring::npos);
}

TEST_CASE("XML escaping of texts")
{
    // All five characters that XML reserves, each replaced by its named entity.
    CHECK(EscapeXmlText(L"a&b<c>d\"e'f") == L"a&amp;b&lt;c&gt;d&quot;e&apos;f");
    CHECK(EscapeXmlText(L"\u641c\u7d22") == L"\u641c\u7d22");
}

TEST_CASE("the launcher's own entry: the machine's Run key, named as the task, for this program")
{
    // The default program path has to equal this test executable's module path, so DefaultPlaces
    // takes the running module's path.
    const AutorunPlaces places = Autorun::DefaultPlaces();
    CHECK(places.runRoot == HKEY_LOCAL_MACHINE);
    CHECK(places.runKeyPath == L"Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    CHECK(places.valueName == L"Pelko\u641c\u7d22");
    CHECK(places.taskName == places.valueName);
    wchar_t module[MAX_PATH] = {};
    // The buffer starts zeroed, so a failed call leaves an empty path for the comparison.
    GetModuleFileNameW(NULL, module, MAX_PATH);
    CHECK(places.programPath == module);
}

TEST_CASE("no program path: nothing is switched on")
{
    ComApartment com;
    // An empty program path; SetEnabled must refuse it and leave nothing that reads as switched
    // on.
    CleanPlaces clean(TestPlaces(L""));
    CHECK_FALSE(clean.autorun.SetEnabled(true));
    CHECK_FALSE(clean.autorun.IsEnabled());
}
