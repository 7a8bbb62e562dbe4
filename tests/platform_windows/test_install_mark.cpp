// SPDX-License-Identifier: MIT
#include "CInstallMark.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "CWinIniProfile.h"

namespace {

// A program folder that Wine, like an elevated player, may write: only the
// mark keeps the settings out of it.
class InstallMark : public ::testing::Test {
protected:
    // Each run gets its own folder in the temp directory, named with the process id; the ASSERT
    // stops the test if the folder cannot be made.
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"orvo-mark-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
        m_program = m_folder + L"\\orvo.exe";
    }
    // The mark may be left as a file or as a folder, so both removals are tried and their failures
    // ignored; the program file itself is never created, so once the mark is gone the folder is
    // empty and can be removed.
    void TearDown() override
    {
        DeleteFileW(Mark().c_str());
        RemoveDirectoryW(Mark().c_str());
        RemoveDirectoryW(m_folder.c_str());
    }

    std::wstring Mark() const { return m_folder + L"\\" + CInstallMark::kFileName; }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    static std::wstring PlayersFile()
    {
        wchar_t appData[MAX_PATH] = {};
        EXPECT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr,
                                               SHGFP_TYPE_CURRENT, appData)));
        return std::wstring(appData) + L"\\Orvo\\orvo.ini";
    }

    std::wstring m_folder;
    std::wstring m_program;
};

TEST_F(InstallMark, MarkedFolderKeepsSettingsInThePlayersFolder)
{
    // Precondition: the folder can be written, so only the mark can move the settings away from
    // the program.
    ASSERT_TRUE(CWinIniProfile::CanWriteIn(m_folder));
    EXPECT_FALSE(CInstallMark::IsBeside(m_program));
    EXPECT_EQ(CWinIniProfile::Locate(m_program), m_folder + L"\\orvo.ini");

    // The temporary stream is closed at the end of the statement, so the mark exists on disk
    // before IsBeside looks.
    std::ofstream(Mark().c_str()) << "installed\r\n";
    EXPECT_TRUE(CInstallMark::IsBeside(m_program));
    EXPECT_EQ(CWinIniProfile::Locate(m_program), PlayersFile());
}

// A folder of that name is no mark; nor is a mark in another folder.
TEST_F(InstallMark, OnlyAFileBesideTheProgramMarksIt)
{
    ASSERT_TRUE(CreateDirectoryW(Mark().c_str(), nullptr));
    EXPECT_FALSE(CInstallMark::IsBeside(m_program));
    EXPECT_EQ(CWinIniProfile::Locate(m_program), m_folder + L"\\orvo.ini");
    RemoveDirectoryW(Mark().c_str());

    std::ofstream(Mark().c_str()) << "installed\r\n";
    // A mark in m_folder does not count for a program in a subfolder, nor for a bare file name
    // with no folder.
    EXPECT_FALSE(CInstallMark::IsBeside(m_folder + L"\\sub\\orvo.exe"));
    EXPECT_FALSE(CInstallMark::IsBeside(L"orvo.exe"));
}

}  // namespace
