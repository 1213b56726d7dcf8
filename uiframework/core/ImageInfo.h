#pragma once

// The decoded image a skin draws, and the parsed form of an image attribute string
// (where the image comes from and how it is laid into a control). Both are cached by the
// paint manager: images by name, parsed strings by the text that produced them.

#include <windows.h>

#include "UIString.h"

namespace SkinUI {

class CPaintManagerUI;
class CDPIScaler;

// A 32-bit top-down DIB section with premultiplied BGRA pixels.
struct ImageInfo
{
    HBITMAP bitmap;
    BYTE* pixels;      // the bitmap's own pixels, when a copy is kept for colour shifts
    BYTE* keptPixels;  // a malloc copy of the original pixels the shifts start from
    int width;
    int height;
    bool alpha;  // some pixel is not fully opaque, or was masked out
    bool keepPixels;
    // What the image was declared with, so it can be loaded again the same way.
    CUIString resourceType;
    DWORD mask;
    HINSTANCE resourceModule;
};

// One image attribute string plus its modifier, parsed:
//   "bg.png"  or  "file='bg.png' source='0,0,16,16' corner='4,4,4,4' fade='128' hole='true'"
class ImageDrawInfo
{
public:
    ImageDrawInfo();

    void Clear();
    // Later keys overwrite earlier ones, the modifier's overwrite the string's. The file
    // name gets its scaled form when the skin carries that file. The destination and its
    // corner insets are scaled by the manager's DPI scaler; the source rectangle and the
    // insets cut from it are pixels of the file drawn, so they are scaled only when the
    // scaled file is drawn.
    void ParseImageSpec(const wchar_t* imageString, const wchar_t* modifier, CPaintManagerUI* manager);
    // The same with a scaler of one's own (null: 100 %).
    void ParseImageSpec(const wchar_t* imageString, const wchar_t* modifier, const CDPIScaler* scaler);

    CUIString drawString;
    CUIString drawModifier;
    CUIString imageName;
    CUIString resourceType;
    RECT dest;    // relative to the control; all zero means the whole control
    RECT source;  // all zero means the whole image
    RECT corner;  // nine-grid insets of the destination: left, top, right, bottom
    RECT sourceCorner;  // the same insets in the pixels of the file drawn
    DWORD mask;   // 0: none
    BYTE fade;
    bool hole;
    bool xtiled;
    bool ytiled;
    bool hsl;

private:
    void ParseKeyList(const wchar_t* text, const CDPIScaler* scaler);
    void ApplyKey(const CUIString& key, const CUIString& value, const CDPIScaler* scaler);
};

// "bg.png" at 150 % is "bg@150.png": the scale goes before the last extension only.
// Names without an extension, and 100 %, stay as they are.
CUIString ScaledImageName(const wchar_t* name, int scalePercent);

}  // namespace SkinUI
