// The skin's shared resources: fonts by number, decoded images by name, parsed image
// strings, default attribute lists per control class, named styles and the default
// colours. Each window has its own table; one more is shared by the whole process, and
// lookups try the window's own first.

#include "PaintManagerUI.h"

#include <limits.h>
#include <stdlib.h>
#include <wctype.h>

#include <vector>

#include "ControlUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Image hue, saturation and lightness settings held once for the whole process, not per window;
// `on` tells whether they are to be applied at all.
struct HslAdjustment
{
    short hue;
    short saturation;
    short lightness;
    bool on;
};

// A function-local static, so the settings exist from the first call and every manager reads and
// writes the same record.
HslAdjustment& ProcessHsl()
{
    // These values are what GetImageHslAdjustment reports until SetImageHslAdjustment is first
    // called; the adjustment starts switched off.
    static HslAdjustment hsl = {180, 100, 100, false};
    return hsl;
}

// The values of a table, for walking while it changes.
CUIPtrArray TableValues(const CUIStringMap& table)
{
    // Only the stored pointers are copied, so a caller may delete records or empty the map while
    // walking this array; slots with a NULL key are skipped.
    CUIPtrArray values;
    for (int i = 0; i < table.GetSize(); ++i) {
        const wchar_t* key = table.GetAt(i);
        if (key != NULL)
            values.Add(table.Find(key, false));
    }
    return values;
}

// A file of the skin: from the skin folder, or the skin zip, else the name as a path.
bool ReadSkinFileBytes(const wchar_t* fileName, BYTE** bytes, DWORD* size)
{
    *bytes = NULL;
    *size = 0;
    // A skin zip, when one is set, is tried first; a file found there is returned without touching
    // the disk.
    if (!CPaintManagerUI::GetSkinZipName().IsEmpty()) {
        bool openedHere = false;
        // `openedHere` reports whether this call opened the zip itself; only then is it closed
        // below, so a zip the manager keeps open stays open.
        HZIP zip = CPaintManagerUI::OpenSkinZipForLoad(&openedHere);
        if (zip != NULL) {
            CUIString itemName(fileName);
            itemName.Replace(L"\\", L"/");
            int index = -1;
            ZipEntry entry;
            // Zip entries use forward slashes, hence the replace above; empty entries and entries
            // of INT_MAX bytes or more are not read, so the buffer size always fits both DWORD and
            // int.
            if (FindZipItem(zip, itemName, true, &index, &entry) == ZIP_OK && entry.unpackedSize > 0 &&
                entry.unpackedSize < static_cast<DWORD>(INT_MAX)) {
                *bytes = static_cast<BYTE*>(malloc(entry.unpackedSize));
                const ZipResult result =
                    *bytes != NULL ? UnzipItemToMemory(zip, index, *bytes, entry.unpackedSize) : ZIP_BAD_ARGUMENT;
                // ZIP_MORE_DATA is accepted as well as ZIP_OK, and the declared unpacked size is
                // reported; any other result frees the buffer so a failed read never returns
                // partial bytes.
                if (result == ZIP_OK || result == ZIP_MORE_DATA) {
                    *size = entry.unpackedSize;
                } else {
                    free(*bytes);
                    *bytes = NULL;
                }
            }
            // Closed before returning either way, so an early success does not leave a zip opened
            // here behind.
            if (openedHere)
                CloseZip(zip);
            if (*bytes != NULL)
                return true;
        }
    }
    // Disk fallback: the skin folder plus the name is tried only when no skin zip is set;
    // otherwise only the name itself, taken as a path.
    const CUIString paths[2] = {
        CPaintManagerUI::GetSkinZipName().IsEmpty() ? CPaintManagerUI::GetSkinFolder() + fileName : CUIString(),
        CUIString(fileName)};
    for (const CUIString& path : paths) {
        if (path.IsEmpty())
            continue;
        HANDLE file =
            CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        LARGE_INTEGER length;
        // Empty files and files of INT_MAX bytes or more are skipped, and a short read frees the
        // buffer, so success always means `size` equals the whole file length.
        if (GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart < INT_MAX) {
            *bytes = static_cast<BYTE*>(malloc(static_cast<size_t>(length.QuadPart)));
            DWORD read = 0;
            if (*bytes != NULL && ReadFile(file, *bytes, static_cast<DWORD>(length.QuadPart), &read, NULL) &&
                read == length.QuadPart) {
                *size = read;
            } else {
                free(*bytes);
                *bytes = NULL;
            }
        }
        CloseHandle(file);
        if (*bytes != NULL)
            return true;
    }
    return false;
}

}  // namespace

