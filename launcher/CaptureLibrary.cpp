// Loading the capture library by full path and calling its two entries.
#include "CaptureLibrary.h"

#include "ProgramPaths.h"

namespace {

// The library's own colours and sizes for its selection frame.
const int kCaptureFrameColor = 0x1432F0;
const int kCaptureMaskColor = 0xFFAE00;
const int kCaptureMaskAlpha = 230;
const int kCaptureFrameWidth = 2;

void __cdecl CaptureFinished() {}

}  // namespace

CaptureLibrary& CaptureLibrary::Instance()
{
    static CaptureLibrary* library = new CaptureLibrary(ProgramFolder());
    return *library;
}

CaptureLibrary::CaptureLibrary(const std::wstring& folder) : m_module(NULL), m_start(NULL)
{
    // Without a folder there is no safe place to load from.
    if (folder.empty())
        return;
    m_path = folder;
    if (m_path.back() != L'\\' && m_path.back() != L'/')
        m_path += L'\\';
    m_path += L"capture.dll";
    // The library's own dependencies are looked for beside it first.
    m_module = LoadLibraryExW(m_path.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_module == NULL)
        return;
    const InitEntry init =
        reinterpret_cast<InitEntry>(reinterpret_cast<void*>(GetProcAddress(m_module, "ZQCaptureInit")));
    const StartEntry start =
        reinterpret_cast<StartEntry>(reinterpret_cast<void*>(GetProcAddress(m_module, "ZQCaptureStart")));
    if (init == NULL || start == NULL)
        return;
    init(kCaptureFrameColor, kCaptureMaskColor, kCaptureMaskAlpha, kCaptureFrameWidth);
    m_start = start;
}

bool CaptureLibrary::StartCapture() const
{
    if (m_start == NULL)
        return false;
    m_start("vantre_capture", "", CaptureFinished, 0, 0);
    return true;
}
