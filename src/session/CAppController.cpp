// SPDX-License-Identifier: MIT
#include "CAppController.h"

#include <algorithm>
#include <cstdio>

#include "AppIdentity.h"
#include "CClientWindow.h"
#include "CGame.h"
#include "CGbk.h"
#include "Texts.h"
#include "WithArgs.h"
#include "resource.h"

// The controller hands itself to the session twice, as the game's output and as the hero list's
// prompt, along with the player. The session is the last member built, so every other member
// exists before the game can call back.
CAppController::CAppController(CAppShell& shell, CSoundPlayer& player)
    : m_shell(shell), m_session(*this, *this, &player)
{
}

// The same as the constructor above, but the session gets no player.
CAppController::CAppController(CAppShell& shell) : m_shell(shell), m_session(*this, *this)
{
}

CAppController::~CAppController() = default;

// InitInstance runs Open and then the first game; a false return means ExitCode() is already set.
bool CAppController::InitInstance()
{
    if (!Open())
        return false;
    // The first three balls fall while the window is still hidden.
    Game().NewGame();
    // The first balls fall into the reader while the window is hidden. It is cleared here, so the
    // first Publish below is the single call that brings the window everything as new, before
    // Show.
    m_reader.Clear();
    Publish();
    m_pWindow->Show();
    return true;
}

bool CAppController::Open()
{
    // Woken ends the start with m_nExitCode still 0. NoAnswer sets kExitNoAnswer and tells the
    // player. Only None goes on to the settings and the window.
    switch (m_shell.WakeOtherInstance()) {
    case CAppShell::OtherInstance::None:
        break;
    case CAppShell::OtherInstance::Woken:
        return false;
    case CAppShell::OtherInstance::NoAnswer:
        TellOtherDoesNotAnswer();
        return false;
    }
    // With no place for a settings file, m_noProfile is loaded instead, so the session always has
    // a profile object to read.
    CProfile* pProfile = m_shell.OpenProfile();
    m_session.LoadSettings(pProfile ? *pProfile : m_noProfile);

    // The window is made after the settings are loaded, so the sound, marks and zoom set on it
    // just below are the stored ones.
    m_pWindow = m_shell.CreateMainWindow(*this);
    if (!m_pWindow) {
        // Without a window there is nothing to show a box on: the line is all.
        m_nExitCode = kExitNoWindow;
        std::fputs("orvo: the game's window could not be made\n", stderr);
        std::fflush(stderr);
        return false;
    }
    m_pWindow->SetItemChecked(ID_GAME_SOUND, Game().IsSoundOn());
    m_pWindow->SetItemChecked(ID_GAME_MARKS, m_session.IsMarksOn());
    ShowZoom();
    // A read-on-demand window gets no view attached, so nothing draws on it; PaintAsShown gives
    // its picture when it is read.
    m_session.View().Attach(m_pWindow->IsReadOnDemand() ? nullptr : &m_pWindow->ClientWindow());
    return true;
}

void CAppController::TellOtherDoesNotAnswer()
{
    m_nExitCode = kExitNoAnswer;
    // First the line, so that a script or a terminal has it while the box waits.
    std::fputs("orvo: another game is running here but does not answer; "
               "close it and try again\n",
               stderr);
    std::fflush(stderr);
    m_shell.ShowNotice(CAppShell::NoticeKind::Warning, ORVO_APP_TITLE, TXT_OTHER_NO_ANSWER);
}

// The view is detached and m_pWindow cleared. Publish, OnZoom, OnScreenChanged, the blink timer
// calls and ClientCell each check m_pWindow, so none reaches the closed window.
void CAppController::OnMainWindowClosed()
{
    m_session.View().Attach(nullptr);
    m_pWindow = nullptr;
}

void CAppController::OnPaint(CDC& dc)
{
    m_session.View().Paint(dc, Game());
}

void CAppController::PaintAsShown(CDC& dc) const
{
    m_session.View().PaintAsShown(dc);
}