// With m_shareAllResources set, every write meant for the window's own table goes to the process
// table instead.
CPaintManagerUI::ResourceTable& CPaintManagerUI::TableFor(bool shared)
{
    return shared || m_shareAllResources ? SharedResources() : m_resources;
}

// Zeroing the metrics first makes tmHeight 0 the mark of a font not yet measured; lookups measure
// again whenever they see it, which covers fonts added while there was no paint DC.
void CPaintManagerUI::MeasureFont(FontInfo* info) const
{
    ZeroMemory(&info->metrics, sizeof(info->metrics));
    if (m_paintDC == NULL || info->font == NULL)
        return;
    HGDIOBJ old = SelectObject(m_paintDC, info->font);
    GetTextMetricsW(m_paintDC, &info->metrics);
    SelectObject(m_paintDC, old);
}

// The stock GUI font with the skin's face, size, weight and style. `addBoldWeight` makes
// bold the stock weight plus 700 (at most 1000, the top of the weight scale) instead of 700.
HFONT CPaintManagerUI::MakeFont(const wchar_t* faceName, int size, bool bold, bool underline, bool italic,
                                bool addBoldWeight, BYTE quality, CUIString* usedFace)
{
    // Starting from the stock GUI font means every field the skin does not set (pitch, clipping
    // and the rest) keeps the system's choice.
    LOGFONTW font = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    if (faceName != NULL && faceName[0] != L'\0')
        lstrcpynW(font.lfFaceName, faceName, LF_FACESIZE);
    font.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks GDI for the character height rather than the cell height, scaled for
    // the window's DPI; at a scaler doubling sizes, size 12 gives lfHeight -24.
    font.lfHeight = -GetDPIScaler()->Scale(size);
    if (bold) {
        // For example, a stock weight of 400 with addBoldWeight gives 1100, clamped to 1000 below;
        // without it bold is always 700.
        font.lfWeight = addBoldWeight ? font.lfWeight + FW_BOLD : FW_BOLD;
        if (font.lfWeight > 1000)
            font.lfWeight = 1000;
    }
    if (underline)
        font.lfUnderline = TRUE;
    if (italic)
        font.lfItalic = TRUE;
    if (quality != 0)
        font.lfQuality = quality;
    HFONT handle = CreateFontIndirectW(&font);
    if (handle != NULL && usedFace != NULL)
        *usedFace = font.lfFaceName;
    return handle;
}

HFONT CPaintManagerUI::AddFont(int id, const wchar_t* faceName, int size, bool bold, bool underline, bool italic,
                               bool shared)
{
    CUIString usedFace;
    // New fonts get plain 700 bold and default quality, unlike RemakeFont, which uses the added
    // weight and ClearType quality.
    HFONT handle = MakeFont(faceName, size, bold, underline, italic, false, 0, &usedFace);
    if (handle == NULL)
        return NULL;
    FontInfo* info = new FontInfo;
    info->font = handle;
    info->faceName = usedFace;
    info->size = size;
    info->bold = bold;
    info->underline = underline;
    info->italic = italic;
    info->scale = GetScale();
    MeasureFont(info);

    // Fonts are keyed by the decimal text of their number, so id 3 is stored under "3", the same
    // key GetFontInfoById builds.
    CUIString key;
    key.SmallFormat(L"%d", id);
    ResourceTable& table = TableFor(shared);
    FontInfo* old = static_cast<FontInfo*>(table.fonts.Find(key, false));
    // A font already under this number is replaced: its GDI handle is deleted, so anything still
    // holding the old HFONT must not draw with it afterwards.
    if (old != NULL) {
        DeleteObject(old->font);
        delete old;
        table.fonts.Remove(key);
    }
    // If the insert fails the new handle and record are freed and NULL returned, leaving no font
    // under this number.
    if (!table.fonts.Insert(key, info)) {
        DeleteObject(handle);
        delete info;
        return NULL;
    }
    return handle;
}

