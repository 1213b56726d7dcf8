// Finding an image's bytes: a resource of the program, a file in the skin folder, an item
// of the skin zip (on disk or in memory), or a full path, in that order.

#include "UIRender.h"

#include <limits.h>
#include <stdlib.h>

#include <gdiplus.h>

#include "PaintManagerUI.h"
#include "RenderPlatform.h"
#include "ResourceManager.h"

namespace SkinUI {

namespace {

// Bytes in a malloc block, freed with the object unless taken.
class ImageBytes
{
public:
    ImageBytes() : m_data(NULL), m_size(0) {}
    ~ImageBytes() { free(m_data); }

    // Sizes beyond what an image may have are refused before anything is allocated.
    bool Allocate(DWORD size)
    {
        free(m_data);
        m_size = 0;
        m_data = NULL;
        if (size > CUIRender::kMaxImageFileBytes) {
            SetLastImageError(L"Image file too large");
            return false;
        }
        m_data = size > 0 ? static_cast<BYTE*>(malloc(size)) : NULL;
        if (m_data != NULL)
            m_size = size;
        return m_data != NULL;
    }
    void Drop() { Allocate(0); }
    BYTE* Data() const { return m_data; }
    DWORD Size() const { return m_size; }
    bool IsEmpty() const { return m_data == NULL; }

private:
    ImageBytes(const ImageBytes&);
    ImageBytes& operator=(const ImageBytes&);

    BYTE* m_data;
    DWORD m_size;
};

// `bytes` null: only asks whether the file is there.
bool ReadWholeFile(const wchar_t* path, ImageBytes* bytes)
{
    if (bytes == NULL) {
        const DWORD attributes = GetFileAttributesW(path);
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool read = false;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
        bytes->Allocate(size.QuadPart < INT_MAX ? static_cast<DWORD>(size.QuadPart) : MAXDWORD)) {
        DWORD got = 0;
        read = ReadFile(file, bytes->Data(), bytes->Size(), &got, NULL) && got == bytes->Size();
        if (!read)
            bytes->Drop();
    }
    CloseHandle(file);
    return read;
}

bool ReadSkinZipItem(const wchar_t* name, ImageBytes* bytes)
{
    bool openedHere = false;
    HZIP zip = CPaintManagerUI::OpenSkinZipForLoad(&openedHere);
    if (zip == NULL)
        return false;
    CUIString itemName(name);
    itemName.Replace(L"\\", L"/");
    int index = -1;
    ZipEntry entry;
    bool read = FindZipItem(zip, itemName, true, &index, &entry) == ZIP_OK &&
                (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (read && bytes != NULL) {
        read = bytes->Allocate(entry.unpackedSize);
        if (read) {
            // A buffer of exactly the item's size can fill before the reader has seen the
            // item's end: "more data" is a complete read too.
            const ZipResult result = UnzipItemToMemory(zip, index, bytes->Data(), bytes->Size());
            read = result == ZIP_OK || result == ZIP_MORE_DATA;
            if (!read)
                bytes->Drop();
        }
    }
    if (openedHere)
        CloseZip(zip);
    return read;
}

bool ReadResource(const wchar_t* nameOrId, const wchar_t* resourceType, HINSTANCE module, ImageBytes* bytes)
{
    if (module == NULL)
        module = CPaintManagerUI::GetResourceModule();
    HRSRC resource = FindResourceW(module, nameOrId, resourceType);
    if (resource == NULL)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    const void* data = loaded != NULL ? LockResource(loaded) : NULL;
    if (data == NULL || !bytes->Allocate(size))
        return false;
    memcpy(bytes->Data(), data, size);
    return true;
}

// The sources in order; with `bytes` null only whether one of them has the name.
bool ReadImageSource(const wchar_t* nameOrId, const wchar_t* resourceType, HINSTANCE module, ImageBytes* bytes)
{
    const bool byId = IS_INTRESOURCE(nameOrId);
    if (resourceType != NULL && resourceType[0] != L'\0') {
        if (bytes != NULL && ReadResource(nameOrId, resourceType, module, bytes))
            return true;
    } else if (!byId) {
        const bool read = CPaintManagerUI::GetSkinZipName().IsEmpty()
                              ? ReadWholeFile(CPaintManagerUI::GetSkinFolder() + nameOrId, bytes)
                              : ReadSkinZipItem(nameOrId, bytes);
        if (read)
            return true;
    }
    // A resource number is no path: reading it as one would read from its address.
    if (byId || nameOrId == NULL || nameOrId[0] == L'\0')
        return false;
    return ReadWholeFile(nameOrId, bytes);
}

// The resource index may map a name to the path the skin keeps the image under.
CUIString IndexedImagePath(const wchar_t* name)
{
    const wchar_t* path = CResourceManager::GetInstance().GetImagePath(name);
    return path != NULL && path[0] != L'\0' ? CUIString(path) : CUIString(name);
}

// A movable block of the bytes, wrapped in a stream that frees the block at release.
IStream* StreamOverCopy(const void* bytes, DWORD length)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
    if (block == NULL)
        return NULL;
    void* target = GlobalLock(block);
    if (target == NULL) {
        GlobalFree(block);
        return NULL;
    }
    memcpy(target, bytes, length);
    GlobalUnlock(block);
    IStream* stream = NULL;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return NULL;
    }
    return stream;
}

}  // namespace

