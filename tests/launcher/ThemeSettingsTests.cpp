/*
 * Checks the colour and picture tables that a ThemeSettings object serves for its current theme
 * number. Each test builds its own object, switches it with SetCurrentTheme, and then reads Color,
 * Colors, ColorText or the picture strings. The switch has to come before the reads, because every
 * reader follows the theme in force. A row added with AddTheme is found through ThemeOfMenuItem,
 * and that record's number is then passed back to SetCurrentTheme.
 */
#include <doctest/doctest.h>

#include "ThemeSettings.h"

TEST_CASE("theme colours by index, with the day theme's selected row the strong blue")
{
    struct Case
    {
        int index;
        DWORD day;
        DWORD night;
    };
    // Each row pairs one colour index with its expected day and night values. The loop sets the
    // theme again before every read, so each value is read under the theme its column names.
    const Case cases[] = {
        {kThemeBackground, 0xFFFFFFFF, 0xFF2B2E36},   {kThemeUnused, 0xFF3F3F3F, 0xFFE3E1E3},
        {kThemeEditText, 0xFF3F3F3F, 0xFFE3E1E3},     {kThemeSearchingText, 0xFF999999, 0xFF999999},
        {kThemeBorder, 0xFFB1B1B1, 0xFF2B2E36},       {kThemeSelectedRowBack, 0xFF2580B9, 0xFF9E373E},
        {kThemeHotRowBack, 0xFFE9F5FF, 0xFF9E373E},   {kThemeSelectedName, 0xFFFFFFFF, 0xFFFFFFF8},
        {kThemeSelectedPath, 0xFFFFFFFF, 0xFFD9D9D9}, {kThemeNormalName, 0xFF191919, 0xFFA6A6A6},
        {kThemeNormalPath, 0xFF969696, 0xFFA6A6A6},
    };
    ThemeSettings settings;
    for (const Case& c : cases) {
        CAPTURE(c.index);
        settings.SetCurrentTheme(ThemeSettings::kDayTheme);
        CHECK(settings.Color(c.index) == c.day);
        settings.SetCurrentTheme(ThemeSettings::kNightTheme);
        CHECK(settings.Color(c.index) == c.night);
    }
}

TEST_CASE("the day theme's selected row stays readable: its text differs from its background")
{
    ThemeSettings settings;
    // Both themes are held to the rule: in each, neither the selected name colour nor the selected
    // path colour may equal the selected row's background.
    for (int theme : {ThemeSettings::kDayTheme, ThemeSettings::kNightTheme}) {
        CAPTURE(theme);
        settings.SetCurrentTheme(theme);
        CHECK(settings.Color(kThemeSelectedName) != settings.Color(kThemeSelectedRowBack));
        CHECK(settings.Color(kThemeSelectedPath) != settings.Color(kThemeSelectedRowBack));
    }
}

TEST_CASE("the night theme is in force at start, and the hint colour text follows the theme")
{
    ThemeSettings settings;
    CHECK(settings.CurrentTheme() == ThemeSettings::kNightTheme);
    // The expected texts are the kThemeEditText values from the first test, written as 0x plus
    // eight upper-case hex digits: night here, and day after the switch.
    CHECK(settings.ColorText() == L"0xFFE3E1E3");
    settings.SetCurrentTheme(ThemeSettings::kDayTheme);
    CHECK(settings.ColorText() == L"0xFF3F3F3F");
    // The shared Instance() still reports night, so switching this local object leaves the
    // process-wide one untouched.
    CHECK(ThemeSettings::Instance().CurrentTheme() == ThemeSettings::kNightTheme);
}

