// SPDX-License-Identifier: MIT
#include "CProfileLocation.h"

#include <windows.h>

#include "CPrivateProfile.h"

std::unique_ptr<CProfile> CProfileLocation::OpenForThisProgram()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    // GetModuleFileNameW returns zero on failure and the full buffer size when it had to cut the
    // path short, so any length above MAX_PATH means no whole path.
    if (length == 0 || length > MAX_PATH)
        return nullptr;
    // With no usable place, and with no whole program path, the caller gets null instead of a
    // profile.
    const std::wstring profilePath = CPrivateProfile::Locate(path);
    if (profilePath.empty())
        return nullptr;
    return std::make_unique<CPrivateProfile>(profilePath,
                                             CPrivateProfile::Seed(path, profilePath));
}
