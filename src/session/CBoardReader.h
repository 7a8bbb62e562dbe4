// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CBoardGeometry.h"

class CGameSession;

// The client area in words, for a screen reader, in UTF-8: each cell by its
// place and content ("第3行第5列，红球"), the two counters and the preview
// with their values, the keyboard's focus cell, and what the player's last
// input did ("红球从第1行第1列移到第9行第9列。落下：..."). Each shell
// shows these through its platform's accessibility interfaces; the texts
// are decided here, once.
//
//     CBoardReader reader(session);
//     reader.Begin(9, 9);             // a click on row 9, column 9 follows
//     session.Game().OnClick(...);
//     reader.End();                   // Outcome() says what the click did
class CBoardReader {
public:
    explicit CBoardReader(const CGameSession& session);

    std::string CellName(int row, int col) const;
    std::string BallsName() const;
    std::string ScoreName() const;
    std::string PreviewName() const;
    // The keyboard's focus cell, or row 0 while no focus is shown.
    int FocusRow() const;
    int FocusCol() const;
    // A colour's name ("红球"); empty for no colour.
    static std::string BallName(std::uint8_t colour);

    // Before an input acts on the game: the state that End compares with,
    // and the cell the input aims at (row 0 for none: a right click, a key
    // that only moves the focus, a command).
    void Begin(int row = 0, int col = 0);
    // After it: what changed, in sentences, goes to Outcome(), which keeps
    // it until the next input that changes something.
    void End();
    const std::string& Outcome() const { return m_outcome; }
    // How many outcomes have been told: a new one may say what the last said.
    int OutcomeCount() const { return m_nOutcomes; }
    // A new game: nothing has been done in it yet.
    void Clear()
    {
        Begin();
        m_outcome.clear();
    }
    // Before a new game that the player started: End then tells it, and
    // where its first balls fell.
    void BeginNewGame();
    // An outcome that is no move on the board (a new game, the sound
    // switched, the window hidden): told as the next outcome.
    void Say(const std::string& sentence);

    // The parts a screen reader is shown besides the cells.
    enum Part { kBoard, kBalls, kPreview, kScore, kOutcome, kPartCount };
    static constexpr int kCellCount = CBoardGeometry::kCells * CBoardGeometry::kCells;
    // What a screen reader must be told since the last TakeChange: every
    // shell turns it into its platform's events, so that both raise the
    // same ones for the same input.
    struct CChange {
        // Cells, by index (row - 1) * 9 + col - 1, whose names are new.
        std::vector<int> cells;
        // Counters and preview whose names are new.
        std::vector<Part> parts;
        // The focus cell is another (row 0: the frame went, the focus is
        // the client area's again).
        bool bFocusMoved = false;
        // Outcome() is news, even when it says what the last one said.
        bool bOutcome = false;
    };
    CChange TakeChange();
    // A part's name: the board's, a counter's or the preview's, or the
    // last outcome.
    std::string PartName(Part part) const;

private:
    struct CState {
        std::uint8_t cells[CBoardGeometry::kCells][CBoardGeometry::kCells];
        int balls, score, count;
        bool selected;
        int selRow, selCol;
        std::uint8_t At(int row, int col) const { return cells[row - 1][col - 1]; }
    };
    CState Now() const;

    const CGameSession& m_session;
    CState m_before{};
    int m_targetRow = 0;
    int m_targetCol = 0;
    bool m_bNewGame = false;
    std::string m_outcome;
    int m_nOutcomes = 0;
    // What TakeChange last handed on.
    std::array<std::string, kCellCount> m_toldCells;
    std::array<std::string, kPartCount> m_toldParts;
    int m_toldFocusRow = 0;
    int m_toldFocusCol = 0;
    int m_nToldOutcomes = 0;
};