TEST_CASE("pictures: the day theme's white set, every other number the black set")
{
    struct Case
    {
        int theme;
        const wchar_t* logo;
        const wchar_t* empty;
        const wchar_t* searching;
        const wchar_t* calculator;
    };
    // Theme 0 takes the skin_white folder, while 1 and the undefined 7 both take skin_black. The
    // empty-list and searching pictures also carry a fixed dest rectangle; the logo and calculator
    // strings name only the file.
    const Case cases[] = {
        {0, L"file='img/skin_white/logo.png'", L"file='img/skin_white/list_empty.png' dest='186,79,314,207'",
         L"file='img/skin_white/search.png' dest='186,79,314,207'", L"file='img/skin_white/calc.png'"},
        {1, L"file='img/skin_black/logo.png'", L"file='img/skin_black/list_empty.png' dest='186,79,314,207'",
         L"file='img/skin_black/search.png' dest='186,79,314,207'", L"file='img/skin_black/calc.png'"},
        {7, L"file='img/skin_black/logo.png'", L"file='img/skin_black/list_empty.png' dest='186,79,314,207'",
         L"file='img/skin_black/search.png' dest='186,79,314,207'", L"file='img/skin_black/calc.png'"},
    };
    ThemeSettings settings;
    for (const Case& c : cases) {
        CAPTURE(c.theme);
        settings.SetCurrentTheme(c.theme);
        CHECK(settings.LogoImage() == c.logo);
        CHECK(settings.EmptyListImage() == c.empty);
        CHECK(settings.SearchingImage() == c.searching);
        CHECK(settings.CalculatorIcon() == c.calculator);
    }
}

TEST_CASE("a theme number nobody defined has all-zero colours and an empty colour text")
{
    ThemeSettings settings;
    // 5 matches no row of the table, so Colors() comes back all zero.
    settings.SetCurrentTheme(5);
    const ThemeColors colors = settings.Colors();
    for (int i = 0; i < kThemeColorCount; ++i)
        CHECK(colors[i] == 0);
    // Indexes just outside 0..kThemeColorCount-1 must also read as 0 through the ThemeColors index
    // operator.
    CHECK(colors[-1] == 0);
    CHECK(colors[kThemeColorCount] == 0);
    // With no colour to show, ColorText gives an empty string rather than a hex text of zero.
    CHECK(settings.ColorText().empty());
}

TEST_CASE("a scheme added to the table: its menu item switches to it and its pictures are its own")
{
    ThemeSettings settings;
    // The fields go in order: the number 2, the menu item skin3, colours filled in below, and the
    // folder the picture strings are built from.
    ThemeRecord third = {2, L"skin3", {}, L"img/skin_grey/"};
    // The new row copies the first row's colours and changes only the background, so the later
    // background check proves the added row's colours are the ones in force.
    third.colors = settings.Themes().front().colors;
    third.colors.colors[kThemeBackground] = 0xFF808080;
    settings.AddTheme(third);
    // Two built-in rows plus the added one.
    REQUIRE(settings.Themes().size() == 3);

    struct Case
    {
        const wchar_t* menuItem;
        int number;
        const wchar_t* logo;
    };
    const Case cases[] = {
        {L"skin1", ThemeSettings::kDayTheme, L"file='img/skin_white/logo.png'"},
        {L"skin2", ThemeSettings::kNightTheme, L"file='img/skin_black/logo.png'"},
        {L"skin3", 2, L"file='img/skin_grey/logo.png'"},
    };
    // Each menu item is resolved to its record, and that record's number is applied; the logo must
    // then come from that record's folder.
    for (const Case& c : cases) {
        CAPTURE(c.number);
        const ThemeRecord* theme = settings.ThemeOfMenuItem(c.menuItem);
        REQUIRE(theme != NULL);
        CHECK(theme->number == c.number);
        settings.SetCurrentTheme(theme->number);
        CHECK(settings.LogoImage() == c.logo);
    }
    // Theme 2 is still current after the loop, so the calculator icon and the background both come
    // from the added record.
    CHECK(settings.CalculatorIcon() == L"file='img/skin_grey/calc.png'");
    CHECK(settings.Color(kThemeBackground) == 0xFF808080);
    // Menu items compare exactly; other names switch nothing.
    CHECK(settings.ThemeOfMenuItem(L"SKIN3") == NULL);
    CHECK(settings.ThemeOfMenuItem(L"exit") == NULL);
    // A null name gives null rather than matching any row.
    CHECK(settings.ThemeOfMenuItem(NULL) == NULL);
}
