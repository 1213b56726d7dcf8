#pragma once

#include "UIString.h"
#include "UIStringMap.h"
#include "XmlDocument.h"

namespace SkinUI {

// Supplies control texts by text id (for translated skins).
class IQueryControlText
{
public:
    virtual ~IQueryControlText() {}
    virtual const wchar_t* QueryControlText(const wchar_t* id, const wchar_t* type) = 0;
};

// The process-wide index of skin resources: resource ids to image paths and markup-file
// paths, read from a resource-index document ("Image" and "Xml" elements with "id" and
// "path"; any element with children groups others), and a cache of control texts.
// UI thread only.
class CResourceManager
{
public:
    // The one instance of the process, made on first use and kept until exit.
    static CResourceManager& GetInstance();

    CResourceManager();
    ~CResourceManager();

    // The source is a numeric resource id (MAKEINTRESOURCE) of the given type in the
    // framework's resource module, markup text when it starts with "<", else a file name
    // read through the skin source. False when the document cannot be loaded.
    bool LoadIndex(const wchar_t* source, const wchar_t* resourceType = NULL);
    const wchar_t* GetImagePath(const wchar_t* id);
    const wchar_t* GetXmlPath(const wchar_t* id);

    void SetTextQuery(IQueryControlText* query) { m_textQuery = query; }
    CUIString GetTextById(const wchar_t* id, const wchar_t* type = NULL);

private:
    CResourceManager(const CResourceManager&);
    CResourceManager& operator=(const CResourceManager&);

    bool LoadIndexResource(const wchar_t* id, const wchar_t* resourceType);
    void LoadIndexNodes(const CXmlNode& node);
    static void AddPathOnce(CUIStringMap& index, const CXmlNode& node);
    static void DeleteStrings(CUIStringMap& map);

    CUIStringMap m_texts;
    IQueryControlText* m_textQuery;
    CUIStringMap m_imagePaths;
    CUIStringMap m_xmlPaths;
    CXmlDocument m_indexDocument;
};

}  // namespace SkinUI
