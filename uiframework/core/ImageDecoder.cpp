// Image bytes to the DIB the renderer blits: decoded to 8-bit RGBA, premultiplied once
// here so every later draw can blend per pixel straight away.

#include "UIRender.h"

#include <limits.h>
#include <stdlib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#include "RenderPlatform.h"

namespace SkinUI {

namespace {

thread_local const wchar_t* t_lastImageError = L"";

}  // namespace

const wchar_t* CUIRender::GetLastImageError()
{
    return t_lastImageError;
}

void SetLastImageError(const wchar_t* error)
{
    t_lastImageError = error != NULL ? error : L"";
}

ImageInfo* CUIRender::DecodeImageBytes(const BYTE* bytes, DWORD size, DWORD mask)
{
    SetLastImageError(L"Image not decoded");
    if (bytes == NULL || size == 0 || size > static_cast<DWORD>(INT_MAX))
        return NULL;
    int width = 0, height = 0, channels = 0;
    // The header tells the size: a small file may claim a picture of gigabytes.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels))
        return NULL;
    if (width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<long long>(width) * height > static_cast<long long>(kMaxImagePixels)) {
        SetLastImageError(L"Image too large");
        return NULL;
    }
    stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (rgba == NULL)
        return NULL;
    void* bits = NULL;
    HBITMAP bitmap = width > 0 && height > 0 ? CreateDibSection32(NULL, width, -height, &bits) : NULL;
    DWORD* pixels = static_cast<DWORD*>(bits);
    if (bitmap == NULL) {
        stbi_image_free(rgba);
        return NULL;
    }
    bool alpha = false;
    const stbi_uc* source = rgba;
    const int count = width * height;
    for (int i = 0; i < count; ++i, source += 4) {
        const DWORD a = source[3];
        DWORD r = source[0], g = source[1], b = source[2];
        if (a != 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            alpha = true;
        }
        DWORD pixel = (a << 24) | (r << 16) | (g << 8) | b;
        if (pixel == mask) {
            pixel = 0;
            alpha = true;
        }
        pixels[i] = pixel;
    }
    stbi_image_free(rgba);

    ImageInfo* image = new ImageInfo;
    image->bitmap = bitmap;
    image->pixels = NULL;
    image->keptPixels = NULL;
    image->width = width;
    image->height = height;
    image->alpha = alpha;
    image->keepPixels = false;
    image->mask = mask;
    image->resourceModule = NULL;
    SetLastImageError(NULL);
    return image;
}

void CUIRender::ReleaseImageRecord(ImageInfo* image, bool deleteRecord)
{
    if (image == NULL)
        return;
    if (image->bitmap != NULL)
        DeleteObject(image->bitmap);
    image->bitmap = NULL;
    // Kept pixel copies are heap blocks of whoever made them; the bitmap's own pixels
    // belong to the bitmap.
    free(image->keptPixels);
    image->keptPixels = NULL;
    image->pixels = NULL;
    if (deleteRecord)
        delete image;
}

}  // namespace SkinUI
