// The result list's rows: a result row shows a file's icon, name and folder (or a calculator
// answer), a header row names the group below it. The main window tells them apart by class.
#pragma once

#include <string>

#include "ListContainerElementUI.h"

namespace SkinUI {
class CLabelUI;
}

class CFileListContainerElementUI : public SkinUI::CListContainerElementUI
{
public:
    static constexpr int kFileKind = 0;
    static constexpr int kCalculatorKind = 2;

    CFileListContainerElementUI();
    ~CFileListContainerElementUI() override;

    const wchar_t* GetClass() const override;
    void OnInitHook() override;
    // Finds the icon and the labels; again after a build that added them late.
    void BindChildren();

    // The text colours follow the selection however it changes: a press (a Ctrl+click takes
    // the selection away inside the row's own handling), a key, the list clearing it.
    void HandleEvent(SkinUI::UIEvent& event) override;
    // IListItemUI
    bool Select(bool select = true) override;
    bool SelectMulti(bool select = true) override;
    void OnDeselect() override;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }

    // The icon and the path label for a full path; for a calculator row the text shown
    // below the answer.
    void SetFile(const std::wstring& path);
    void SetFileName(const wchar_t* name);
    std::wstring GetFileName() const;
    std::wstring GetFilePath() const;
    // The theme's name and path colours for the row's selection state.
    void UpdateColors();

    SkinUI::CControlUI* GetIconControl() const { return m_icon; }
    SkinUI::CLabelUI* GetNameLabel() const { return m_nameLabel; }
    SkinUI::CLabelUI* GetPathLabel() const { return m_pathLabel; }

private:
    SkinUI::CControlUI* m_icon;
    int m_kind;
    SkinUI::CLabelUI* m_nameLabel;
    SkinUI::CLabelUI* m_pathLabel;
};

class CFileHeaderListContainerElementUI : public SkinUI::CListContainerElementUI
{
public:
    CFileHeaderListContainerElementUI();
    ~CFileHeaderListContainerElementUI() override;

    const wchar_t* GetClass() const override;
    void OnInitHook() override;
    void BindChildren();

    void SetTexts(const wchar_t* title, const wchar_t* summary);
    std::wstring GetTitle() const;
    std::wstring GetSummary() const;
    void UpdateColors();

private:
    SkinUI::CLabelUI* m_typeLabel;
    SkinUI::CLabelUI* m_resultLabel;
};

// Whether a list row is a header (by its class, as the rows report it).
bool IsHeaderRow(SkinUI::CControlUI* row);
// The row as a result row, or null for a header or anything else.
CFileListContainerElementUI* AsResultRow(SkinUI::CControlUI* row);