bool CPaintManagerUI::AddFontFile(const wchar_t* fileName)
{
    if (fileName == NULL || fileName[0] == L'\0')
        return false;
    BYTE* bytes = NULL;
    DWORD size = 0;
    if (!ReadSkinFileBytes(fileName, &bytes, &size))
        return false;
    DWORD fontCount = 0;
    // The buffer is freed right after the call whether or not it succeeded; the returned handle is
    // kept in m_fontResources.
    HANDLE resource = AddFontMemResourceEx(bytes, size, NULL, &fontCount);
    free(bytes);
    if (resource == NULL)
        return false;
    m_fontResources.Add(resource);
    return true;
}

void CPaintManagerUI::ReplaceDefaultFont(const wchar_t* faceName, int size, bool bold, bool underline, bool italic,
                                         bool shared)
{
    CUIString usedFace;
    // Unlike AddFont, bold here adds the bold weight to the stock weight (clamped at 1000).
    HFONT handle = MakeFont(faceName, size, bold, underline, italic, true, 0, &usedFace);
    if (handle == NULL)
        return;
    // The same table choice as TableFor; the old default handle is deleted before the new one
    // replaces it.
    FontInfo& target = shared || m_shareAllResources ? SharedResources().defaultFont : m_resources.defaultFont;
    if (target.font != NULL)
        DeleteObject(target.font);
    target.font = handle;
    target.faceName = usedFace;
    target.size = size;
    target.bold = bold;
    target.underline = underline;
    target.italic = italic;
    target.scale = GetScale();
    ZeroMemory(&target.metrics, sizeof(target.metrics));
    MeasureFont(&target);
}

// A shared record is made at one scale; a window at another scale gets a variant cached in the
// process's scaledFonts table, and the shared record itself is returned unchanged when scales
// match or no variant can be made.
FontInfo* CPaintManagerUI::SharedFontAtOwnScale(FontInfo* shared, const wchar_t* key)
{
    const int scale = GetScale();
    if (shared == NULL || shared->font == NULL || shared->scale == scale)
        return shared;
    CUIString scaledKey;
    // Variant keys join scale and source key, e.g. scale 150 and font key "3" give "150:3", so
    // windows at different scales keep separate variants of one shared font.
    scaledKey.SmallFormat(L"%d:", scale);
    scaledKey += key;
    CUIStringMap& variants = SharedResources().scaledFonts;
    FontInfo* variant = static_cast<FontInfo*>(variants.Find(scaledKey, false));
    // A variant made from an earlier record under the same key is made again.
    if (variant != NULL && variant->faceName == shared->faceName && variant->size == shared->size &&
        variant->bold == shared->bold && variant->underline == shared->underline && variant->italic == shared->italic) {
        if (variant->metrics.tmHeight == 0)
            MeasureFont(variant);
        return variant;
    }
    // The shared record's own font with only the height changed keeps every other choice
    // it was made with (weight, quality).
    LOGFONTW logFont = {};
    // If the shared font's LOGFONT cannot be read back, the unscaled shared record is used rather
    // than nothing.
    if (GetObjectW(shared->font, sizeof(logFont), &logFont) != sizeof(logFont))
        return shared;
    logFont.lfHeight = -GetDPIScaler()->Scale(shared->size);
    HFONT handle = CreateFontIndirectW(&logFont);
    if (handle == NULL)
        return shared;
    // A stale variant is rebuilt in place under the same key, keeping its record pointer and
    // deleting only its old handle.
    if (variant == NULL) {
        variant = new FontInfo;
        if (!variants.Insert(scaledKey, variant)) {
            delete variant;
            DeleteObject(handle);
            return shared;
        }
    } else {
        DeleteObject(variant->font);
    }
    variant->font = handle;
    variant->faceName = shared->faceName;
    variant->size = shared->size;
    variant->bold = shared->bold;
    variant->underline = shared->underline;
    variant->italic = shared->italic;
    variant->scale = scale;
    ZeroMemory(&variant->metrics, sizeof(variant->metrics));
    MeasureFont(variant);
    return variant;
}

