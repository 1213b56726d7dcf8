// The log-on start as a scheduled task, with the Run value where no scheduler exists.
#include "Autorun.h"

#include "ComRef.h"
#include "ProgramPaths.h"
#include "RegistryText.h"

#include <taskschd.h>
#include <wchar.h>

#include <vector>

namespace {

class Bstr
{
public:
    explicit Bstr(const std::wstring& text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return m_text; }

private:
    BSTR m_text;
};

// COM for the calling thread for as long as the object lives, when it was not on already.
class ComScope
{
public:
    ComScope() : m_initialized(SUCCEEDED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (m_initialized)
            CoUninitialize();
    }

private:
    bool m_initialized;
};

// The task scheduler's root folder, with COM for the calling thread while it is held.
class TaskRoot
{
public:
    TaskRoot() : m_opened(false)
    {
        if (FAILED(CoCreateInstance(CLSID_TaskScheduler, NULL, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                    m_service.OutVoid())))
            return;
        VARIANT empty;
        VariantInit(&empty);
        if (FAILED(m_service->Connect(empty, empty, empty, empty)))
            return;
        Bstr rootPath(L"\\");
        m_opened = SUCCEEDED(m_service->GetFolder(rootPath.Get(), m_root.Out())) && m_root.Get() != NULL;
    }
    bool IsOpen() const { return m_opened; }
    ITaskFolder* operator->() const { return m_root.Get(); }

private:
    // Declared first: COM stays on until the pointers below are released.
    ComScope m_com;
    ComRef<ITaskService> m_service;
    ComRef<ITaskFolder> m_root;
    bool m_opened;
};

std::wstring CurrentUserName()
{
    DWORD length = 0;
    GetUserNameW(NULL, &length);
    if (length == 0)
        return std::wstring();
    std::vector<wchar_t> name(length);
    if (!GetUserNameW(name.data(), &length))
        return std::wstring();
    return std::wstring(name.data());
}

// The text of an XML element's content with its entity and character references resolved.
std::wstring UnescapeXmlText(const std::wstring& text)
{
    static const struct
    {
        const wchar_t* name;
        wchar_t character;
    } kEntities[] = {{L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}};
    std::wstring plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t end = text[i] == L'&' ? text.find(L';', i) : std::wstring::npos;
        if (end == std::wstring::npos) {
            plain += text[i];
            continue;
        }
        const std::wstring name = text.substr(i + 1, end - i - 1);
        wchar_t character = 0;
        if (name.size() > 1 && name[0] == L'#') {
            const bool hex = name[1] == L'x' || name[1] == L'X';
            const unsigned long code = wcstoul(name.c_str() + (hex ? 2 : 1), NULL, hex ? 16 : 10);
            character = code > 0 && code < 0x10000 ? static_cast<wchar_t>(code) : 0;
        }
        for (const auto& entity : kEntities) {
            if (name == entity.name)
                character = entity.character;
        }
        if (character == 0) {
            plain += text[i];
            continue;
        }
        plain += character;
        i = end;
    }
    return plain;
}

// The programs a task definition starts: the content of each <Command> element.
std::vector<std::wstring> TaskCommands(const std::wstring& xml)
{
    std::vector<std::wstring> commands;
    const std::wstring open = L"<Command>";
    const std::wstring close = L"</Command>";
    for (size_t at = xml.find(open); at != std::wstring::npos; at = xml.find(open, at)) {
        at += open.size();
        const size_t end = xml.find(close, at);
        if (end == std::wstring::npos)
            break;
        commands.push_back(UnescapeXmlText(xml.substr(at, end - at)));
        at = end + close.size();
    }
    return commands;
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && !a.empty() &&
           CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
               CSTR_EQUAL;
}

}  // namespace

bool TaskDefinitionStartsProgram(const std::wstring& definitionXml, const std::wstring& programPath)
{
    for (const std::wstring& command : TaskCommands(definitionXml)) {
        if (CommandNamesProgram(command, programPath))
            return true;
    }
    return false;
}

bool CommandNamesProgram(const std::wstring& commandLine, const std::wstring& programPath)
{
    if (programPath.empty())
        return false;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const size_t close = commandLine.find(L'"', 1);
        return close != std::wstring::npos && SamePath(commandLine.substr(1, close - 1), programPath);
    }
    // Unquoted, the program part may hold blanks: Windows takes ever longer blank-ended
    // parts until one names a program, so the path followed by a blank or the end counts.
    const size_t length = programPath.size();
    if (commandLine.size() < length || !SamePath(commandLine.substr(0, length), programPath))
        return false;
    return commandLine.size() == length || commandLine[length] == L' ' || commandLine[length] == L'\t';
}

