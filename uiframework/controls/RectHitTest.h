#pragma once

// Finding which of several drawn rectangles (links in markup text, for one) lies under
// the pointer, shared by every control that keeps such a list.

#include <windows.h>

namespace SkinUI {

// The index of the first of count rectangles that holds the point, or -1.
int FindRectAt(const RECT* rects, int count, POINT point);

}  // namespace SkinUI