FontInfo* CPaintManagerUI::GetDefaultFontInfo()
{
    // The window's own default font counts only once it has a face name; until then the shared
    // default, at this window's scale, is used.
    FontInfo* info = m_resources.defaultFont.faceName.IsEmpty()
                         ? SharedFontAtOwnScale(&SharedResources().defaultFont, L"default")
                         : &m_resources.defaultFont;
    if (info->metrics.tmHeight == 0)
        MeasureFont(info);
    return info;
}

FontInfo* CPaintManagerUI::GetFontInfoById(int id)
{
    // Any negative id means the default font; an unknown id also falls back to it, so the result
    // is never NULL.
    if (id < 0)
        return GetDefaultFontInfo();
    CUIString key;
    key.SmallFormat(L"%d", id);
    FontInfo* info = static_cast<FontInfo*>(m_resources.fonts.Find(key));
    // Order of lookup: the window's own fonts, then the shared font under the same key at this
    // window's scale, then the default.
    if (info == NULL)
        info = SharedFontAtOwnScale(static_cast<FontInfo*>(SharedResources().fonts.Find(key)), key);
    if (info == NULL)
        return GetDefaultFontInfo();
    if (info->metrics.tmHeight == 0)
        MeasureFont(info);
    return info;
}

HFONT CPaintManagerUI::GetFontHandleById(int id)
{
    return GetFontInfoById(id)->font;
}

HFONT CPaintManagerUI::FindFontHandle(const wchar_t* faceName, int size, bool bold, bool underline, bool italic) const
{
    // The window's own fonts are searched before the shared ones, and the first exact match of
    // face, size and all three style flags wins.
    const CUIStringMap* tables[2] = {&m_resources.fonts, &SharedResources().fonts};
    for (const CUIStringMap* table : tables) {
        for (int i = 0; i < table->GetSize(); ++i) {
            const wchar_t* key = table->GetAt(i);
            FontInfo* info = key != NULL ? static_cast<FontInfo*>(table->Find(key, false)) : NULL;
            // A NULL face name matches only a record whose face name is empty.
            if (info == NULL || !(info->faceName == (faceName != NULL ? faceName : L"")) || info->size != size ||
                info->bold != bold || info->underline != underline || info->italic != italic)
                continue;
            // A shared font is handed out at this window's scale, which may make it now.
            if (table != &m_resources.fonts)
                info = const_cast<CPaintManagerUI*>(this)->SharedFontAtOwnScale(info, key);
            return info->font;
        }
    }
    return NULL;
}

FontInfo* CPaintManagerUI::GetFontInfoByHandle(HFONT font)
{
    // Scaled variants are searched too, so a handle handed out by SharedFontAtOwnScale is also
    // found here.
    CUIStringMap* tables[3] = {&m_resources.fonts, &SharedResources().fonts, &SharedResources().scaledFonts};
    for (CUIStringMap* table : tables) {
        const CUIPtrArray fonts = TableValues(*table);
        for (int i = 0; i < fonts.GetSize(); ++i) {
            FontInfo* info = static_cast<FontInfo*>(fonts[i]);
            if (info->font == font) {
                if (info->metrics.tmHeight == 0)
                    MeasureFont(info);
                return info;
            }
        }
    }
    // A handle found in no table gets the default font's record rather than NULL.
    return GetDefaultFontInfo();
}

void CPaintManagerUI::DeleteFontTable(CUIStringMap& fonts)
{
    // Each record's GDI handle is deleted along with the record before the map is emptied.
    const CUIPtrArray records = TableValues(fonts);
    for (int i = 0; i < records.GetSize(); ++i) {
        FontInfo* info = static_cast<FontInfo*>(records[i]);
        DeleteObject(info->font);
        delete info;
    }
    fonts.RemoveAll();
}