std::wstring EscapeXmlText(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            escaped += L"&amp;";
            break;
        case L'<':
            escaped += L"&lt;";
            break;
        case L'>':
            escaped += L"&gt;";
            break;
        case L'"':
            escaped += L"&quot;";
            break;
        case L'\'':
            escaped += L"&apos;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

AutorunPlaces Autorun::DefaultPlaces()
{
    AutorunPlaces places;
    places.taskName = L"Pelko搜索";
    places.runRoot = HKEY_LOCAL_MACHINE;
    places.runKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    places.valueName = L"Pelko搜索";
    places.programPath = ProgramFile();
    return places;
}

Autorun::Autorun(const AutorunPlaces& places) : m_places(places) {}

bool Autorun::IsEnabled() const
{
    return IsTaskRegistered() || RunValueStartsProgram();
}

bool Autorun::SetEnabled(bool enable) const
{
    if (!enable) {
        DeleteTask();
        DeleteRunValue();
        return !IsEnabled();
    }
    if (m_places.programPath.empty())
        return false;
    if (RegisterTask()) {
        // The task replaces the value, which would never start an elevated program anyway.
        DeleteRunValue();
        return true;
    }
    return WriteRunValue();
}

bool Autorun::IsTaskSchedulerAvailable()
{
    return TaskRoot().IsOpen();
}

std::wstring Autorun::TaskXml() const
{
    const std::wstring user = EscapeXmlText(CurrentUserName());
    std::wstring xml = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                       L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
                       L"  <Triggers>\n"
                       L"    <LogonTrigger>\n"
                       L"      <Enabled>true</Enabled>\n";
    if (!user.empty())
        xml += L"      <UserId>" + user + L"</UserId>\n";
    xml += L"    </LogonTrigger>\n"
           L"  </Triggers>\n"
           L"  <Principals>\n"
           L"    <Principal id=\"Author\">\n";
    if (!user.empty())
        xml += L"      <UserId>" + user + L"</UserId>\n";
    xml += L"      <LogonType>InteractiveToken</LogonType>\n"
           L"      <RunLevel>HighestAvailable</RunLevel>\n"
           L"    </Principal>\n"
           L"  </Principals>\n"
           L"  <Settings>\n"
           L"    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
           L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
           L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
           // The launcher runs for the whole session: no time limit.
           L"    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
           L"    <Enabled>true</Enabled>\n"
           L"  </Settings>\n"
           L"  <Actions Context=\"Author\">\n"
           L"    <Exec>\n"
           L"      <Command>" +
           EscapeXmlText(m_places.programPath) +
           L"</Command>\n"
           L"    </Exec>\n"
           L"  </Actions>\n"
           L"</Task>\n";
    return xml;
}

bool Autorun::IsTaskRegistered() const
{
    TaskRoot root;
    if (!root.IsOpen())
        return false;
    Bstr name(m_places.taskName);
    ComRef<IRegisteredTask> task;
    if (FAILED(root->GetTask(name.Get(), task.Out())) || task.Get() == NULL)
        return false;
    VARIANT_BOOL enabled = VARIANT_FALSE;
    if (FAILED(task->get_Enabled(&enabled)) || enabled == VARIANT_FALSE)
        return false;
    // A task of this name that starts another program (another copy of the launcher, say)
    // is no log-on start of this one. The definition is read as the scheduler keeps it.
    BSTR xml = NULL;
    if (FAILED(task->get_Xml(&xml)) || xml == NULL)
        return false;
    const std::wstring definition(xml, SysStringLen(xml));
    SysFreeString(xml);
    return TaskDefinitionStartsProgram(definition, m_places.programPath);
}

bool Autorun::RegisterTask() const
{
    TaskRoot root;
    if (!root.IsOpen())
        return false;
    Bstr name(m_places.taskName);
    Bstr xml(TaskXml());
    VARIANT empty;
    VariantInit(&empty);
    ComRef<IRegisteredTask> task;
    if (FAILED(root->RegisterTask(name.Get(), xml.Get(), TASK_CREATE_OR_UPDATE, empty, empty,
                                  TASK_LOGON_INTERACTIVE_TOKEN, empty, task.Out())))
        return false;
    // Only a task the scheduler reads back as enabled and starting this program counts; one
    // it keeps without its action (as some schedulers do) would start nothing, and goes.
    if (IsTaskRegistered())
        return true;
    root->DeleteTask(name.Get(), 0);
    return false;
}

bool Autorun::DeleteTask() const
{
    TaskRoot root;
    if (!root.IsOpen())
        return true;
    Bstr name(m_places.taskName);
    root->DeleteTask(name.Get(), 0);
    return !IsTaskRegistered();
}

bool Autorun::HasRunValue() const
{
    HKEY key = NULL;
    if (RegOpenKeyExW(m_places.runRoot, m_places.runKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const LONG result = RegQueryValueExW(key, m_places.valueName.c_str(), NULL, NULL, NULL, NULL);
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_MORE_DATA;
}

bool Autorun::RunValueStartsProgram() const
{
    std::wstring command;
    return ReadRegistryText(m_places.runRoot, m_places.runKeyPath, m_places.valueName.c_str(), command) &&
           CommandNamesProgram(command, m_places.programPath);
}

bool Autorun::WriteRunValue() const
{
    HKEY key = NULL;
    if (RegCreateKeyExW(m_places.runRoot, m_places.runKeyPath.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return false;
    // Quoted, so a blank in the path cannot make part of it a program of its own.
    const std::wstring command = L"\"" + m_places.programPath + L"\"";
    const LONG result =
        RegSetValueExW(key, m_places.valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool Autorun::DeleteRunValue() const
{
    HKEY key = NULL;
    if (RegOpenKeyExW(m_places.runRoot, m_places.runKeyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return true;
    const LONG result = RegDeleteValueW(key, m_places.valueName.c_str());
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}
