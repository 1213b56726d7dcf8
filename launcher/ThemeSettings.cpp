// The table of schemes: the day and night colours and the pictures of each.
#include "ThemeSettings.h"

#include <wchar.h>

namespace {

// Colours stand in ThemeColorIndex order; the closing text is the same colour as the
// kThemeEditText entry, written as the edit's attribute wants it.
const ThemeColors kDayColors = {
    {
        0xFFFFFFFF,
        0xFF3F3F3F,
        0xFF3F3F3F,
        0xFF999999,
        0xFFB1B1B1,
        // The selected row is the strong blue under white text; the pale blue would leave
        // white-on-near-white, so it marks the row under the mouse instead.
        0xFF2580B9,
        0xFFE9F5FF,
        0xFFFFFFFF,
        0xFFFFFFFF,
        0xFF191919,
        0xFF969696,
    },
    L"0xFF3F3F3F",
};

const ThemeColors kNightColors = {
    {
        0xFF2B2E36,
        0xFFE3E1E3,
        0xFFE3E1E3,
        0xFF999999,
        0xFF2B2E36,
        0xFF9E373E,
        0xFF9E373E,
        0xFFFFFFF8,
        0xFFD9D9D9,
        0xFFA6A6A6,
        0xFFA6A6A6,
    },
    L"0xFFE3E1E3",
};

// The table order is the order the tray menu marks items in and the order ThemeOfMenuItem
// searches.
const ThemeRecord kThemes[] = {
    {ThemeSettings::kDayTheme, L"skin1", kDayColors, L"img/skin_white/"},
    {ThemeSettings::kNightTheme, L"skin2", kNightColors, L"img/skin_black/"},
};

}  // namespace

ThemeSettings& ThemeSettings::Instance()
{
    // Held by a pointer that is never deleted, so no destructor runs at process exit.
    static ThemeSettings* settings = new ThemeSettings();
    return *settings;
}

// The night scheme is in force until SetCurrentTheme is called.
ThemeSettings::ThemeSettings() : m_currentTheme(kNightTheme)
{
    for (const ThemeRecord& theme : kThemes)
        AddTheme(theme);
}

void ThemeSettings::AddTheme(const ThemeRecord& theme)
{
    bool replaced = false;
    // Every row with the same number is overwritten in place, so a repeated number keeps its table
    // position instead of adding a row.
    for (ThemeRecord& row : m_table) {
        if (row.number == theme.number) {
            row = theme;
            replaced = true;
        }
    }
    if (!replaced)
        m_table.push_back(theme);
    // The colour map always holds the colours last given for each number.
    m_themes[theme.number] = theme.colors;
}

const ThemeRecord* ThemeSettings::ThemeOfMenuItem(const wchar_t* name) const
{
    if (name == NULL)
        return NULL;
    for (const ThemeRecord& theme : m_table) {
        // Exact and case-sensitive; the first matching row in table order wins.
        if (wcscmp(theme.menuItem, name) == 0)
            return &theme;
    }
    return NULL;
}

// Returned by copy, so a later AddTheme or SetCurrentTheme does not change colours a caller
// already holds.
ThemeColors ThemeSettings::Colors()
{
    // operator[] adds a zeroed record for a number nobody defined.
    return m_themes[m_currentTheme];
}

std::wstring ThemeSettings::ColorText()
{
    return Colors().colorText;
}

const wchar_t* ThemeSettings::PictureFolder() const
{
    // The fallback when no row has the current number; it becomes the night row's own folder when
    // the loop passes one.
    const wchar_t* nightFolder = L"img/skin_black/";
    for (const ThemeRecord& theme : m_table) {
        if (theme.number == m_currentTheme)
            return theme.pictureFolder;
        if (theme.number == kNightTheme)
            nightFolder = theme.pictureFolder;
    }
    return nightFolder;
}

std::wstring ThemeSettings::LogoImage() const
{
    // For the day scheme this gives "file='img/skin_white/logo.png'".
    return std::wstring(L"file='") + PictureFolder() + L"logo.png'";
}

std::wstring ThemeSettings::EmptyListImage() const
{
    // The empty-list and searching pictures share one dest rectangle, so either one takes the same
    // place over the list.
    return std::wstring(L"file='") + PictureFolder() + L"list_empty.png' dest='186,79,314,207'";
}

std::wstring ThemeSettings::SearchingImage() const
{
    return std::wstring(L"file='") + PictureFolder() + L"search.png' dest='186,79,314,207'";
}

std::wstring ThemeSettings::CalculatorIcon() const
{
    return std::wstring(L"file='") + PictureFolder() + L"calc.png'";
}
