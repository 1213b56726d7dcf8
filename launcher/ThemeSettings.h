// The launcher's colour schemes (day and night) as one table: the main window, the result
// rows, the pictures and the tray menu's theme items read the scheme in force from here.
// A new scheme is a row of the table (ThemeSettings.cpp), a menu item of that name in the
// skin's menu.xml and its picture folder in the skin.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// The colours of one scheme by the use the window puts them to.
enum ThemeColorIndex {
    kThemeBackground = 0,  // both search boxes, both edits, the result list
    kThemeUnused = 1,
    kThemeEditText = 2,         // both edits and the indexing status
    kThemeSearchingText = 3,    // the "searching" hint over the list
    kThemeBorder = 4,           // both search boxes and the list
    kThemeSelectedRowBack = 5,  // the list's selected row
    kThemeHotRowBack = 6,       // the row under the mouse
    kThemeSelectedName = 7,     // name text of a selected row
    kThemeSelectedPath = 8,     // path text of a selected row
    kThemeNormalName = 9,       // name text of a normal row, and both header labels
    kThemeNormalPath = 10,      // path text of a normal row
    kThemeColorCount = 11
};

struct ThemeColors
{
    DWORD colors[kThemeColorCount];
    // The edits' hint colour as the edit's attribute takes it: "0x" and 8 hex digits.
    wchar_t colorText[11];

    DWORD operator[](int index) const { return index >= 0 && index < kThemeColorCount ? colors[index] : 0; }
};

// One scheme: its number, the tray menu item that switches to it (compared exactly), its
// colours and the folder of its pictures in the skin ("img/skin_white/"). The texts are
// kept as pointers: literals, or texts that outlive the settings.
struct ThemeRecord
{
    int number;
    const wchar_t* menuItem;
    ThemeColors colors;
    const wchar_t* pictureFolder;
};

class ThemeSettings
{
public:
    static constexpr int kDayTheme = 0;
    static constexpr int kNightTheme = 1;

    // Created on first use with the night scheme in force; never freed.
    static ThemeSettings& Instance();

    // Every scheme in table order: the tray menu marks the item of the one in force.
    const std::vector<ThemeRecord>& Themes() const { return m_table; }
    // The scheme a menu item switches to; null for any other name.
    const ThemeRecord* ThemeOfMenuItem(const wchar_t* name) const;
    // A scheme more (or in place of the one with its number).
    void AddTheme(const ThemeRecord& theme);

    int CurrentTheme() const { return m_currentTheme; }
    void SetCurrentTheme(int theme) { m_currentTheme = theme; }

    // A copy of the scheme in force; a number with no scheme gets an all-zero one.
    ThemeColors Colors();
    DWORD Color(int index) { return Colors()[index]; }
    std::wstring ColorText();

    // Image attribute strings of the pictures of the scheme in force; a number with no
    // scheme uses the night pictures.
    std::wstring LogoImage() const;
    std::wstring EmptyListImage() const;
    std::wstring SearchingImage() const;
    std::wstring CalculatorIcon() const;

    ThemeSettings();

private:
    const wchar_t* PictureFolder() const;

    std::vector<ThemeRecord> m_table;
    std::map<int, ThemeColors> m_themes;
    int m_currentTheme;
};
