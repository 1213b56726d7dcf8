// Scroll bar part placement and thumb-drag arithmetic, checked without any window.
#include <doctest/doctest.h>

#include "ScrollBarGeometry.h"

using namespace SkinUI;

namespace {

struct RectValues
{
    LONG left, top, right, bottom;
};

void CheckRect(const RECT& actual, const RectValues& expected)
{
    CHECK(actual.left == expected.left);
    CHECK(actual.top == expected.top);
    CHECK(actual.right == expected.right);
    CHECK(actual.bottom == expected.bottom);
}

ScrollBarShape VerticalBar(LONG height, int range, int position)
{
    ScrollBarShape shape = {{0, 0, 16, height}, 16, false, true, true, range, position};
    return shape;
}

}  // namespace

TEST_CASE("scroll bar parts for a vertical bar")
{
    struct Case
    {
        const char* name;
        ScrollBarShape shape;
        RectValues button1, button2, thumb;
    };
    const Case cases[] = {
        // Track 168, thumb = 200 * 168 / 300 = 112, travel 56.
        {"middle position", VerticalBar(200, 100, 50), {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 44, 16, 156}},
        {"at the end", VerticalBar(200, 100, 100), {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 72, 16, 184}},
        // Range 0: the thumb fills the track between the buttons.
        {"range 0", VerticalBar(200, 0, 0), {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 16, 16, 184}},
        // A huge range keeps the thumb at least one thickness long.
        {"thumb at its minimum", VerticalBar(200, 100000, 0), {0, 0, 16, 16}, {0, 184, 16, 200}, {0, 16, 16, 32}},
        // Three thicknesses: the track is only one thickness, no thumb; buttons keep t.
        {"too short for a thumb", VerticalBar(48, 100, 0), {0, 0, 16, 16}, {0, 32, 16, 48}, {0, 0, 0, 0}},
        // Shorter than two thicknesses: each button gets half the length.
        {"shorter than two buttons", VerticalBar(20, 100, 0), {0, 0, 16, 10}, {0, 10, 16, 20}, {0, 0, 0, 0}},
        {"no buttons",
         {{0, 0, 16, 200}, 16, false, false, false, 100, 100},
         {0, 0, 0, 0},
         {0, 200, 0, 200},
         {0, 67, 16, 200}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const ScrollBarParts parts = LayoutScrollBarParts(c.shape);
        CheckRect(parts.button1, c.button1);
        CheckRect(parts.button2, c.button2);
        CheckRect(parts.thumb, c.thumb);
    }
}

TEST_CASE("a horizontal bar is the vertical one with the axes exchanged")
{
    ScrollBarShape shape = {{10, 300, 210, 316}, 16, true, true, true, 100, 50};
    const ScrollBarParts parts = LayoutScrollBarParts(shape);
    CheckRect(parts.button1, {10, 300, 26, 316});
    CheckRect(parts.button2, {194, 300, 210, 316});
    CheckRect(parts.thumb, {54, 300, 166, 316});
}

TEST_CASE("thumb arithmetic stays right past a few million pixels of range")
{
    // 32-bit products would overflow here: 168 * 30 000 000 and 200 * 168 are fine, but the
    // travel times the position is not.
    ScrollBarShape shape = VerticalBar(2000, 30000000, 15000000);
    const ScrollBarParts parts = LayoutScrollBarParts(shape);
    // Track 1968, thumb at its minimum 16, travel 1952; half way = 976 + 16.
    CheckRect(parts.thumb, {0, 992, 16, 1008});

    shape.position = 30000000;
    CheckRect(LayoutScrollBarParts(shape).thumb, {0, 1968, 16, 1984});

    // Same results as plain arithmetic below the overflow.
    CHECK(ScrollBarDragOffset(10, 100, 56) == 17);
    CHECK(ScrollBarDragOffset(-10, 100, 56) == -17);
    // Dragging 976 pixels over a 1952-pixel free track is half the range.
    CHECK(ScrollBarDragOffset(976, 30000000, 1952) == 15000000);
}

TEST_CASE("thumb drag offsets")
{
    struct Case
    {
        int delta, range, freeTrack, offset;
    };
    const Case cases[] = {
        {10, 100, 0, 0},       // nothing to travel over: ignored
        {10, 100, -20, 0},     // negative track never inverts the drag
        {10, 0, 56, 0},        // range 0: the drag changes nothing
        {5000, 100, 56, 100},  // far past the end: at most the range
        {-5000, 100, 56, -100}, {56, 100, 56, 100},
    };
    for (const Case& c : cases) {
        CAPTURE(c.delta);
        CAPTURE(c.freeTrack);
        CHECK(ScrollBarDragOffset(c.delta, c.range, c.freeTrack) == c.offset);
    }
}

TEST_CASE("free track is the room between the buttons less the thumb")
{
    ScrollBarShape shape = VerticalBar(200, 100, 0);
    CHECK(ScrollBarFreeTrack(LayoutScrollBarParts(shape), false) == 56);
    // Without buttons the whole length is track: 200 - (200 * 200 / 300 = 133).
    shape.showButton1 = shape.showButton2 = false;
    CHECK(ScrollBarFreeTrack(LayoutScrollBarParts(shape), false) == 67);
    // A thickness of 24 (16 at 150 %): 200 - 48 = 152 track, thumb 200 * 152 / 300 = 101.
    shape = VerticalBar(200, 100, 0);
    shape.thickness = 24;
    CHECK(ScrollBarFreeTrack(LayoutScrollBarParts(shape), false) == 51);
}
