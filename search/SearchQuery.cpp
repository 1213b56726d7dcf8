#include "SearchQuery.h"

#include <windows.h>

#include <vector>

#include "KeywordMatcher.h"
#include "TextUtil.h"

namespace {

// The folder of a "folder:keyword" query must exist as a directory. The text is UTF-8, so the
// wide call is used: the narrow one would read it in the ANSI code page and never find a
// folder with non-ASCII characters.
bool IsExistingDirectory(const std::string& utf8Path)
{
    const std::wstring path = Utf8ToWide(utf8Path);
    if (path.empty()) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

SearchQuery ParseSearchQuery(const std::string& typed)
{
    SearchQuery query;
    // "folder:keyword", the folder written with its drive's colon: c:\Windows:note.
    query.keyword = typed;
    const std::vector<std::string> pieces = SplitString(typed, ":");
    if (pieces.size() == 3) {
        query.folder = pieces[0] + ":" + pieces[1];
        if (IsExistingDirectory(query.folder)) {
            query.keyword = pieces[2];
            // Never 0: an existing folder's text does not start with the colon.
            query.filterDrive = FoldAscii(pieces[0][0]);
        }
    }
    query.lowered = CKeywordMatcher::LowerAndCut(query.keyword);
    query.wildcard = query.keyword.find('*') != std::string::npos;
    return query;
}
