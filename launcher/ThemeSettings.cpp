// The day and night colour tables and the pictures of each scheme.
#include "ThemeSettings.h"

namespace {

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

}  // namespace

ThemeSettings& ThemeSettings::Instance()
{
    static ThemeSettings* settings = new ThemeSettings();
    return *settings;
}

ThemeSettings::ThemeSettings() : m_currentTheme(kNightTheme)
{
    m_themes[kDayTheme] = kDayColors;
    m_themes[kNightTheme] = kNightColors;
}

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
    return m_currentTheme == kDayTheme ? L"img/skin_white/" : L"img/skin_black/";
}

std::wstring ThemeSettings::LogoImage() const
{
    return std::wstring(L"file='") + PictureFolder() + L"logo.png'";
}

std::wstring ThemeSettings::EmptyListImage() const
{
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