// Take nScale 2 and a release at (340, 420): both lie inside the scaled client area, and the cell
// is looked up at client (170, 210). An nScale below 1 is refused, which keeps the division safe.
bool CAppController::CellAt(int nScale, int x, int y, int& row, int& col)
{
    // A press made in the client area and released elsewhere belongs to
    // whatever lies under the pointer, not to the board.
    if (nScale < 1 || x < 0 || y < 0 || x >= CClientWindow::kWidth * nScale ||
        y >= CClientWindow::kHeight * nScale)
        return false;
    // Zeroed first, so a point in the client area but off the squares comes back as row 0, col 0,
    // as the header states.
    row = 0;
    col = 0;
    CBoardGeometry::CellAt(x / nScale, y / nScale, row, col);
    return true;
}

bool CAppController::ClientCell(int x, int y, int& row, int& col) const
{
    // With no window, device pixels count as client pixels (scale 1).
    return CellAt(m_pWindow ? m_pWindow->Scale() : 1, x, y, row, col);
}

void CAppController::OnClick(int x, int y)
{
    int row = 0;
    int col = 0;
    if (ClientCell(x, y, row, col))
        OnClickCell(row, col);
}

void CAppController::OnRightClick(int x, int y)
{
    int row = 0;
    int col = 0;
    // Here row and col only prove the release fell inside the client area; a right click does not
    // depend on the cell.
    if (ClientCell(x, y, row, col))
        OnRightClickClient();
}

// The reader brackets the game's action: Begin before, End in ReportOutcome after. Every change
// the click causes is then counted as this input's outcome.
void CAppController::OnClickCell(int row, int col)
{
    m_session.OnMouse();
    m_reader.Begin(row, col);
    Game().OnClick(row, col);
    ReportOutcome();
}

void CAppController::OnRightClickClient()
{
    m_session.OnMouse();
    m_reader.Begin();
    Game().OnRightClick();
    ReportOutcome();
}

void CAppController::OnKey(CKey key)
{
    // Space and Enter act on the focus cell once the focus shows.
    const bool bActs = key == CKey::Space || key == CKey::Enter;
    // The focus is read before the session handles the key. Acting keys name that cell to the
    // reader, and any other key gives 0, 0.
    const int row = m_reader.FocusRow();
    const int col = m_reader.FocusCol();
    m_reader.Begin(bActs ? row : 0, bActs ? col : 0);
    m_session.OnKey(key);
    const bool bMoves = !bActs && key != CKey::Backspace && key != CKey::Delete;
    // A key that moves the focus but finds it already where it would go
    // says so: no focus moves, nothing else would be heard.
    if (bMoves && row != 0 && m_reader.FocusRow() == row && m_reader.FocusCol() == col)
        m_reader.Say(TXT_READ_SAID_EDGE);
    ReportOutcome();
}

void CAppController::OnCellAction(int row, int col)
{
    // Cells outside 1..kCells are ignored. A valid one gets the focus and then goes through OnKey
    // exactly like a pressed Space.
    if (row < 1 || row > CBoardGeometry::kCells || col < 1 || col > CBoardGeometry::kCells)
        return;
    m_session.ShowFocusAt(row, col);
    OnKey(CKey::Space);
}

void CAppController::ReportOutcome()
{
    m_reader.End();
    Publish();
}

void CAppController::Publish()
{
    // With no window or a read-on-demand one, the change is not taken here.
    if (!m_pWindow || m_pWindow->IsReadOnDemand())
        return;
    // TakeChange hands over what is new since the last call, so each change reaches the window
    // once.
    const CBoardReader::CChange change = m_reader.TakeChange();
    m_pWindow->OnReadingChanged(m_reader, change);
}

void CAppController::OnHiding()
{
    m_reader.Say(TXT_READ_SAID_HIDDEN);
    Publish();
}

