// Result and header rows: binding their labels, their icons and their theme colours.
#include "FileListContainerElementUI.h"

#include <wchar.h>

#include "FileIconCache.h"
#include "LabelUI.h"
#include "UIEvent.h"
#include "SystemPathMapper.h"
#include "ThemeSettings.h"

using namespace SkinUI;

namespace {

// GetClass on each row class returns one of these names, and IsRowOfClass compares them as exact
// text, so AsResultRow's static_cast relies on a control reporting kResultRowClass being a
// CFileListContainerElementUI.
const wchar_t kResultRowClass[] = L"CFileListContainerElementUI";
const wchar_t kHeaderRowClass[] = L"CFileHeaderListContainerElementUI";

// Null when the skin has no child of that name or the child offers no "Label" interface. Every
// caller in this file checks for null before using the result.
CLabelUI* FindLabel(CContainerUI* row, const wchar_t* name)
{
    CControlUI* control = row->FindChildByName(name);
    CLabelUI* label = control != NULL ? static_cast<CLabelUI*>(control->GetInterface(L"Label")) : NULL;
    // File names hold "&" ("R&D.docx"): never a mnemonic, whatever the skin says.
    if (label != NULL)
        label->SetTextStyle(label->GetTextStyle() | DT_NOPREFIX);
    return label;
}

// An unbound label reads as an empty string, so the getters can be called before BindChildren has
// found anything.
std::wstring LabelText(const CLabelUI* label)
{
    return label != NULL ? std::wstring(label->GetText().GetData()) : std::wstring();
}

void SetLabelColor(CLabelUI* label, DWORD color)
{
    if (label != NULL)
        label->SetTextColor(color);
}

// A null row or a null class name is no match, so IsHeaderRow and AsResultRow accept any control,
// null included.
bool IsRowOfClass(CControlUI* row, const wchar_t* className)
{
    const wchar_t* rowClass = row != NULL ? row->GetClass() : NULL;
    return rowClass != NULL && wcscmp(rowClass, className) == 0;
}

}  // namespace

bool IsHeaderRow(CControlUI* row)
{
    return IsRowOfClass(row, kHeaderRowClass);
}

CFileListContainerElementUI* AsResultRow(CControlUI* row)
{
    return IsRowOfClass(row, kResultRowClass) ? static_cast<CFileListContainerElementUI*>(row) : NULL;
}

CFileListContainerElementUI::CFileListContainerElementUI()
    : m_icon(NULL), m_kind(kFileKind), m_nameLabel(NULL), m_pathLabel(NULL)
{
}

CFileListContainerElementUI::~CFileListContainerElementUI() {}

const wchar_t* CFileListContainerElementUI::GetClass() const
{
    return kResultRowClass;
}

void CFileListContainerElementUI::OnInitHook()
{
    CListContainerElementUI::OnInitHook();
    BindChildren();
}

// Each pointer stays null when the skin lacks that child. The setters below skip null controls, so
// a row with missing parts still shows the parts it has.
void CFileListContainerElementUI::BindChildren()
{
    m_icon = FindChildByName(L"file_ico");
    m_nameLabel = FindLabel(this, L"file_name");
    m_pathLabel = FindLabel(this, L"file_path");
}

// The selection is read before and after the base handling, and colours are redone only when it
// changed. A Ctrl+click that clears the selection inside the base handler is caught here.
void CFileListContainerElementUI::HandleEvent(UIEvent& event)
{
    const bool wasSelected = IsSelected();
    CListContainerElementUI::HandleEvent(event);
    if (IsSelected() != wasSelected)
        UpdateColors();
}

// UpdateColors reads IsSelected, so it must run after the base call has changed the state.
bool CFileListContainerElementUI::Select(bool select)
{
    const bool result = CListContainerElementUI::Select(select);
    UpdateColors();
    return result;
}

