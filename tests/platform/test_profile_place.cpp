// SPDX-License-Identifier: MIT
// Where the settings file lives: one rule for both systems.

#include <gtest/gtest.h>

#include <string>

#include "CProfilePlace.h"

namespace {

using Where = CProfilePlace::Where;

// BesideProgram swaps only the last extension of the file name for ".ini", or appends ".ini" when
// there is none. A dot in a folder name or a leading dot does not count, so "/opt/My.Games/orvo"
// becomes "orvo.ini" and "orvo.tar.bin" becomes "orvo.tar.ini". An empty path stays empty.
TEST(ProfilePlaceTest, BesideTheProgramWithItsExtensionReplaced)
{
    const struct {
        const char* pProgram;
        const char* pIni;
    } narrow[] = {
        {"/opt/Play/orvo", "/opt/Play/orvo.ini"},
        {"/opt/Play/Orvo.EXE", "/opt/Play/Orvo.ini"},
        {"/opt/Play/orvo.AppImage", "/opt/Play/orvo.ini"},
        {"/opt/My.Games/orvo", "/opt/My.Games/orvo.ini"},
        {"/opt/Play/orvo.tar.bin", "/opt/Play/orvo.tar.ini"},
        {"/opt/Play/.orvo", "/opt/Play/.orvo.ini"},
        {"orvo", "orvo.ini"},
        {"", ""},
    };
    // Streams the program path into the failure message to tell which row failed.
    for (const auto& c : narrow)
        EXPECT_EQ(CProfilePlace::BesideProgram(std::string(c.pProgram)), c.pIni) << c.pProgram;

    // The wide overload accepts both backslash and forward slash as separators.
    const struct {
        const wchar_t* pProgram;
        const wchar_t* pIni;
    } wide[] = {
        {L"D:\\Play\\Game.EXE", L"D:\\Play\\Game.ini"},
        {L"C:\\x.y\\orvo.exe", L"C:\\x.y\\orvo.ini"},
        {L"C:\\x.y\\orvo", L"C:\\x.y\\orvo.ini"},
        {L"C:/Games/orvo.exe", L"C:/Games/orvo.ini"},
        {L"", L""},
    };
    for (const auto& c : wide)
        EXPECT_EQ(CProfilePlace::BesideProgram(std::wstring(c.pProgram)), c.pIni);
}

// Choose gives Nowhere without a program path. Otherwise it stays beside the program unless
// installed or that folder is not writable, and moves to the player's folder only when one exists.
TEST(ProfilePlaceTest, BesideTheProgramUnlessInstalledOrClosed)
{
    // The four flags follow Choose's argument order.
    const struct {
        const char* pWhat;
        bool bHaveBeside, bInstalled, bBesideWritable, bHavePlayersFolder;
        Where where;
    } cases[] = {
        {"a build tree", true, false, true, true, Where::BesideProgram},
        {"a build tree, no player's folder", true, false, true, false, Where::BesideProgram},
        {"installed", true, true, true, true, Where::PlayersFolder},
        {"a closed folder", true, false, false, true, Where::PlayersFolder},
        // Still a game to play; what cannot be saved is told then.
        {"installed, no player's folder", true, true, true, false, Where::BesideProgram},
        {"closed, no player's folder", true, false, false, false, Where::BesideProgram},
        {"no program path", false, false, true, true, Where::Nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pWhat);
        EXPECT_EQ(CProfilePlace::Choose(c.bHaveBeside, c.bInstalled, c.bBesideWritable,
                                        c.bHavePlayersFolder),
                  c.where);
    }
}

// Only a portable copy that keeps its settings elsewhere carries the file
// beside it over.
TEST(ProfilePlaceTest, APortableCopyKeptElsewhereCarriesTheFileBesideIt)
{
    const std::string beside = "/media/stick/orvo.ini";
    const std::string players = "/home/ann/.config/orvo/orvo.ini";
    // Seed returns the beside path only when the flag is false and the two paths differ. The same
    // path, or a true flag, yields an empty string.
    EXPECT_EQ(CProfilePlace::Seed(beside, false, players), beside);
    EXPECT_EQ(CProfilePlace::Seed(beside, false, beside), "");
    EXPECT_EQ(CProfilePlace::Seed(beside, true, players), "");
}

}  // namespace