void CAppController::OnBack()
{
    m_reader.Say(TXT_READ_SAID_BACK);
    Publish();
}

void CAppController::OnClosing()
{
    SaveBeforeEnd(false);
}

void CAppController::OnScreenChanged()
{
    if (m_pWindow)
        ShowZoom();
}

void CAppController::SaveBeforeEnd(bool bQuietly)
{
    // Nothing unsaved means no save and no notice.
    if (!Heroes().HasUnsaved())
        return;
    // Set only for the length of SaveUnsaved, so that ReportUnsavedLanded, if the list calls it
    // during this save, writes to stderr instead of opening a box. It is always reset afterwards.
    m_bEndingQuietly = bQuietly;
    const CProfileError why = Heroes().SaveUnsaved();
    if (why != CProfileError::None) {
        const std::string text = FailureNotice(TXT_UNSAVED_LOST, why);
        if (bQuietly)
            std::fprintf(stderr, "%s: %s\n", ORVO_APP_TITLE, text.c_str());
        else
            m_shell.ShowNotice(CAppShell::NoticeKind::Warning, ORVO_APP_TITLE, text);
    }
    m_bEndingQuietly = false;
}

void CAppController::ReportUnsavedLanded()
{
    if (m_bEndingQuietly)
        std::fprintf(stderr, "%s: %s\n", ORVO_APP_TITLE, TXT_UNSAVED_LANDED);
    else
        m_shell.ShowNotice(CAppShell::NoticeKind::Information, TXT_NOTICE_CAPTION, TXT_UNSAVED_LANDED);
}

void CAppController::OnBlinkTimer()
{
    Game().OnBlinkTimer();
}

// Every zoom identifier goes to OnZoom. False leaves the command to the window.
bool CAppController::OnCommand(unsigned nId)
{
    switch (nId) {
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_HELP_RULES:
        OnHelpRules();
        return true;
    case ID_GAME_NEW:
        OnGameNew();
        return true;
    case ID_GAME_SOUND:
        OnGameSound();
        return true;
    case ID_GAME_MARKS:
        OnGameMarks();
        return true;
    case ID_ZOOM_SYSTEM:
    case ID_ZOOM_1:
    case ID_ZOOM_2:
    case ID_ZOOM_3:
    case ID_ZOOM_4:
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
        OnZoom(nId);
        return true;
    case ID_GAME_HEROES:
        OnGameHeroes();
        return true;
    default:
        return false;
    }
}

void CAppController::OnAppAbout()
{
    m_shell.ShowAbout();
}

void CAppController::OnHelpRules()
{
    m_shell.ShowRules(TXT_RULES);
}

void CAppController::OnGameNew()
{
    // BeginNewGame takes the place of Begin, so the fresh board and its first falls are reported
    // as one new game.
    m_reader.BeginNewGame();
    Game().NewGame();
    ReportOutcome();
}

void CAppController::OnGameSound()
{
    // The check mark and the spoken text follow the game's sound state after the switch, even when
    // writing it failed.
    const CProfileError why = m_session.SwitchSound();
    ShowSwitch(ID_GAME_SOUND, Game().IsSoundOn(), why, TXT_SOUND_SAVE_FAILED,
               Game().IsSoundOn() ? TXT_READ_SAID_SOUND_ON : TXT_READ_SAID_SOUND_OFF);
}

void CAppController::OnGameMarks()
{
    const CProfileError why = m_session.SwitchMarks();
    const bool bOn = m_session.IsMarksOn();
    ShowSwitch(ID_GAME_MARKS, bOn, why, TXT_MARKS_SAVE_FAILED,
               bOn ? TXT_READ_SAID_MARKS_ON : TXT_READ_SAID_MARKS_OFF);
}

