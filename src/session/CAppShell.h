// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "CAppInput.h"
#include "CBoardReader.h"
#include "CInstanceGuard.h"

class CClientWindow;
class CHeroList;
class CProfile;

// The main window as the application sees it: the client area the game
// draws on, its blink timer and the menu's check marks. Each program's main
// frame is one, and reports what the player does to the CAppInput it was
// made with.
class CAppWindow {
public:
    virtual CClientWindow& ClientWindow() = 0;
    // Device pixels per client pixel, a whole number: 2 on a screen that
    // shows each of the board's pixels as a 2 x 2 block.
    virtual int Scale() const = 0;
    // The factor the system gives (the screen's density), and the largest
    // factor whose window the screen holds, at least 1.
    virtual int SystemScale() const = 0;
    virtual int MaxScale() const = 0;
    // From now on nScale device pixels per client pixel, or the system's
    // factor with 0; the window takes its new size and is repainted.
    virtual void SetScale(int nScale) = 0;
    // Greys a menu item out, or offers it again.
    virtual void SetItemEnabled(unsigned nId, bool bEnabled) = 0;
    virtual void Show() = 0;
    // False before the window is shown and while it is hidden (Esc).
    virtual bool IsShown() const = 0;
    // Ticks OnBlinkTimer every nIntervalMs until stopped; starting it
    // again starts the interval anew.
    virtual void StartBlinkTimer(unsigned nIntervalMs) = 0;
    virtual void StopBlinkTimer() = 0;
    // The check mark of the menu's switch nId (ID_GAME_SOUND, ID_GAME_MARKS).
    virtual void SetItemChecked(unsigned nId, bool bOn) = 0;
    // True for a window that is looked at only now and then (orvo-trace's):
    // the game then neither draws on it nor tells it what changed; it asks
    // CAppController::PaintAsShown for the picture, and the reader for the
    // last outcome, when it is read.
    virtual bool IsReadOnDemand() const { return false; }
    // What a screen reader may read of the client area has changed (a
    // cell, a counter, the preview, the focus, the last input's outcome):
    // reader says what it is now, and stays valid while the window lives;
    // change says what is new, for the window to tell its clients. Called
    // once before the window is first shown, with everything new.
    virtual void OnReadingChanged(const CBoardReader& reader, const CBoardReader::CChange& change)
    {
        static_cast<void>(reader);
        static_cast<void>(change);
    }

protected:
    ~CAppWindow() = default;
};

// What the application needs from the window system it runs on: the one
// main window, the modal boxes and dialogs. The Qt program, the Windows
// program, orvo-trace and the tests each give one; everything else, the order of the
// start and what a command or the end of a game does, is CAppController's.
// Texts go both ways in UTF-8.
//
//     class CMyShell : private CAppShell {
//         CAppController m_controller{*this, m_player};  // runs every flow
//         CAppWindow* CreateMainWindow(CAppInput& input) override
//         {
//             return new CMyFrame(input);  // hidden, centred; input gets its clicks
//         }
//         bool AskName(std::string& name) override
//         {
//             CMyNameDialog dlg(name);  // preset with name, no checks of its own
//             return dlg.Run() == OK && (name = dlg.Text(), true);
//         }
//         // ... the boxes and dialogs likewise
//     };
//     if (!shell.m_controller.InitInstance()) return shell.m_controller.ExitCode();
class CAppShell {
public:
    enum class NoticeKind { Information, Warning };
    // What a start finds of a game already running here: the answer of
    // the platform's guard.
    using OtherInstance = CInstanceGuard::OtherInstance;

    // Whether another game runs here, and if so asks it to come back; with
    // None this start is now the one that later starts find. Any other
    // answer ends this start.
    virtual OtherInstance WakeOtherInstance() = 0;
    // Called at each paced step of a move or a removal, which keep the
    // event loop waiting for up to a few seconds: answers a later start
    // that is asking meanwhile, without waiting and without drawing (the
    // window comes forward once the move is over). A shell whose later
    // starts wait longer than any move needs nothing here.
    virtual void AnswerOtherStarts() {}
    // The settings file, kept by the shell for the whole run; null when it
    // cannot be placed anywhere: the game then plays without one.
    virtual CProfile* OpenProfile() = 0;
    // The main window, created hidden with its menu and keys, centred,
    // reporting to input; null when there is none. It lives until the
    // shell reports it closed.
    virtual CAppWindow* CreateMainWindow(CAppInput& input) = 0;

    // A modal box with one OK button.
    virtual void ShowNotice(NoticeKind kind, const std::string& caption,
                            const std::string& text) = 0;
    // The modal name dialog, preset with name; true on OK with the text as
    // typed, which may still be refused: the caller tells why and asks again.
    virtual bool AskName(std::string& name) = 0;
    // A shell whose name dialog is a script (orvo-trace) answers here, in
    // the list's own bytes, which are taken as they are, beyond the name
    // rule: Ok with name set, or Cancel. NoScript: a player types the name
    // into AskName's dialog.
    enum class ScriptedAnswer { NoScript, Ok, Cancel };
    virtual ScriptedAnswer AnswerNameFromScript(std::string& name)
    {
        static_cast<void>(name);
        return ScriptedAnswer::NoScript;
    }
    virtual void ShowHeroBoard(const CHeroList& heroes) = 0;
    virtual void ShowRules(const std::string& text) = 0;
    virtual void ShowAbout() = 0;

protected:
    ~CAppShell() = default;
};
