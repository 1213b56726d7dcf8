// The launcher's theme table (launcher/ThemeSettings.cpp) as the program reads it, for
// scripts/draw-skin-pictures --check, which builds this with the machine's own compiler
// and a <windows.h> of its own: the table is read by the compiler, whatever its shape.
// Prints, one a line, "folder<tab>FOLDER" for each theme's picture folder, and
// "image<tab>IMAGE" for each image the window takes from the table, for each theme and for
// a theme number with no row (which falls back on the night theme's pictures). A theme
// with no picture folder is named on stderr, and fails.
#include "ThemeSettings.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <string>

namespace {

void PrintImages(ThemeSettings& settings, int theme)
{
    settings.SetCurrentTheme(theme);
    for (const std::wstring& image :
         {settings.LogoImage(), settings.EmptyListImage(), settings.SearchingImage(), settings.CalculatorIcon()})
        std::printf("image\t%ls\n", image.c_str());
}

}  // namespace

int main()
{
    // Texts print as UTF-8, whatever their script.
    std::setlocale(LC_ALL, "C.UTF-8");
    ThemeSettings settings;
    for (const ThemeRecord& theme : settings.Themes()) {
        if (theme.pictureFolder == nullptr) {
            std::fprintf(stderr, "the theme %d (its menu item \"%ls\") has no picture folder\n", theme.number,
                         theme.menuItem != nullptr ? theme.menuItem : L"");
            return 1;
        }
        std::printf("folder\t%ls\n", theme.pictureFolder);
        PrintImages(settings, theme.number);
    }
    PrintImages(settings, INT_MIN);
    return 0;
}
