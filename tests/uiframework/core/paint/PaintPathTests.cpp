#include <doctest/doctest.h>

#include "ContainerUI.h"
#include "TestWindow.h"

using namespace SkinUI;
using namespace SkinTest;

TEST_CASE("A plain window paints its tree through the off-screen picture")
{
    TestWindow window;
    CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FF0000FF\"");
    CControlUI* box = Make(new CControlUI, L"float=\"true\" pos=\"10,20,50,60\" bkcolor=\"#FFFF0000\"");
    root->AddChild(box);
    window.Attach(root);

    const Pixels picture = window.Capture();
    REQUIRE(picture.width == 200);
    CHECK(picture.Rgb(15, 25) == 0xFF0000);
    CHECK(picture.Rgb(5, 5) == 0x0000FF);
    CHECK(picture.Rgb(49, 59) == 0xFF0000);
    CHECK(picture.Rgb(50, 60) == 0x0000FF);
}
