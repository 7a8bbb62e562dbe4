// SPDX-License-Identifier: MIT
#include "CWinIniProfile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CHeroList.h"

namespace {

// Each test works in its own folder, named with the process id, that holds orvo.ini and, once any
// save has run, the writers' lock file.
class WinIniProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"orvo-profile-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_folder.c_str(), nullptr);
        m_path = m_folder + L"\\orvo.ini";
    }
    void TearDown() override
    {
        DeleteFileW(m_path.c_str());
        // The lock file stays after a save, and RemoveDirectoryW removes only empty folders, so it
        // is deleted first.
        DeleteFileW((m_folder + L"\\.orvo.ini.lock").c_str());
        RemoveDirectoryW(m_folder.c_str());
    }

    std::string FileText() const
    {
        // Binary mode keeps each \r\n as two bytes; text mode on Windows would turn them into \n
        // before the comparison.
        std::ifstream in(m_path.c_str(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetFileText(const std::string& text) const
    {
        std::ofstream out(m_path.c_str(), std::ios::binary);
        out << text;
    }
    // Nothing but the settings file may be left in the folder, besides the
    // writers' lock file, which stays once made.
    int FilesInFolder() const
    {
        WIN32_FIND_DATAW data;
        // The "*" pattern also lists "." and "..", which the directory test skips; a missing
        // folder gives INVALID_HANDLE_VALUE and a count of 0.
        HANDLE hFind = FindFirstFileW((m_folder + L"\\*").c_str(), &data);
        int n = 0;
        if (hFind == INVALID_HANDLE_VALUE)
            return 0;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                std::wstring(data.cFileName) != L".orvo.ini.lock")
                ++n;
        } while (FindNextFileW(hFind, &data));
        FindClose(hFind);
        return n;
    }

    std::wstring m_folder;
    std::wstring m_path;
};

TEST_F(WinIniProfile, MissingFileReadsAsDefaults)
{
    CWinIniProfile profile(m_path);
    EXPECT_EQ(profile.GetInt("CONFIG", "PlaySound", 0), 0);
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero0", ""), "");
}

