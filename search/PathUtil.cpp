/*
 * Splits a Windows path's text into directory, file name and extension; each part is one template,
 * and the public narrow and wide functions only pick the character type.
 */
#include "PathUtil.h"

namespace {

template <typename Text>
Text DirectoryOf(const Text& path)
{
    const size_t slash = path.rfind(typename Text::value_type('\\'));
    // For C:\Windows\a.txt this gives C:\Windows.
    return slash == Text::npos ? Text() : path.substr(0, slash);
}

template <typename Text>
Text FileNameOf(const Text& path)
{
    const size_t slash = path.rfind(typename Text::value_type('\\'));
    const Text name = slash == Text::npos ? path : path.substr(slash + 1);
    if (!name.empty())
        return name;
    // A path ending in a backslash, such as C:\, gives C; without a colon, the whole path comes
    // back.
    return path.substr(0, path.find(typename Text::value_type(':')));
}

template <typename Text>
Text ExtensionOf(const Text& path)
{
    const size_t dot = path.rfind(typename Text::value_type('.'));
    // For a.tar.gz this gives only gz.
    return dot == Text::npos ? Text() : path.substr(dot + 1);
}

}  // namespace

std::string DirectoryPart(const std::string& path)
{
    return DirectoryOf(path);
}
std::wstring DirectoryPartWide(const std::wstring& path)
{
    return DirectoryOf(path);
}
std::string FileNamePart(const std::string& path)
{
    return FileNameOf(path);
}
std::wstring FileNamePartWide(const std::wstring& path)
{
    return FileNameOf(path);
}
std::string ExtensionPart(const std::string& path)
{
    return ExtensionOf(path);
}
std::wstring ExtensionPartWide(const std::wstring& path)
{
    return ExtensionOf(path);
}
