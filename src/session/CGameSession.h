// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "CAppInput.h"
#include "CBoardGeometry.h"
#include "CGame.h"
#include "CGameView.h"
#include "CHeroList.h"

class CSoundPlayer;

// One game being played: the engine, the top-ten list and the view of the
// client area, owned together. The engine's outgoing calls and the list's
// questions go to the binding that holds the session (the application's
// controller, orvo-trace, a test), which draws through View(), plays
// through PlayEffect and adds what is its own: time, the blink timer, the
// game-over notice and the name dialog.
class CGameSession {
public:
    // The binding: output and prompt must outlive the session; nothing
    // reaches them before the session is built. Without a player effects
    // are silent.
    CGameSession(CGameOutput& output, CHeroPrompt& prompt, CSoundPlayer* pPlayer = nullptr);
    ~CGameSession();
    CGameSession(const CGameSession&) = delete;
    CGameSession& operator=(const CGameSession&) = delete;

    CGame& Game() { return m_game; }
    const CGame& Game() const { return m_game; }
    CHeroList& Heroes() { return m_heroes; }
    CGameView& View() { return m_view; }
    const CGameView& View() const { return m_view; }

    // The board from the keyboard. An arrow moves the focus cell one square,
    // stopping at the edges; Home and End go to the ends of its row,
    // BoardHome and BoardEnd to the board's corners; Space and Enter act on it exactly as a left
    // click in its middle does, Backspace and Delete as a right click. The
    // focus is hidden until the first arrow, Space or Enter, which shows it
    // where it stands without moving or acting: on the selected ball if one
    // is picked up, otherwise where it was last (the centre at first).
    void OnKey(CKey key);
    // The mouse is used on the board: the focus frame goes, so that a mouse
    // player sees the board exactly as it would be without a keyboard.
    void OnMouse();
    // The focus frame shown on row, col (1..9), as a screen reader's
    // action on that cell puts it.
    void ShowFocusAt(int row, int col);
    bool IsFocusShown() const { return m_bFocusShown; }
    int FocusRow() const { return m_focusRow; }
    int FocusCol() const { return m_focusCol; }

    // Offers a finished game's result to the list.
    bool TryEnter(int balls, int score);
    // Serves the list's fanfare as well as the game's effects: the sound
    // from the program's resources, while the sound is on.
    void PlayEffect(std::uint16_t id);

    // The settings file, kept by the shell for the whole run: the sound
    // switch, the colour marks and the top-ten list are read from it here
    // and written back the moment they change.
    void LoadSettings(CProfile& profile);
    // The top-ten list alone from pProfile, read now; the sound switch
    // stays as it is. Null: the list lives in memory alone, and saving
    // writes and tells nothing.
    void UseProfile(CProfile* pProfile);
    // The settings file given to LoadSettings; null before.
    const CProfile* Profile() const { return m_pProfile; }
    // Flips the sound switch and writes it at once; switching the sound on
    // gives a device that hung another chance. The new state holds for this
    // run even when it could not be written: None when it was, otherwise why.
    CProfileError SwitchSound();

    // The colour marks: each ball drawn with the symbol of its colour. A
    // change repaints the window at once.
    bool IsMarksOn() const { return m_bMarks; }
    void SetMarks(bool bOn);
    // Flips the marks and writes them as SwitchSound writes the sound.
    CProfileError SwitchMarks();

    // The window's size: 0 follows the system's scale; 1 to kMaxZoom shows
    // each pixel of the picture as that many device pixels a side.
    static constexpr int kMaxZoom = 4;
    int Zoom() const { return m_nZoom; }
    // A factor out of range follows the system.
    void SetZoom(int nZoom);
    // Sets the factor and writes it as SwitchSound writes the sound.
    CProfileError SaveZoom(int nZoom);

private:
    // Shows the focus where it starts, or moves it by (dRow, dCol).
    void MoveFocus(int dRow, int dCol);
    // Writes a setting's new value, and with it the entries not saved yet:
    // None when it was written, otherwise why not.
    CProfileError WriteSetting(const char* pKey, int value);

    CGameView m_view;
    CGame m_game;
    CHeroList m_heroes;
    CSoundPlayer* m_pPlayer;
    CProfile* m_pProfile = nullptr;
    int m_focusRow = (CBoardGeometry::kCells + 1) / 2;
    int m_focusCol = (CBoardGeometry::kCells + 1) / 2;
    bool m_bFocusShown = false;
    bool m_bMarks = false;
    int m_nZoom = 0;
};
