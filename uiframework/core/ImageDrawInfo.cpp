// Parsing of image attribute strings. They come from skin files, so every malformed form
// (missing quotes, missing numbers, a cut string) keeps what was read before the fault
// and never reads past the text.

#include "ImageInfo.h"

#include <stdlib.h>

#include "DPIScaler.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

void ZeroRect(RECT& rect)
{
    rect.left = rect.top = rect.right = rect.bottom = 0;
}

// Four integers with one separator character between them ("0,0,10,10" or "0 0 10 10").
// A list that ends early leaves the missing numbers at 0.
RECT ReadFourIntegers(const wchar_t* text)
{
    LONG values[4] = {0, 0, 0, 0};
    const wchar_t* cursor = text;
    for (int i = 0; i < 4 && *cursor != L'\0'; ++i) {
        wchar_t* end = NULL;
        values[i] = wcstol(cursor, &end, 10);
        cursor = end;
        if (*cursor != L'\0')
            ++cursor;
    }
    RECT rect = {values[0], values[1], values[2], values[3]};
    return rect;
}

bool IsTrue(const CUIString& value)
{
    return value.CompareNoCase(L"true") == 0;
}

// Each inset is a size of its own; scaling them as a rectangle would turn the right and
// bottom insets into differences of scaled edges.
RECT ScaledInsets(const RECT& insets, const CDPIScaler* scaler)
{
    if (scaler == NULL)
        return insets;
    const RECT scaled = {scaler->Scale(insets.left), scaler->Scale(insets.top), scaler->Scale(insets.right),
                         scaler->Scale(insets.bottom)};
    return scaled;
}

}  // namespace

ImageDrawInfo::ImageDrawInfo()
{
    Clear();
}

void ImageDrawInfo::Clear()
{
    drawString.Empty();
    drawModifier.Empty();
    imageName.Empty();
    resourceType.Empty();
    ZeroRect(dest);
    ZeroRect(source);
    ZeroRect(corner);
    ZeroRect(sourceCorner);
    mask = 0;
    fade = 255;
    hole = xtiled = ytiled = hsl = false;
}

void ImageDrawInfo::ParseImageSpec(const wchar_t* imageString, const wchar_t* modifier, const CDPIScaler* scaler)
{
    Clear();
    drawString = imageString;
    drawModifier = modifier;
    imageName = drawString;
    ParseKeyList(drawString, scaler);
    ParseKeyList(drawModifier, scaler);

    const int scale = scaler != NULL ? scaler->GetScale() : 100;
    bool scaledFile = false;
    if (scale != 100 && resourceType.IsEmpty()) {
        // Skins ship scaled copies of only some images; the others are drawn from the
        // unscaled file.
        const CUIString scaled = ScaledImageName(imageName, scale);
        if (scaled != imageName && CUIRender::ImageFileExists(scaled)) {
            imageName = scaled;
            scaledFile = true;
        }
    }
    // The destination's corners grow with the window; the file's are as drawn in it.
    sourceCorner = corner;
    corner = ScaledInsets(corner, scaler);
    if (scaledFile) {
        sourceCorner = corner;
        scaler->ScaleRect(&source);
    }
}

void ImageDrawInfo::ParseKeyList(const wchar_t* text, const CDPIScaler* scaler)
{
    const wchar_t* cursor = text;
    while (*cursor != L'\0') {
        while (*cursor != L'\0' && *cursor <= L' ')
            ++cursor;
        const wchar_t* keyStart = cursor;
        while (*cursor > L' ' && *cursor != L'=')
            ++cursor;
        const CUIString key(keyStart, static_cast<int>(cursor - keyStart));
        while (*cursor == L' ')
            ++cursor;
        if (*cursor != L'=')
            return;
        ++cursor;
        while (*cursor == L' ')
            ++cursor;
        if (*cursor != L'\'')
            return;
        ++cursor;
        const wchar_t* valueStart = cursor;
        while (*cursor != L'\0' && *cursor != L'\'')
            ++cursor;
        if (*cursor != L'\'')
            return;
        const CUIString value(valueStart, static_cast<int>(cursor - valueStart));
        ++cursor;
        if (!value.IsEmpty())
            ApplyKey(key, value, scaler);
        // Pairs are separated by exactly one blank; anything else ends the list.
        if (*cursor != L' ' || cursor[1] == L'\0')
            return;
        ++cursor;
    }
}

void ImageDrawInfo::ApplyKey(const CUIString& key, const CUIString& value, const CDPIScaler* scaler)
{
    if (key == L"file" || key == L"res") {
        imageName = value;
    } else if (key == L"restype") {
        resourceType = value;
    } else if (key == L"dest") {
        dest = ReadFourIntegers(value);
        if (scaler != NULL)
            scaler->ScaleRect(&dest);
    } else if (key == L"source") {
        // Scaled with the file once it is known which file is drawn.
        source = ReadFourIntegers(value);
    } else if (key == L"corner") {
        corner = ReadFourIntegers(value);
    } else if (key == L"mask") {
        const wchar_t* digits = value.GetData();
        if (*digits == L'#')
            ++digits;
        mask = static_cast<DWORD>(wcstoul(digits, NULL, 16));
    } else if (key == L"fade") {
        fade = static_cast<BYTE>(wcstol(value, NULL, 10));
    } else if (key == L"hole") {
        hole = IsTrue(value);
    } else if (key == L"xtiled") {
        xtiled = IsTrue(value);
    } else if (key == L"ytiled") {
        ytiled = IsTrue(value);
    } else if (key == L"hsl") {
        hsl = IsTrue(value);
    }
}

CUIString ScaledImageName(const wchar_t* name, int scalePercent)
{
    const CUIString text(name);
    if (scalePercent == 100)
        return text;
    int dot = -1;
    for (int i = 0; text[i] != L'\0'; ++i) {
        if (text[i] == L'.')
            dot = i;
        else if (text[i] == L'\\' || text[i] == L'/')
            dot = -1;
    }
    if (dot < 0)
        return text;
    CUIString suffix;
    suffix.SmallFormat(L"@%d", scalePercent);
    return text.Left(dot) + suffix + text.Mid(dot);
}

}  // namespace SkinUI