void CPaintManagerUI::DropAllFonts(bool shared)
{
    DeleteFontTable(shared ? SharedResources().fonts : m_resources.fonts);
    // Scaled variants are copies of shared fonts, so they are dropped together with the shared
    // table.
    if (shared)
        DeleteFontTable(SharedResources().scaledFonts);
}

void CPaintManagerUI::RemakeFont(FontInfo* info)
{
    // A record with neither a handle nor a face name is left as it is; if the new font cannot be
    // made, the old handle stays.
    if (info->font == NULL && info->faceName.IsEmpty())
        return;
    HFONT handle =
        MakeFont(info->faceName, info->size, info->bold, info->underline, info->italic, true, CLEARTYPE_QUALITY, NULL);
    if (handle == NULL)
        return;
    if (info->font != NULL)
        DeleteObject(info->font);
    info->font = handle;
    info->scale = GetScale();
    ZeroMemory(&info->metrics, sizeof(info->metrics));
    MeasureFont(info);
}

// Only the window's own fonts are made again: shared fonts serve windows on other monitors
// too, so each window takes them at its own scale when it looks them up.
void CPaintManagerUI::RebuildFontsForScale()
{
    // Cached draw infos are dropped first, so each image string is parsed again on its next lookup
    // rather than kept from before the rescale.
    ClearImageDrawInfos();
    ReloadOwnImages();
    // Iterating over a snapshot of values; RemakeFont replaces handles inside each record, so the
    // map's keys and record pointers stay the same.
    const CUIPtrArray fonts = TableValues(m_resources.fonts);
    for (int i = 0; i < fonts.GetSize(); ++i)
        RemakeFont(static_cast<FontInfo*>(fonts[i]));
    // The window's own default font is remade too; a request for layout then lets every control
    // measure itself with the new fonts.
    RemakeFont(&m_resources.defaultFont);
    if (m_root != NULL)
        m_root->RequestLayout();
}

void CPaintManagerUI::ReloadOwnImages()
{
    // Just enough of each image record to load it again, copied out because DropAllImages frees
    // the records themselves.
    struct Declaration
    {
        CUIString name;
        CUIString resourceType;
        DWORD mask;
        HINSTANCE resourceModule;
    };
    std::vector<Declaration> declared;
    for (int i = 0; i < m_resources.images.GetSize(); ++i) {
        const wchar_t* name = m_resources.images.GetAt(i);
        const ImageInfo* image = name != NULL ? static_cast<const ImageInfo*>(m_resources.images.Find(name, false)) : NULL;
        if (image != NULL)
            declared.push_back(Declaration{name, image->resourceType, image->mask, image->resourceModule});
    }
    // Images are reloaded under the same names with the same resource type, mask and module; one
    // that no longer loads is simply absent afterwards.
    DropAllImages(false);
    for (const Declaration& image : declared)
        AddImage(image.name, image.resourceType.IsEmpty() ? NULL : image.resourceType.GetData(), image.mask, false,
                 image.resourceModule);
}

// A pointer to a colour field, so the five colour setters share one rule.
void CPaintManagerUI::SetColor(DWORD ResourceTable::*field, DWORD color, bool shared)
{
    if (shared) {
        ResourceTable& process = SharedResources();
        // When setting the shared colour, a window whose own colour still equals the shared one
        // follows the change; a window with a colour of its own keeps it.
        if (m_resources.*field == process.*field)
            m_resources.*field = color;
        process.*field = color;
    } else {
        m_resources.*field = color;
    }
}

void CPaintManagerUI::SetDisabledTextColor(DWORD color, bool shared)
{
    SetColor(&ResourceTable::disabledTextColor, color, shared);
}

void CPaintManagerUI::SetDefaultTextColor(DWORD color, bool shared)
{
    SetColor(&ResourceTable::defaultTextColor, color, shared);
}

void CPaintManagerUI::SetLinkTextColor(DWORD color, bool shared)
{
    SetColor(&ResourceTable::linkTextColor, color, shared);
}

void CPaintManagerUI::SetLinkHoverTextColor(DWORD color, bool shared)
{
    SetColor(&ResourceTable::linkHoverTextColor, color, shared);
}

