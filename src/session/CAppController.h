// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "CAppInput.h"
#include "CAppShell.h"
#include "CBoardReader.h"
#include "CGameSession.h"
#include "CHeroRecord.h"
#include "CTickClock.h"

class CDC;

// The application without its window system: the start in its fixed order,
// the commands, the sound and colour-mark switches and the window's size
// with their menu marks, the pacing that only a shown window needs, the
// main window's input (where a release lands, the blink, the keys) and the
// end of a game (fanfare, the name and its rule, the list's save and what
// to tell when it fails, the game-over box). Each program's CGameApp creates one over its CAppShell; the main
// window reports to it as its CAppInput. It holds the game being played
// (CGameSession) and is that game's output and the list's prompt.
class CAppController final : public CAppInput, public CGameOutput, public CHeroPrompt {
public:
    // Both must outlive the controller.
    CAppController(CAppShell& shell, CSoundPlayer& player);
    // Without sound: every effect is silent.
    explicit CAppController(CAppShell& shell);
    ~CAppController();
    CAppController(const CAppController&) = delete;
    CAppController& operator=(const CAppController&) = delete;

    CGame& Game() { return m_session.Game(); }
    const CGame& Game() const { return m_session.Game(); }
    CHeroList& Heroes() { return m_session.Heroes(); }
    CGameSession& Session() { return m_session; }
    const CGameSession& Session() const { return m_session; }
    const CBoardReader& Reader() const { return m_reader; }

    // A test's clock, which must outlive the controller.
    void SetClock(const CTickClock& clock) { m_pClock = &clock; }
    // Hears each of the engine's calls before the controller acts on it
    // (orvo-trace prints them); what it answers is not used. Null: none.
    void SetRecorder(CGameOutput* pRecorder) { m_pRecorder = pRecorder; }

    // The start: false when the program must end at once with ExitCode().
    // That is when another instance runs (it has been woken, or found not
    // answering, which the player is told) or no window could be made.
    // Otherwise the window is shown with the first game on it; a settings
    // file without a place leaves the game to play unsaved, which the first
    // save tells.
    bool InitInstance();
    // The start up to the first game: the instance check, the settings and
    // the hidden window, as InitInstance makes them, with the engine still
    // as constructed. For a front end whose script deals the first game
    // (orvo-trace); false as for InitInstance.
    bool Open();
    int ExitCode() const { return m_nExitCode; }
    static constexpr int kExitNoAnswer = 1;
    static constexpr int kExitNoWindow = 1;
    // The main window has gone: nothing may draw on it any more.
    void OnMainWindowClosed();

    // CAppInput
    void OnPaint(CDC& dc) override;
    void OnClick(int x, int y) override;
    void OnRightClick(int x, int y) override;
    void OnKey(CKey key) override;
    void OnCellAction(int row, int col) override;
    void OnBlinkTimer() override;
    bool OnCommand(unsigned nId) override;
    void OnHiding() override;
    void OnBack() override;
    // Entries not saved yet are tried once more; what could still not be
    // saved is told, as a box or, with bQuietly (the system ends the game
    // and nobody may be there to answer a box), on stderr.
    void OnClosing() override;
    void OnScreenChanged() override;
    void SaveBeforeEnd(bool bQuietly);

    void OnAppAbout();
    void OnHelpRules();
    void OnGameNew();
    void OnGameSound();
    void OnGameMarks();
    // ID_ZOOM_SYSTEM, ID_ZOOM_1 to ID_ZOOM_4, ID_ZOOM_IN, ID_ZOOM_OUT: the
    // window at that factor, kept in the settings file; a factor the
    // screen cannot hold does nothing.
    void OnZoom(unsigned nId);
    void OnGameHeroes();

    // The board's input in cells: a left click in the client area on the
    // square of row, col (1..9), or off the squares with row 0; a right
    // click anywhere in it.
    void OnClickCell(int row, int col);
    void OnRightClickClient();
    // The one place where a release at (x, y) in device pixels, nScale of
    // them to a client pixel, becomes a cell: false outside the client
    // area; row and col 0 in it but off the squares.
    static bool CellAt(int nScale, int x, int y, int& row, int& col);
    // The client area as the engine's calls have left it, over the
    // background: for a window that is drawn only when it is read.
    void PaintAsShown(CDC& dc) const;
    // Why a typed name cannot be kept; empty when it can.
    static std::string NameRefusal(CHeroRecord::NameFit fit);
    // The second line of the notice for a top-ten list that was not saved.
    static std::string SaveFailureReason(CProfileError why);

    // CGameOutput
    void DrawCell(int row, int col, std::uint8_t value) override;
    void Push(std::uint8_t colour) override;
    void SetBallsValue(int value) override;
    void SetScoreValue(int value) override;
    void Paint() override;
    void PlayEffect(std::uint16_t id) override;
    void Pause(std::uint32_t ms) override;
    std::uint32_t GetTickCount() override;
    void OnSeedRandom(std::uint32_t seed) override;
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    void ShowGameOver() override;
    bool TryEnter(int balls, int score) override;

    // CHeroPrompt: the name dialog until it gives a name that can be kept
    // (each refusal told) or is cancelled; name is GBK both ways.
    bool AskName(std::string& name) override;
    void ReportSaveFailure(CProfileError why) override;
    void ReportUnsavedLanded() override;

private:
    // A settings file too big to be one holds no top ten and keeps none:
    // the player is told once a run, the first time it matters.
    void TellOversizedOnce();
    // A save that failed is told once a run for each thing saved and each
    // reason: the first F4 on a read-only file says so, the next ones not.
    void TellSaveFailure(const char* pWhat, CProfileError why);
    // pWhat, the reason and where the file is, one to a line.
    std::string FailureNotice(const char* pWhat, CProfileError why) const;
    // A line that names the settings file, newline first; empty when the
    // file has no place.
    std::string WhereTheFileIs() const;
    // A stopped or hung game holds the place: the player is told, on the
    // screen and on stderr, instead of seeing nothing happen.
    void TellOtherDoesNotAnswer();
    // A switch nId now bOn: its check mark, what a screen reader hears
    // (pSaid) and, when it could not be written (why), pFailed once a run.
    void ShowSwitch(unsigned nId, bool bOn, CProfileError why, const char* pFailed,
                    const char* pSaid);
    // The window at the session's factor (the largest the screen holds
    // when it holds no more), its menu's marks and greyed factors.
    void ShowZoom();
    // What the last input did, to the screen reader's view of the window.
    void ReportOutcome();
    // What changed since the window was last told, to the window.
    void Publish();
    // The window's release point as a cell; false outside the client area.
    bool ClientCell(int x, int y, int& row, int& col) const;

    CAppShell& m_shell;
    CNoProfile m_noProfile;
    // The notices told so far: what could not be saved and why (a file too
    // big to be settings is told once for everything).
    std::set<std::pair<std::string, CProfileError>> m_toldFailures;
    CAppWindow* m_pWindow = nullptr;
    CTickClock m_clock;
    const CTickClock* m_pClock = &m_clock;
    CGameOutput* m_pRecorder = nullptr;
    int m_nExitCode = 0;
    // Set while the entries are saved at an end that no box may hold up.
    bool m_bEndingQuietly = false;
    // Last: the game's calls reach a controller whose members are all built.
    CGameSession m_session;
    CBoardReader m_reader{m_session};
};