TEST_F(WinIniProfile, SoundSwitchIsWrittenAsTheOldFunctionsWroteIt)
{
    CWinIniProfile profile(m_path);
    ASSERT_EQ(profile.WriteInt("CONFIG", "PlaySound", 1), CProfileError::None);
    EXPECT_EQ(FileText(), "[CONFIG]\r\nPlaySound=1\r\n");
    // Lower-case lookups find the upper-case names written above, so section and key names match
    // regardless of case.
    EXPECT_EQ(profile.GetInt("config", "playsound", 0), 1);
    ASSERT_EQ(profile.WriteInt("CONFIG", "PlaySound", 0), CProfileError::None);
    EXPECT_EQ(profile.GetInt("CONFIG", "PlaySound", 1), 0);
    // One file means the write left no temporary or backup file next to the settings.
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(WinIniProfile, WriteKeepsOtherSectionsAndRemovesKeys)
{
    SetFileText("; mine\r\n[CONFIG]\r\nPlaySound=1\r\n[TOPTEN]\r\nHero0=abc\r\nHero1=def\r\n");
    CWinIniProfile profile(m_path);
    // One batch of edits, where std::nullopt removes the key instead of setting it.
    ASSERT_EQ(profile.Write({{"TOPTEN", "Hero0", std::string("xyz")},
                               {"TOPTEN", "Hero1", std::nullopt}}), CProfileError::None);
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero0", ""), "xyz");
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero1", "gone"), "gone");
    EXPECT_EQ(profile.GetInt("CONFIG", "PlaySound", 0), 1);
    // The comment line before the first section survives the rewrite.
    EXPECT_NE(FileText().find("; mine"), std::string::npos);
}

TEST_F(WinIniProfile, RefusedBatchLeavesFileUntouched)
{
    const std::string before = "[CONFIG]\r\nPlaySound=1\r\n";
    SetFileText(before);
    CWinIniProfile profile(m_path);
    // Each batch must be refused whole: the first mixes a valid edit with a value containing a
    // newline, so the valid edit must not be applied either; the second has ']' in a section name
    // and the third has '=' in a key.
    const std::vector<CProfileEdit> refused[] = {
        {{"CONFIG", "PlaySound", std::string("0")}, {"TOPTEN", "Hero0", std::string("a\nb")}},
        {{"CON]FIG", "PlaySound", std::string("0")}},
        {{"CONFIG", "Play=Sound", std::string("0")}},
    };
    for (const auto& edits : refused) {
        EXPECT_EQ(profile.Write(edits), CProfileError::Unstorable);
        EXPECT_EQ(FileText(), before);
    }
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(WinIniProfile, UnwritableFolderFailsWithoutLeftovers)
{
    // The parent folder does not exist, so the save fails with NoPermission and creates nothing in
    // m_folder.
    CWinIniProfile profile(m_folder + L"\\no such folder\\orvo.ini");
    EXPECT_EQ(profile.WriteInt("CONFIG", "PlaySound", 1), CProfileError::NoPermission);
    EXPECT_EQ(FilesInFolder(), 0);
}

TEST_F(WinIniProfile, ReadOnlyFileIsNeitherReplacedNorChanged)
{
    const std::string before = "[CONFIG]\r\nPlaySound=1\r\n";
    SetFileText(before);
    // The read-only attribute is cleared again before the checks, since DeleteFileW in TearDown
    // fails on read-only files.
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_READONLY);
    CWinIniProfile profile(m_path);
    EXPECT_EQ(profile.WriteInt("CONFIG", "PlaySound", 0), CProfileError::ReadOnly);
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(FilesInFolder(), 1);
}

// As on Linux: a portable copy reads the file beside it until its own file
// exists, and the first save carries it over whole.
TEST_F(WinIniProfile, ASeedIsReadUntilTheFileExistsAndCarriedOverByTheFirstSave)
{
    const std::wstring seed = m_folder + L"\\beside.ini";
    const std::string seeded = "; mine\r\n[TOPTEN]\r\nHero0=CODE\r\n[CONFIG]\r\nPlaySound=0\r\n";
    std::ofstream(seed.c_str(), std::ios::binary) << seeded;
    // The second argument is a seed file that is read while m_path does not exist.
    CWinIniProfile profile(m_path, seed);
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero0", ""), "CODE");
    ASSERT_EQ(profile.WriteInt("CONFIG", "PlaySound", 1), CProfileError::None);
    EXPECT_EQ(FileText(), "; mine\r\n[TOPTEN]\r\nHero0=CODE\r\n[CONFIG]\r\nPlaySound=1\r\n");
    // After the first save the profile reads its own file, so later changes to the seed are not
    // seen.
    std::ofstream(seed.c_str(), std::ios::binary | std::ios::trunc) << "[TOPTEN]\r\nHero0=OTHER\r\n";
    EXPECT_EQ(profile.GetString("TOPTEN", "Hero0", ""), "CODE");
    DeleteFileW(seed.c_str());
}

// What stands at the lock file's name and cannot be opened is replaced by a
// new lock file, so that it never blocks every save.
TEST_F(WinIniProfile, ALockFileThatCannotBeUsedIsReplaced)
{
    const std::wstring lock = m_folder + L"\\.orvo.ini.lock";
    const struct {
        const char* pWhat;
        void (*plant)(const std::wstring&);
    } cases[] = {
        {"a folder", [](const std::wstring& at) { CreateDirectoryW(at.c_str(), nullptr); }},
        {"a read-only file",
         [](const std::wstring& at) {
             std::ofstream(at.c_str(), std::ios::binary) << "x";
             SetFileAttributesW(at.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pWhat);
        // Clears whatever the previous case planted: the attribute first, so DeleteFileW can
        // remove a read-only file, then RemoveDirectoryW for a folder.
        SetFileAttributesW(lock.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(lock.c_str());
        RemoveDirectoryW(lock.c_str());
        SetFileText("[CONFIG]\r\nPlaySound=0\r\n");
        c.plant(lock);
        CWinIniProfile profile(m_path);
        EXPECT_EQ(profile.WriteInt("CONFIG", "PlaySound", 1), CProfileError::None);
        EXPECT_EQ(FileText(), "[CONFIG]\r\nPlaySound=1\r\n");
        const DWORD attributes = GetFileAttributesW(lock.c_str());
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        // A read-only file that the system lets the game open all the same
        // (Wine run by root) is a lock file as good as any and may stay.
        EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);
        // Nothing set aside is left behind.
        EXPECT_EQ(FilesInFolder(), 1);
        WIN32_FIND_DATAW data;
        // No file matching the lock name plus ".old-*" may remain once the save is done.
        EXPECT_EQ(FindFirstFileW((lock + L".old-*").c_str(), &data), INVALID_HANDLE_VALUE);
    }
}

// The same rule as on Linux: beyond 1 MiB the file is damaged, not
// settings; it reads as empty and no write replaces it.
TEST_F(WinIniProfile, OversizedFileReadsAsEmptyAndIsKept)
{
    const std::string head = "[CONFIG]\r\nPlaySound=1\r\n[TOPTEN]\r\nHero0=ABC\r\n";
    // The boundary: exactly MAX_FILE_BYTES still counts as settings, one byte more counts as
    // damage.
    for (const std::size_t nSize : {CProfile::MAX_FILE_BYTES, CProfile::MAX_FILE_BYTES + 1}) {
        SCOPED_TRACE(nSize);
        // The filler makes the text exactly nSize bytes long: head is 44 bytes, so nSize - 46
        // semicolons plus the closing "\r\n" bring it to nSize.
        const std::string text = head + std::string(nSize - head.size() - 2, ';') + "\r\n";
        SetFileText(text);
        CWinIniProfile profile(m_path);
        const bool bWithin = nSize <= CProfile::MAX_FILE_BYTES;

        EXPECT_EQ(profile.IsOversized(), !bWithin);
        EXPECT_EQ(profile.GetInt("CONFIG", "PlaySound", 0), bWithin ? 1 : 0);
        EXPECT_EQ(profile.GetString("TOPTEN", "Hero0", ""), bWithin ? "ABC" : "");
        // An oversized file refuses the write with Damaged and keeps every byte, as the checks
        // below confirm.
        EXPECT_EQ(profile.WriteInt("CONFIG", "PlaySound", 0),
                  bWithin ? CProfileError::None : CProfileError::Damaged);
        if (!bWithin) {
            EXPECT_EQ(FileText(), text);
            EXPECT_EQ(FilesInFolder(), 1);
        }
    }
}

TEST_F(WinIniProfile, TopTenListSurvivesTheRoundTripAndShrinks)
{
    CWinIniProfile profile(m_path);
    std::vector<CProfileEdit> edits;
    for (int i = 0; i < 3; ++i) {
        CHeroRecord record;
        // The name's bytes are compared unchanged after the round trip, with no code page
        // conversion in between.
        record.SetName("\xD3\xA2\xD0\xDB" + std::to_string(i));  // GBK, whatever the code page
        record.SetBalls(10 * (i + 1));
        record.SetScore(100 * (i + 1));
        record.Encode();
        edits.push_back({"TOPTEN", CHeroList::KeyOf(i), record.GetCode()});
    }
    ASSERT_EQ(profile.Write(edits), CProfileError::None);

    CHeroList loaded;
    loaded.SetProfile(&profile);
    loaded.Load();
    ASSERT_EQ(loaded.GetCount(), 3);
    // Front of the loaded list is the last record written, the one with the largest balls and
    // score.
    EXPECT_EQ(loaded.Records().front()->GetName(), "\xD3\xA2\xD0\xDB" "2");
    EXPECT_EQ(loaded.Records().front()->GetBalls(), 30);

    // Removed keys leave no older entry behind.
    for (CProfileEdit& edit : edits)
        edit.value = std::nullopt;
    // Every value is now std::nullopt, so the batch removes all three keys and no "Hero" text may
    // remain.
    ASSERT_EQ(profile.Write(edits), CProfileError::None);
    EXPECT_EQ(FileText().find("Hero"), std::string::npos);
}

TEST(WinProfilePlace, FallsBackToApplicationDataWhereTheFolderIsClosed)
{
    const std::wstring path = CWinIniProfile::Locate(L"Z:\\no\\such\\folder\\orvo.exe");
    const std::wstring tail = L"\\Orvo\\orvo.ini";
    // Guards the substr below against a path shorter than the expected tail.
    ASSERT_GT(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The temp folder can be written, so the settings file stays next to the program.
    EXPECT_EQ(CWinIniProfile::Locate(std::wstring(temp) + L"orvo.exe"),
              std::wstring(temp) + L"orvo.ini");
}

}  // namespace