void CPaintManagerUI::SetSelectedBackColor(DWORD color, bool shared)
{
    SetColor(&ResourceTable::selectedBackColor, color, shared);
}

const ImageInfo* CPaintManagerUI::AddImage(const wchar_t* name, const wchar_t* resourceType, DWORD mask, bool shared,
                                           HINSTANCE resourceModule)
{
    if (name == NULL || name[0] == L'\0')
        return NULL;
    ImageInfo* image = NULL;
    if (resourceType != NULL && resourceType[0] != L'\0') {
        // With a resource type the name must be a resource number starting with a digit; wcstoul
        // reads the leading digits, so "102" loads resource 102 and "12x" loads 12.
        if (!iswdigit(name[0]))
            return NULL;
        // Resource loads fall back to the manager's resource module when none is given; the record
        // still stores the module as passed, possibly NULL.
        image = CUIRender::LoadImageById(static_cast<UINT>(wcstoul(name, NULL, 10)), resourceType, mask,
                                         resourceModule != NULL ? resourceModule : GetResourceModule());
    } else {
        image = CUIRender::LoadImageByName(name, NULL, mask, resourceModule);
    }
    if (image == NULL)
        return NULL;
    // The load parameters are kept on the record so ReloadOwnImages can load the image again after
    // a rescale.
    image->resourceType = resourceType;
    image->mask = mask;
    image->resourceModule = resourceModule;

    ResourceTable& table = TableFor(shared);
    ImageInfo* old = static_cast<ImageInfo*>(table.images.Find(name, false));
    if (old != NULL) {
        CUIRender::ReleaseImageRecord(old, true);
        table.images.Remove(name);
    }
    // If the insert fails the new record is released and NULL returned; an image it replaced is
    // already gone by then.
    if (!table.images.Insert(name, image)) {
        CUIRender::ReleaseImageRecord(image, true);
        return NULL;
    }
    return image;
}

const ImageInfo* CPaintManagerUI::FindImage(const wchar_t* name) const
{
    if (name == NULL)
        return NULL;
    const ImageInfo* image = static_cast<const ImageInfo*>(m_resources.images.Find(name));
    // The window's own images hide shared images of the same name.
    return image != NULL ? image : static_cast<const ImageInfo*>(SharedResources().images.Find(name));
}

const ImageInfo* CPaintManagerUI::GetOrLoadImage(const wchar_t* name, const wchar_t* resourceType, DWORD mask,
                                                 HINSTANCE resourceModule)
{
    const ImageInfo* image = FindImage(name);
    // An image not found anywhere is loaded into the window's own table, or the shared one when
    // m_shareAllResources is set.
    return image != NULL ? image : AddImage(name, resourceType, mask, false, resourceModule);
}

bool CPaintManagerUI::DropImage(const wchar_t* name, bool shared)
{
    if (name == NULL)
        return false;
    ResourceTable& table = TableFor(shared);
    ImageInfo* image = static_cast<ImageInfo*>(table.images.Find(name, false));
    if (image == NULL)
        return false;
    CUIRender::ReleaseImageRecord(image, true);
    // The record is released before its key is removed; the result is whether the key was removed.
    return table.images.Remove(name);
}

void CPaintManagerUI::DropAllImages(bool shared)
{
    // Picks its table by the flag alone, not by m_shareAllResources as TableFor does.
    CUIStringMap& images = shared ? SharedResources().images : m_resources.images;
    const CUIPtrArray records = TableValues(images);
    for (int i = 0; i < records.GetSize(); ++i)
        CUIRender::ReleaseImageRecord(static_cast<ImageInfo*>(records[i]), true);
    images.RemoveAll();
}

const ImageDrawInfo* CPaintManagerUI::GetImageDrawInfo(const wchar_t* imageString, const wchar_t* modifier)
{
    // The cache key is the image string followed by the modifier, so the same image with a
    // different modifier is parsed and cached separately; both empty gives NULL.
    CUIString key(imageString);
    key += modifier;
    if (key.IsEmpty())
        return NULL;
    // Draw infos always live in the window's own table, even when other resources are shared, and
    // stay cached until ClearImageDrawInfos.
    ImageDrawInfo* info = static_cast<ImageDrawInfo*>(m_resources.imageDrawInfos.Find(key));
    if (info != NULL)
        return info;
    info = new ImageDrawInfo;
    info->ParseImageSpec(imageString, modifier, this);
    // If the parsed info cannot be stored it is deleted and NULL returned, so a returned pointer
    // is always owned by the cache.
    if (!m_resources.imageDrawInfos.Insert(key, info)) {
        delete info;
        return NULL;
    }
    return info;
}