bool CFileListContainerElementUI::SelectMulti(bool select)
{
    const bool result = CListContainerElementUI::SelectMulti(select);
    UpdateColors();
    return result;
}

void CFileListContainerElementUI::OnDeselect()
{
    CListContainerElementUI::OnDeselect();
    UpdateColors();
}

// Without a path label nothing is set, not even the icon. A calculator row shows the text as given
// and takes the theme's calculator icon, skipping the icon cache.
void CFileListContainerElementUI::SetFile(const std::wstring& path)
{
    if (m_pathLabel == NULL)
        return;
    if (m_kind == kCalculatorKind) {
        m_pathLabel->SetText(path.c_str());
        if (m_icon != NULL)
            m_icon->SetBkImage(ThemeSettings::Instance().CalculatorIcon().c_str());
        return;
    }
    // The icon is looked up with the real path, while the label shows the mapped path. For a key
    // it has not seen yet, ImageFor asks the shell and writes a PNG, so the first row of a type
    // costs more.
    const std::wstring image = FileIconCache::Instance().ImageFor(path);
    m_pathLabel->SetText(SystemPathMapper::ForThisProcess().ToShownPath(path).c_str());
    if (m_icon != NULL)
        m_icon->SetBkImage(image.c_str());
}

void CFileListContainerElementUI::SetFileName(const wchar_t* name)
{
    if (m_nameLabel != NULL)
        m_nameLabel->SetText(name);
}

std::wstring CFileListContainerElementUI::GetFileName() const
{
    return LabelText(m_nameLabel);
}

std::wstring CFileListContainerElementUI::GetFilePath() const
{
    return LabelText(m_pathLabel);
}

// The calculator icon is set again on every colour update, so a theme change reaches it along with
// the colours. The name and the path each take their own theme slot, chosen by the selection
// state.
void CFileListContainerElementUI::UpdateColors()
{
    ThemeSettings& theme = ThemeSettings::Instance();
    if (m_kind == kCalculatorKind && m_icon != NULL)
        m_icon->SetBkImage(theme.CalculatorIcon().c_str());
    const ThemeColors colors = theme.Colors();
    const bool selected = IsSelected();
    SetLabelColor(m_nameLabel, colors[selected ? kThemeSelectedName : kThemeNormalName]);
    SetLabelColor(m_pathLabel, colors[selected ? kThemeSelectedPath : kThemeNormalPath]);
}

CFileHeaderListContainerElementUI::CFileHeaderListContainerElementUI() : m_typeLabel(NULL), m_resultLabel(NULL) {}

CFileHeaderListContainerElementUI::~CFileHeaderListContainerElementUI() {}

const wchar_t* CFileHeaderListContainerElementUI::GetClass() const
{
    return kHeaderRowClass;
}

void CFileHeaderListContainerElementUI::OnInitHook()
{
    CListContainerElementUI::OnInitHook();
    BindChildren();
}

void CFileHeaderListContainerElementUI::BindChildren()
{
    m_typeLabel = FindLabel(this, L"type_text");
    m_resultLabel = FindLabel(this, L"result_text");
}

void CFileHeaderListContainerElementUI::SetTexts(const wchar_t* title, const wchar_t* summary)
{
    if (m_typeLabel != NULL)
        m_typeLabel->SetText(title);
    if (m_resultLabel != NULL)
        m_resultLabel->SetText(summary);
}

std::wstring CFileHeaderListContainerElementUI::GetTitle() const
{
    return LabelText(m_typeLabel);
}

std::wstring CFileHeaderListContainerElementUI::GetSummary() const
{
    return LabelText(m_resultLabel);
}

// Header rows are never coloured by selection: both labels take the normal name colour.
void CFileHeaderListContainerElementUI::UpdateColors()
{
    const DWORD color = ThemeSettings::Instance().Color(kThemeNormalName);
    SetLabelColor(m_typeLabel, color);
    SetLabelColor(m_resultLabel, color);
}
