#pragma once

// Shared pieces of the window tests: skin files in a scratch folder or a zip made at test
// time, the controls a test skin names that the factory does not know, and a builder
// callback that records what it was asked for.

#include <windows.h>

#include <string>
#include <vector>

#include "../SkinTestFiles.h"
#include "ContainerUI.h"
#include "ControlUI.h"
#include "DialogBuilder.h"
#include "PaintManagerUI.h"

namespace WindowTest {

// A control the window may not be dragged by, as a button is.
class FakeButton : public SkinUI::CControlUI
{
public:
    const wchar_t* GetClass() const override { return L"ButtonUI"; }
};

// Records how many children it held each time one of its attributes was set.
class ProbeContainer : public SkinUI::CContainerUI
{
public:
    void SetAttribute(const wchar_t* name, const wchar_t* value) override
    {
        childCountsAtAttributes.push_back(GetChildCount());
        SkinUI::CContainerUI::SetAttribute(name, value);
    }
    std::vector<int> childCountsAtAttributes;
};

// Takes no button-like child (a child's attributes, its name too, come after it joins).
class PickyContainer : public SkinUI::CContainerUI
{
public:
    bool AddChild(SkinUI::CControlUI* control) override
    {
        if (control->GetClass() == std::wstring(L"ButtonUI"))
            return false;
        return SkinUI::CContainerUI::AddChild(control);
    }
};

// Makes "FakeButton", "Probe" and "Picky" elements; records every name it is offered.
class RecordingCallback : public SkinUI::IDialogBuilderCallback
{
public:
    SkinUI::CControlUI* CreateControl(const wchar_t* className) override
    {
        asked.push_back(className);
        return MakeTestControl(className);
    }

    static SkinUI::CControlUI* MakeTestControl(const wchar_t* className)
    {
        const std::wstring name = className;
        if (name == L"FakeButton")
            return new FakeButton;
        if (name == L"Probe")
            return new ProbeContainer;
        if (name == L"Picky")
            return new PickyContainer;
        return NULL;
    }

    std::vector<std::wstring> asked;
};

// A scratch skin folder made the process's skin folder; plain files again at the end.
class SkinFolder
{
public:
    explicit SkinFolder(const wchar_t* name) : m_folder(SkinTest::MakeScratchFolder(name))
    {
        if (SkinUI::CPaintManagerUI::GetModuleInstance() == NULL)
            SkinUI::CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
        SkinUI::CPaintManagerUI::CloseSkinZip();
        SkinUI::CPaintManagerUI::SetSkinFolder(m_folder.c_str());
    }
    ~SkinFolder() { SkinUI::CPaintManagerUI::CloseSkinZip(); }

    void Write(const wchar_t* file, const std::wstring& markup) const
    {
        SkinTest::WriteBytes(m_folder + file, SkinTest::ToUtf8(markup));
    }

    // The files packed into a zip in the folder, which becomes the skin source.
    void UseZip(const wchar_t* zipName, const std::vector<std::pair<std::string, std::wstring>>& files) const
    {
        SkinTest::StoredZipBuilder zip;
        for (const auto& file : files)
            zip.Add(file.first, SkinTest::ToUtf8(file.second));
        SkinTest::WriteBytes(m_folder + zipName, zip.Build());
        SkinUI::CPaintManagerUI::OpenSkinZipFile(zipName, false, L"");
    }

    const std::wstring& Path() const { return m_folder; }

private:
    std::wstring m_folder;
};

inline SkinUI::CControlUI* ChildAt(SkinUI::CControlUI* container, int index)
{
    SkinUI::IContainerUI* children =
        container != NULL ? static_cast<SkinUI::IContainerUI*>(container->GetInterface(L"IContainer")) : NULL;
    return children != NULL ? children->GetChildAt(index) : NULL;
}

inline int ChildCount(SkinUI::CControlUI* container)
{
    SkinUI::IContainerUI* children =
        container != NULL ? static_cast<SkinUI::IContainerUI*>(container->GetInterface(L"IContainer")) : NULL;
    return children != NULL ? children->GetChildCount() : -1;
}

inline int FontHeight(HFONT font)
{
    LOGFONTW logFont = {};
    if (font == NULL || GetObjectW(font, sizeof(logFont), &logFont) == 0)
        return 0;
    return logFont.lfHeight;
}

}  // namespace WindowTest
