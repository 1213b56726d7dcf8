/*
 * Keeps one process-wide table of image paths and one of markup-file paths, both keyed by resource
 * id and filled from an index document, plus a cache of control texts. LoadIndex picks how to read
 * the document, LoadIndexNodes walks it, and AddPathOnce stores each path as a heap CUIString that
 * its map holds until DeleteStrings frees it in the destructor. GetImagePath and GetXmlPath return
 * pointers into those stored strings; GetTextById fills its cache from the text query on first
 * request.
 */
#include "ResourceManager.h"

#include "PaintManagerUI.h"

#include <wchar.h>
#include <windows.h>

namespace SkinUI {

namespace {

// The path an index holds for an id, moving the hit to the front of its bucket.
const wchar_t* PathOf(CUIStringMap& index, const wchar_t* id)
{
    const CUIString* path = static_cast<const CUIString*>(index.Find(id, true));
    return path != NULL ? path->GetData() : NULL;
}

}  // namespace

// A function-local static, so it is built on the first call and destroyed at exit, when the
// destructor frees every stored string.
CResourceManager& CResourceManager::GetInstance()
{
    static CResourceManager instance;
    return instance;
}

CResourceManager::CResourceManager() : m_texts(83), m_textQuery(NULL), m_imagePaths(83), m_xmlPaths(83) {}

CResourceManager::~CResourceManager()
{
    DeleteStrings(m_texts);
    DeleteStrings(m_imagePaths);
    DeleteStrings(m_xmlPaths);
}

// Every value was allocated with new by AddPathOnce or GetTextById, so each one is deleted by its
// key before RemoveAll drops the entries.
void CResourceManager::DeleteStrings(CUIStringMap& map)
{
    for (int i = 0; i < map.GetSize(); ++i)
        delete static_cast<CUIString*>(map.Find(map.GetAt(i), false));
    map.RemoveAll();
}

bool CResourceManager::LoadIndex(const wchar_t* source, const wchar_t* resourceType)
{
    if (source == NULL)
        return false;
    bool loaded;
    // A numeric resource id has no characters behind it, so it must be recognised before source[0]
    // is read.
    if (IS_INTRESOURCE(source))
        loaded = LoadIndexResource(source, resourceType);
    else if (source[0] == L'<')
        loaded = m_indexDocument.LoadFromText(source);
    else
        loaded = m_indexDocument.LoadFromFile(source, XML_ENCODING_UTF8);
    if (!loaded)
        return false;
    // Several indexes may be loaded in turn; because AddPathOnce keeps the first path for an id,
    // an id defined in two indexes keeps the path from the first one loaded.
    LoadIndexNodes(m_indexDocument.GetRoot());
    return true;
}

bool CResourceManager::LoadIndexResource(const wchar_t* id, const wchar_t* resourceType)
{
    HINSTANCE module = CPaintManagerUI::GetResourceModule();
    HRSRC resource = FindResourceW(module, id, resourceType);
    if (resource == NULL)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    if (loaded == NULL)
        return false;
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module, resource);
    // The document is parsed before FreeResource, while the locked bytes are still in use; a NULL
    // lock counts as a failed load.
    const bool parsed = bytes != NULL && m_indexDocument.LoadFromBytes(bytes, size, XML_ENCODING_UTF8);
    FreeResource(loaded);
    return parsed;
}

// An element with children groups others and is walked, whatever its name.
void CResourceManager::LoadIndexNodes(const CXmlNode& node)
{
    if (!node.IsValid())
        return;
    for (CXmlNode child = node.GetFirstChild(); child.IsValid(); child = child.GetNextSibling()) {
        if (child.HasChildren()) {
            LoadIndexNodes(child);
        } else if (_wcsicmp(child.GetName(), L"Image") == 0) {
            AddPathOnce(m_imagePaths, child);
        } else if (_wcsicmp(child.GetName(), L"Xml") == 0) {
            AddPathOnce(m_xmlPaths, child);
        }
    }
}

// The first definition of an id wins; an element lacking "id" or "path" adds nothing.
void CResourceManager::AddPathOnce(CUIStringMap& index, const CXmlNode& node)
{
    const wchar_t* id = NULL;
    const wchar_t* path = NULL;
    const int count = node.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        if (_wcsicmp(node.GetAttributeName(i), L"id") == 0)
            id = node.GetAttributeValue(i);
        else if (_wcsicmp(node.GetAttributeName(i), L"path") == 0)
            path = node.GetAttributeValue(i);
    }
    if (id == NULL || path == NULL || index.Find(id) != NULL)
        return;
    // When Insert refuses the key, the copy is deleted here so it is not leaked.
    CUIString* copy = new CUIString(path);
    if (!index.Insert(id, copy))
        delete copy;
}

const wchar_t* CResourceManager::GetImagePath(const wchar_t* id)
{
    return PathOf(m_imagePaths, id);
}

const wchar_t* CResourceManager::GetXmlPath(const wchar_t* id)
{
    return PathOf(m_xmlPaths, id);
}

CUIString CResourceManager::GetTextById(const wchar_t* id, const wchar_t* type)
{
    if (id == NULL)
        return CUIString();
    const CUIString* cached = static_cast<const CUIString*>(m_texts.Find(id, true));
    if (cached != NULL)
        return *cached;
    // Without a query the id itself is the text and nothing is cached, so a query set later still
    // answers ids that were asked for before it.
    if (m_textQuery == NULL)
        return CUIString(id);
    CUIString* text = new CUIString(m_textQuery->QueryControlText(id, type));
    // A text the cache will not take is copied out before its heap string is deleted.
    if (!m_texts.Insert(id, text)) {
        const CUIString answer(*text);
        delete text;
        return answer;
    }
    return *text;
}

}  // namespace SkinUI
