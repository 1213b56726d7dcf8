/*
 * Helpers for tests that need skin files on disk or inside a zip: a per-process scratch folder
 * under the temp path, a whole-file writer, a UTF-8 converter and a builder for uncompressed zip
 * archives. StoredZipBuilder fills two byte strings side by side on each Add: the entries with
 * their local headers, and the central directory records. Build joins the two and appends the end
 * record, so only Adds made before a Build appear in its result. Build is const and can be called
 * again after more Adds.
 */
#pragma once

// Test-only helpers: a scratch folder for skin files and a hand-built zip archive
// (entries stored, not compressed) so markup can be loaded through the skin zip
// without outside tools.

#include <windows.h>

#include <string>
#include <vector>

namespace SkinTest {

inline std::wstring MakeScratchFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {0};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps overlapping runs of the test program out of each other's folders; the
    // trailing backslash lets callers append a file name directly.
    std::wstring folder = std::wstring(temp) + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    // On an existing folder this call fails and the result is ignored, so the folder is reused.
    CreateDirectoryW(folder.c_str(), NULL);
    return folder;
}

inline bool WriteBytes(const std::wstring& path, const void* bytes, size_t size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes, (DWORD)size, &written, NULL);
    CloseHandle(file);
    // A short write counts as a failure, as does a failed call.
    return ok && written == size;
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    return WriteBytes(path, bytes.data(), bytes.size());
}

inline std::string ToUtf8(const std::wstring& text)
{
    // Sizing pass: with an explicit length the count holds no terminator, so the string below
    // holds exactly the UTF-8 bytes.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string bytes((size_t)size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], size, NULL, NULL);
    return bytes;
}

class StoredZipBuilder
{
public:
    void Add(const std::string& name, const std::string& data)
    {
        const unsigned int crc = Crc32(data);
        // Taken before the header is written, so the central record below can point back at this
        // local header.
        const unsigned int offset = (unsigned int)m_archive.size();
        // Local file header.
        Put32(m_archive, 0x04034b50);
        Put16(m_archive, 10);    // version needed
        Put16(m_archive, 0);     // flags
        Put16(m_archive, 0);     // method: stored
        Put16(m_archive, 0);     // DOS time
        Put16(m_archive, 0x21);  // DOS date: 1980-01-01
        Put32(m_archive, crc);
        // Stored data, so the compressed and uncompressed sizes are the same.
        Put32(m_archive, (unsigned int)data.size());
        Put32(m_archive, (unsigned int)data.size());
        Put16(m_archive, (unsigned short)name.size());
        Put16(m_archive, 0);  // extra length
        m_archive += name;
        m_archive += data;
        // Central directory record.
        Put32(m_directory, 0x02014b50);
        Put16(m_directory, 20);  // made by: DOS host
        Put16(m_directory, 10);
        Put16(m_directory, 0);
        Put16(m_directory, 0);
        Put16(m_directory, 0);
        Put16(m_directory, 0x21);
        Put32(m_directory, crc);
        Put32(m_directory, (unsigned int)data.size());
        Put32(m_directory, (unsigned int)data.size());
        Put16(m_directory, (unsigned short)name.size());
        Put16(m_directory, 0);     // extra
        Put16(m_directory, 0);     // comment
        Put16(m_directory, 0);     // disk
        Put16(m_directory, 0);     // internal attributes
        Put32(m_directory, 0x20);  // external attributes: archive
        Put32(m_directory, offset);
        m_directory += name;
        ++m_count;
    }

    std::string Build() const
    {
        std::string zip = m_archive + m_directory;
        Put32(zip, 0x06054b50);
        Put16(zip, 0);
        Put16(zip, 0);
        Put16(zip, (unsigned short)m_count);
        Put16(zip, (unsigned short)m_count);
        Put32(zip, (unsigned int)m_directory.size());
        // The directory starts right after the last entry, so its offset equals the size of the
        // entry bytes.
        Put32(zip, (unsigned int)m_archive.size());
        Put16(zip, 0);
        return zip;
    }

private:
    static void Put16(std::string& out, unsigned short v)
    {
        // Low byte first, the byte order of zip fields.
        out += (char)(v & 0xFF);
        out += (char)(v >> 8);
    }
    static void Put32(std::string& out, unsigned int v)
    {
        Put16(out, (unsigned short)(v & 0xFFFF));
        Put16(out, (unsigned short)(v >> 16));
    }
    static unsigned int Crc32(const std::string& data)
    {
        unsigned int crc = 0xFFFFFFFFu;
        for (unsigned char byte : data) {
            crc ^= byte;
            // Bitwise CRC-32: 0u - (crc & 1u) is all ones when the low bit is set and zero
            // otherwise, so the polynomial is XORed in only for a set bit.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    std::string m_archive;
    std::string m_directory;
    int m_count = 0;
};

}  // namespace SkinTest
