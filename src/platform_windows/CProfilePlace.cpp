// SPDX-License-Identifier: MIT
#include "CProfilePlace.h"

#include <windows.h>

#include "CWinIniProfile.h"

std::unique_ptr<CProfile> CProfilePlace::OpenForThisProgram()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    // GetModuleFileNameW returns zero on failure and the full buffer size when it had to cut the
    // path short, so any length above MAX_PATH means no whole path.
    if (length == 0 || length > MAX_PATH)
        return nullptr;
    const std::wstring profilePath = CWinIniProfile::Locate(path);
    if (profilePath.empty())
        return nullptr;
    // Seed names the file beside a portable copy. It is read while profilePath does not exist, and
    // its text goes into profilePath on the first save; it is empty when there is no such file.
    return std::make_unique<CWinIniProfile>(profilePath,
                                             CWinIniProfile::Seed(path, profilePath));
}