void CAppController::OnZoom(unsigned nId)
{
    if (!m_pWindow)
        return;
    const int nMax = m_pWindow->MaxScale();
    int nZoom = 0;
    // Take Scale 3 and MaxScale 3: Zoom In gives min(4, 3) = 3, and at Scale 1 Zoom Out stays at
    // 1. ID_ZOOM_3 gives 3, which is refused when MaxScale is 2. ID_ZOOM_SYSTEM leaves 0, which
    // always passes because MaxScale is at least 1.
    if (nId == ID_ZOOM_IN)
        nZoom = std::min(m_pWindow->Scale() + 1, nMax);
    else if (nId == ID_ZOOM_OUT)
        nZoom = std::max(m_pWindow->Scale() - 1, 1);
    else if (nId != ID_ZOOM_SYSTEM)
        nZoom = static_cast<int>(nId - ID_ZOOM_1) + 1;
    if (nZoom > nMax)
        return;
    // A failed save is told once per reason, and ShowZoom runs either way.
    const CProfileError why = m_session.SaveZoom(nZoom);
    if (why != CProfileError::None)
        TellSaveFailure(TXT_ZOOM_SAVE_FAILED, why);
    ShowZoom();
}

void CAppController::ShowZoom()
{
    // Callers reach this only with a window present: Open after its check, OnZoom and
    // OnScreenChanged.
    const int nMax = m_pWindow->MaxScale();
    const int nZoom = m_session.Zoom();
    // Zoom 0 passes 0, the system's factor. Take zoom 4 with MaxScale 2: scale 2, item 2 checked,
    // items 3 and 4 greyed.
    m_pWindow->SetScale(std::min(nZoom, nMax));
    m_pWindow->SetItemChecked(ID_ZOOM_SYSTEM, nZoom == 0);
    for (int n = 1; n <= CGameSession::kMaxZoom; ++n) {
        // This assumes ID_ZOOM_1 through ID_ZOOM_4 are consecutive, as OnZoom does too.
        const unsigned nItem = ID_ZOOM_1 + static_cast<unsigned>(n - 1);
        m_pWindow->SetItemChecked(nItem, n == std::min(nZoom, nMax));
        m_pWindow->SetItemEnabled(nItem, n <= nMax);
    }
}

void CAppController::ShowSwitch(unsigned nId, bool bOn, CProfileError why, const char* pFailed,
                                const char* pSaid)
{
    if (why != CProfileError::None)
        TellSaveFailure(pFailed, why);
    if (m_pWindow)
        m_pWindow->SetItemChecked(nId, bOn);
    m_reader.Say(pSaid);
    Publish();
}

void CAppController::OnGameHeroes()
{
    // The board shows what the file holds now, other games' entries too,
    // and those not saved yet are tried once more.
    const CProfile* pProfile = m_session.Profile();
    // With no profile there is no file to blame, so a failed load is not told.
    if (!Heroes().Load() && pProfile) {
        // An empty or old board is not shown as if it were the list; a file
        // too big to be settings has its own notice, once a run.
        if (pProfile->IsOversized())
            TellOversizedOnce();
        else
            m_shell.ShowNotice(CAppShell::NoticeKind::Warning, ORVO_APP_TITLE,
                               FailureNotice(TXT_HEROES_UNREADABLE, pProfile->GetReadError()));
    }
    // The board is shown whether or not the load or this save succeeded.
    static_cast<void>(Heroes().SaveUnsaved());
    m_shell.ShowHeroBoard(Heroes());
}

void CAppController::TellOversizedOnce()
{
    // The key (TXT_SETTINGS_TOO_BIG, Damaged) is the one TellSaveFailure routes every Damaged
    // failure to. emplace returning false means it was already told this run.
    if (!m_toldFailures.emplace(TXT_SETTINGS_TOO_BIG, CProfileError::Damaged).second)
        return;
    m_shell.ShowNotice(CAppShell::NoticeKind::Warning, ORVO_APP_TITLE,
                       TXT_SETTINGS_TOO_BIG + WhereTheFileIs());
}

