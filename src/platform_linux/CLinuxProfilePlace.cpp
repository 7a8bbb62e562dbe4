// SPDX-License-Identifier: MIT
#include "CLinuxProfilePlace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "CIniProfile.h"
#include "CProfilePlace.h"
#include "CProfilePlace.h"

namespace {

namespace fs = std::filesystem;

// The real path where it exists, so that a prefix reached through a symbolic
// link still matches the program's own (always resolved) path.
std::string Resolved(const std::string& path)
{
    // realpath fails when the path does not exist, and the lexical cleanup below then stands in so
    // that missing paths can still be compared.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    std::error_code error;
    std::string cleaned = fs::absolute(path, error).lexically_normal().string();
    // Trailing slashes are dropped so that "/usr/" and "/usr" compare equal; a lone "/" is kept.
    while (cleaned.size() > 1 && cleaned.back() == '/')
        cleaned.pop_back();
    return cleaned;
}

std::string FolderOf(const std::string& path)
{
    std::error_code error;
    // For "/usr/games/orvo" this gives "/usr/games"; a relative path is first made absolute
    // against the current folder.
    return fs::absolute(path, error).parent_path().string();
}

bool IsWritableFolder(const std::string& path)
{
    struct stat st {};
    // The folder must exist as a folder and pass access with W_OK.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

// Every missing folder on the way, as mkdir -p does.
bool MakePath(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories reports false for a folder that already exists, so success is judged by
    // whether a folder is there afterwards.
    return fs::is_directory(path, error);
}

}  // namespace

bool CLinuxProfilePlace::IsInstalled(const std::string& programPath,
                                        const std::string& installPrefix)
{
    if (programPath.empty() || installPrefix.empty())
        return false;
    const std::string folder = Resolved(FolderOf(programPath));
    const std::string prefix = Resolved(installPrefix);
    // With prefix "/usr", a program in "/usr/bin" or "/usr/games" counts as installed; both sides
    // are resolved so a linked prefix still matches.
    for (const char* pSubfolder : {"bin", "games"}) {
        if (folder == Resolved(prefix + '/' + pSubfolder))
            return true;
    }
    return false;
}

std::string CLinuxProfilePlace::Locate(const std::string& programPath,
                                          const std::string& installPrefix)
{
    const std::string beside = CProfilePlace::BesideProgram(programPath);
    const bool bBesideWritable = !beside.empty() && IsWritableFolder(FolderOf(beside));
    const bool bInstalled = IsInstalled(programPath, installPrefix);
    // The player's folder is made only when it is wanted.
    const std::string players = bBesideWritable && !bInstalled ? std::string() : PlayersFile();
    return CProfilePlace::Choose(beside, bInstalled, bBesideWritable, players);
}

std::string CLinuxProfilePlace::Locate(const std::string& programPath)
{
    return Locate(programPath, ORVO_INSTALL_PREFIX);
}

std::string CLinuxProfilePlace::Seed(const std::string& programPath,
                                        const std::string& installPrefix, const std::string& chosen)
{
    return CProfilePlace::Seed(CProfilePlace::BesideProgram(programPath),
                               IsInstalled(programPath, installPrefix), chosen);
}

std::string CLinuxProfilePlace::PlayersFile()
{
    const char* pConfig = std::getenv("XDG_CONFIG_HOME");
    const char* pHome = std::getenv("HOME");
    std::string folder;
    // An empty XDG_CONFIG_HOME counts as unset; with neither variable set there is no players
    // file.
    if (pConfig && *pConfig)
        folder = pConfig;
    else if (pHome && *pHome)
        folder = std::string(pHome) + "/.config";
    else
        return std::string();
    folder += "/orvo";
    if (!MakePath(folder))
        return std::string();
    return folder + "/orvo.ini";
}

std::string CLinuxProfilePlace::ProgramPath()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

std::unique_ptr<CProfile> CProfilePlace::OpenForThisProgram()
{
    const std::string program = CLinuxProfilePlace::ProgramPath();
    const std::string path = CLinuxProfilePlace::Locate(program);
    if (path.empty())
        return nullptr;
    // The seed is worked out against the path actually chosen, so that CIniProfile knows what to
    // read while that file is missing.
    return std::make_unique<CIniProfile>(
        path, CLinuxProfilePlace::Seed(program, ORVO_INSTALL_PREFIX, path));
}