void CPaintManagerUI::ClearImageDrawInfos()
{
    const CUIPtrArray records = TableValues(m_resources.imageDrawInfos);
    for (int i = 0; i < records.GetSize(); ++i)
        delete static_cast<ImageDrawInfo*>(records[i]);
    m_resources.imageDrawInfos.RemoveAll();
}

void CPaintManagerUI::DeleteStringTable(CUIStringMap& table)
{
    const CUIPtrArray values = TableValues(table);
    for (int i = 0; i < values.GetSize(); ++i)
        delete static_cast<CUIString*>(values[i]);
    table.RemoveAll();
}

void CPaintManagerUI::SetDefaultAttributes(const wchar_t* className, const wchar_t* list, bool shared)
{
    if (className == NULL || className[0] == L'\0')
        return;
    CUIStringMap& table = TableFor(shared).defaultAttributes;
    // Set returns the list it replaces, which is deleted here, so a later call for the same class
    // replaces the earlier list.
    delete static_cast<CUIString*>(table.Set(className, new CUIString(list)));
}

const wchar_t* CPaintManagerUI::GetDefaultAttributes(const wchar_t* className) const
{
    if (className == NULL)
        return NULL;
    // The window's own list for a class hides the shared one.
    const CUIString* list = static_cast<const CUIString*>(m_resources.defaultAttributes.Find(className));
    if (list == NULL)
        list = static_cast<const CUIString*>(SharedResources().defaultAttributes.Find(className));
    return list != NULL ? list->GetData() : NULL;
}

bool CPaintManagerUI::AddStyle(const wchar_t* name, const wchar_t* list, bool shared)
{
    if (name == NULL || name[0] == L'\0')
        return false;
    CUIStringMap& table = TableFor(shared).styles;
    // Unlike default attributes, the first style registered under a name is kept; a second one
    // returns false and changes nothing.
    if (table.Find(name, false) != NULL)
        return false;
    CUIString* value = new CUIString(list);
    if (!table.Insert(name, value)) {
        delete value;
        return false;
    }
    return true;
}

const wchar_t* CPaintManagerUI::GetStyle(const wchar_t* name) const
{
    if (name == NULL || name[0] == L'\0')
        return NULL;
    const CUIString* list = static_cast<const CUIString*>(m_resources.styles.Find(name));
    if (list == NULL)
        list = static_cast<const CUIString*>(SharedResources().styles.Find(name));
    return list != NULL ? list->GetData() : NULL;
}

void CPaintManagerUI::DropAllDefaultAttributes(bool shared)
{
    DeleteStringTable(shared ? SharedResources().defaultAttributes : m_resources.defaultAttributes);
}

void CPaintManagerUI::DropAllStyles(bool shared)
{
    DeleteStringTable(shared ? SharedResources().styles : m_resources.styles);
}

// Reads the process-wide settings; any output pointer may be NULL and is then skipped.
void CPaintManagerUI::GetImageHslAdjustment(short* hue, short* saturation, short* lightness, bool* on)
{
    const HslAdjustment& hsl = ProcessHsl();
    if (hue != NULL)
        *hue = hsl.hue;
    if (saturation != NULL)
        *saturation = hsl.saturation;
    if (lightness != NULL)
        *lightness = hsl.lightness;
    if (on != NULL)
        *on = hsl.on;
}

// Changes the settings for every window in the process at once.
void CPaintManagerUI::SetImageHslAdjustment(short hue, short saturation, short lightness, bool on)
{
    HslAdjustment& hsl = ProcessHsl();
    hsl.hue = hue;
    hsl.saturation = saturation;
    hsl.lightness = lightness;
    hsl.on = on;
}

}  // namespace SkinUI