std::string CAppController::WhereTheFileIs() const
{
    const CProfile* pProfile = m_session.Profile();
    const std::string path = pProfile ? pProfile->Path() : std::string();
    // Without a profile or a path, notices simply lose their last line.
    if (path.empty())
        return std::string();
    return "\n" + WithArgs(TXT_SETTINGS_FILE_AT, {path});
}

std::string CAppController::FailureNotice(const char* pWhat, CProfileError why) const
{
    // For example, the list's failure text, then the read-only reason, then the settings file
    // line, separated by newlines.
    return std::string(pWhat) + "\n" + SaveFailureReason(why) + WhereTheFileIs();
}

std::string CAppController::NameRefusal(CHeroRecord::NameFit fit)
{
    switch (fit) {
    case CHeroRecord::NameFit::TooLong:
        // The limit is put into the text, so the player learns the byte count allowed.
        return WithArgs(TXT_NAME_TOO_LONG, {std::to_string(CHeroRecord::kNameBytes)});
    case CHeroRecord::NameFit::Unstorable:
        return TXT_NAME_UNSTORABLE;
    case CHeroRecord::NameFit::Fits:
        break;
    }
    return std::string();
}

std::string CAppController::SaveFailureReason(CProfileError why)
{
    switch (why) {
    case CProfileError::NoPermission:
        return TXT_SAVE_NO_PERMISSION;
    case CProfileError::ReadOnly:
        return TXT_SAVE_READ_ONLY;
    case CProfileError::DiskFull:
        return TXT_SAVE_DISK_FULL;
    case CProfileError::NotAFile:
        return TXT_SAVE_NOT_A_FILE;
    case CProfileError::Damaged:
        return TXT_SETTINGS_TOO_BIG;
    case CProfileError::Unstorable:
        return TXT_NAME_UNSTORABLE;
    case CProfileError::TooBig:
        return TXT_SAVE_TOO_BIG;
    case CProfileError::Busy:
        return TXT_SAVE_BUSY;
    case CProfileError::Unreadable:
        return TXT_SAVE_UNREADABLE;
    case CProfileError::NoPlace:
        return TXT_SAVE_NO_PLACE;
    case CProfileError::LockUnusable:
        return TXT_SAVE_LOCK_UNUSABLE;
    case CProfileError::Utf16:
        return TXT_SAVE_UTF16;
    // None and Other both fall through to the general reason.
    case CProfileError::None:
    case CProfileError::Other:
        break;
    }
    return TXT_SAVE_OTHER;
}

void CAppController::DrawCell(int row, int col, std::uint8_t value)
{
    // This and the calls below follow one pattern: the recorder hears the engine's call first,
    // then the controller acts.
    if (m_pRecorder)
        m_pRecorder->DrawCell(row, col, value);
    m_session.View().DrawCell(row, col, value);
}

void CAppController::Push(std::uint8_t colour)
{
    if (m_pRecorder)
        m_pRecorder->Push(colour);
    m_session.View().Push(colour);
}

void CAppController::SetBallsValue(int value)
{
    if (m_pRecorder)
        m_pRecorder->SetBallsValue(value);
    m_session.View().SetBallsValue(value);
}

void CAppController::SetScoreValue(int value)
{
    if (m_pRecorder)
        m_pRecorder->SetScoreValue(value);
    m_session.View().SetScoreValue(value);
}

void CAppController::Paint()
{
    if (m_pRecorder)
        m_pRecorder->Paint();
    m_session.View().PaintNow(Game());
}

void CAppController::PlayEffect(std::uint16_t id)
{
    if (m_pRecorder)
        m_pRecorder->PlayEffect(id);
    // Every paced step of a move or a fall plays its sound first (the
    // sound or, with it off, a pause then paces it): a later start asking
    // meanwhile is answered here, once a step.
    m_shell.AnswerOtherStarts();
    m_session.PlayEffect(id);
}