ImageInfo* CUIRender::DecodeImageToDib(const wchar_t* nameOrId, const wchar_t* resourceType, DWORD mask,
                                       HINSTANCE resourceModule)
{
    SetLastImageError(L"Image not found");
    if (nameOrId == NULL)
        return NULL;
    ImageBytes bytes;
    if (!ReadImageSource(nameOrId, resourceType, resourceModule, &bytes))
        return NULL;
    return DecodeImageBytes(bytes.Data(), bytes.Size(), mask);
}

ImageInfo* CUIRender::LoadImageByName(const wchar_t* name, const wchar_t* resourceType, DWORD mask,
                                      HINSTANCE resourceModule)
{
    if (name == NULL || name[0] == L'\0')
        return NULL;
    if (resourceType != NULL && resourceType[0] != L'\0')
        return DecodeImageToDib(name, resourceType, mask, resourceModule);
    return DecodeImageToDib(IndexedImagePath(name), NULL, mask, resourceModule);
}

ImageInfo* CUIRender::LoadImageById(UINT resourceId, const wchar_t* resourceType, DWORD mask, HINSTANCE resourceModule)
{
    return DecodeImageToDib(MAKEINTRESOURCEW(resourceId), resourceType, mask, resourceModule);
}

bool CUIRender::ImageFileExists(const wchar_t* name)
{
    if (name == NULL || name[0] == L'\0')
        return false;
    return ReadImageSource(IndexedImagePath(name), NULL, NULL, NULL);
}

Gdiplus::Image* CUIRender::GdiplusImageFromMemory(const void* bytes, DWORD length)
{
    if (bytes == NULL || length == 0)
        return NULL;
    EnsureGdiplus();
    IStream* stream = StreamOverCopy(bytes, length);
    if (stream == NULL)
        return NULL;
    Gdiplus::Image* image = Gdiplus::Image::FromStream(stream);
    // The image holds its own reference while it lives.
    stream->Release();
    if (image != NULL && image->GetLastStatus() != Gdiplus::Ok) {
        delete image;
        return NULL;
    }
    // GDI+ reads the size from the header and decodes when drawn: a picture beyond the
    // limits is refused before it costs its pixels.
    if (image != NULL && (image->GetWidth() > static_cast<UINT>(kMaxImageSide) ||
                          image->GetHeight() > static_cast<UINT>(kMaxImageSide) ||
                          static_cast<unsigned long long>(image->GetWidth()) * image->GetHeight() >
                              static_cast<unsigned long long>(kMaxImagePixels))) {
        SetLastImageError(L"Image too large");
        delete image;
        return NULL;
    }
    return image;
}

Gdiplus::Image* CUIRender::LoadGdiplusImageFromSkin(const wchar_t* name)
{
    if (name == NULL || name[0] == L'\0')
        return NULL;
    ImageBytes bytes;
    if (!ReadImageSource(name, NULL, NULL, &bytes))
        return NULL;
    return GdiplusImageFromMemory(bytes.Data(), bytes.Size());
}

}  // namespace SkinUI