bool CAppController::TryEnter(int balls, int score)
{
    // The recorder's answer is ignored; only the session decides whether the score enters the
    // list.
    if (m_pRecorder)
        m_pRecorder->TryEnter(balls, score);
    // The game is over: told now, before the fanfare and the boxes, and
    // not again once the input that ended it returns.
    ReportOutcome();
    return m_session.TryEnter(balls, score);
}

void CAppController::Pause(std::uint32_t ms)
{
    // A pause paces a step the player watches. While the window is not
    // shown (the first balls of a start fall before it is) there is
    // nothing to watch, and waiting would only delay the window.
    if (m_pRecorder)
        m_pRecorder->Pause(ms);
    // m_pClock is m_clock unless a test has set its own clock.
    if (m_pWindow && m_pWindow->IsShown())
        m_pClock->Pause(ms);
}

std::uint32_t CAppController::GetTickCount()
{
    return m_pClock->GetTickCount();
}

void CAppController::OnSeedRandom(std::uint32_t seed)
{
    // Only the recorder hears the seed; the controller itself does nothing with it.
    if (m_pRecorder)
        m_pRecorder->OnSeedRandom(seed);
}

void CAppController::StartBlinkTimer()
{
    if (m_pRecorder)
        m_pRecorder->StartBlinkTimer();
    // Without a window the blink is not timed, though the recorder still hears the call.
    if (m_pWindow)
        m_pWindow->StartBlinkTimer(BLINK_INTERVAL_MS);
}

void CAppController::StopBlinkTimer()
{
    if (m_pRecorder)
        m_pRecorder->StopBlinkTimer();
    if (m_pWindow)
        m_pWindow->StopBlinkTimer();
}

void CAppController::ShowGameOver()
{
    if (m_pRecorder)
        m_pRecorder->ShowGameOver();
    m_shell.ShowNotice(CAppShell::NoticeKind::Information, TXT_NOTICE_CAPTION, TXT_GAME_OVER);
}

bool CAppController::AskName(std::string& name)
{
    // A scripted answer skips the name rule and the GBK conversion completely.
    switch (m_shell.AnswerNameFromScript(name)) {
    case CAppShell::ScriptedAnswer::Ok:
        return true;
    case CAppShell::ScriptedAnswer::Cancel:
        return false;
    case CAppShell::ScriptedAnswer::NoScript:
        break;
    }
    // The dialog shows and returns UTF-8; the list keeps GBK.
    std::string typed = CGbk::GbkToUtf8(name);
    // typed persists across rounds, so each new dialog is preset with the last attempt. name is
    // written only when the attempt fits, so a cancel leaves the caller's name untouched.
    for (;;) {
        if (!m_shell.AskName(typed))
            return false;
        std::string gbk;
        // FitName both judges the UTF-8 text and fills gbk, the form the list keeps.
        const CHeroRecord::NameFit fit = CHeroRecord::FitName(typed, &gbk);
        if (fit == CHeroRecord::NameFit::Fits) {
            name = gbk;
            return true;
        }
        // Asked again with what was typed, to be mended rather than retyped.
        m_shell.ShowNotice(CAppShell::NoticeKind::Warning, ORVO_APP_TITLE, NameRefusal(fit));
    }
}

void CAppController::ReportSaveFailure(CProfileError why)
{
    TellSaveFailure(TXT_SAVE_FAILED, why);
}

void CAppController::TellSaveFailure(const char* pWhat, CProfileError why)
{
    // Every Damaged failure becomes the single once-a-run notice about the oversized file,
    // whatever was being saved.
    if (why == CProfileError::Damaged) {
        TellOversizedOnce();
        return;
    }
    // The key is the text and the reason together: a read-only zoom save and a read-only sound
    // save are told separately, but a second read-only zoom save is not told.
    if (!m_toldFailures.emplace(pWhat, why).second)
        return;
    m_shell.ShowNotice(CAppShell::NoticeKind::Warning, ORVO_APP_TITLE, FailureNotice(pWhat, why));
}
