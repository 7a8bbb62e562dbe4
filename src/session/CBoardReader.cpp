// SPDX-License-Identifier: MIT
#include "CBoardReader.h"

#include <initializer_list>
#include <utility>

#include "CGameSession.h"
#include "Texts.h"
#include "WithArgs.h"

// Holds only a reference to the session, and every name is read from its game at the time of the
// call, so the reader must not outlive the session.
CBoardReader::CBoardReader(const CGameSession& session) : m_session(session)
{
}

std::string CBoardReader::BallName(std::uint8_t colour)
{
    // Indexed by colour: slot 0 is the empty string so that colour 0 names no ball, and colours 1
    // to 7 each have their own text.
    static const char* const kNames[] = {"",          TXT_READ_BALL_1, TXT_READ_BALL_2,
                                         TXT_READ_BALL_3, TXT_READ_BALL_4, TXT_READ_BALL_5,
                                         TXT_READ_BALL_6, TXT_READ_BALL_7};
    // A colour beyond the table's eight slots also yields an empty name instead of reading past
    // the array.
    return colour < sizeof kNames / sizeof kNames[0] ? kNames[colour] : "";
}

std::string CBoardReader::CellName(int row, int col) const
{
    const CGame& game = m_session.Game();
    const std::uint8_t colour = game.Cell(row, col);
    // An empty cell gets its own text; otherwise the ball's name, which is wrapped as picked up
    // when this cell holds the selection.
    std::string content = colour == 0 ? std::string(TXT_READ_EMPTY) : BallName(colour);
    if (game.IsSelected() && game.SelRow() == row && game.SelCol() == col)
        content = WithArgs(TXT_READ_PICKED_UP, {content});
    // Row and column are the 1-based numbers passed in, so (3, 5) fills %1 with "3" and %2 with
    // "5".
    return WithArgs(TXT_READ_CELL, {std::to_string(row), std::to_string(col), content});
}

std::string CBoardReader::BallsName() const
{
    return WithArgs(TXT_READ_BALLS, {std::to_string(m_session.Game().Balls())});
}

std::string CBoardReader::ScoreName() const
{
    return WithArgs(TXT_READ_SCORE, {std::to_string(m_session.Game().Score())});
}

std::string CBoardReader::PreviewName() const
{
    const CGame& game = m_session.Game();
    // The three upcoming colours are joined by the list separator into the single %1 argument.
    return WithArgs(TXT_READ_PREVIEW, {BallName(game.Next(0)) + TXT_READ_LIST_SEPARATOR +
                                   BallName(game.Next(1)) + TXT_READ_LIST_SEPARATOR +
                                   BallName(game.Next(2))});
}

int CBoardReader::FocusRow() const
{
    // Row 0 while the frame is hidden, so TakeChange sees hiding the frame as a focus move.
    return m_session.IsFocusShown() ? m_session.FocusRow() : 0;
}

int CBoardReader::FocusCol() const
{
    return m_session.IsFocusShown() ? m_session.FocusCol() : 0;
}

CBoardReader::CState CBoardReader::Now() const
{
    const CGame& game = m_session.Game();
    CState state{};
    // Copies the game's 1-based cells into the 0-based array that At reads back with the same
    // 1-based numbers.
    for (int row = 1; row <= CBoardGeometry::kCells; ++row)
        for (int col = 1; col <= CBoardGeometry::kCells; ++col)
            state.cells[row - 1][col - 1] = game.Cell(row, col);
    state.balls = game.Balls();
    state.score = game.Score();
    state.count = game.Count();
    state.selected = game.IsSelected();
    state.selRow = game.SelRow();
    state.selCol = game.SelCol();
    return state;
}

void CBoardReader::BeginNewGame()
{
    // Every ball on the new board is one that fell.
    m_before = CState{};
    // With no target, End takes neither the moved nor the no-path branch for a new game.
    m_targetRow = m_targetCol = 0;
    m_bNewGame = true;
}

void CBoardReader::Begin(int row, int col)
{
    // The snapshot is taken before the input acts, because End diffs the board against it.
    m_before = Now();
    m_bNewGame = false;
    m_targetRow = row;
    m_targetCol = col;
}

void CBoardReader::End()
{
    const CState& before = m_before;
    const CState after = Now();
    std::string said;

    // The ball that was picked up, and an empty cell the input aimed at:
    // a move ends the selection, no way there keeps it. (A new ball may
    // fall on the cell the ball left.)
    bool bMoved = false;
    // For example, with a ball selected at (1,1) and a click on empty (9,9), a selection that
    // ended reads as moved from 1,1 to 9,9, and one that remains reads as no path to 9,9.
    if (before.selected && m_targetRow != 0 && before.At(m_targetRow, m_targetCol) == 0) {
        const std::uint8_t colour = before.At(before.selRow, before.selCol);
        if (!after.selected) {
            bMoved = true;
            said += WithArgs(TXT_READ_SAID_MOVED, {BallName(colour), std::to_string(before.selRow), std::to_string(before.selCol),
                                               std::to_string(m_targetRow), std::to_string(m_targetCol)});
        } else {
            said += WithArgs(TXT_READ_SAID_NO_PATH, {std::to_string(m_targetRow), std::to_string(m_targetCol)});
        }
    }
    // A selection that is new or on another cell is told as picked up; one that ended without a
    // move is told as put down.
    if (after.selected &&
        (!before.selected || after.selRow != before.selRow || after.selCol != before.selCol))
        said += WithArgs(TXT_READ_SAID_PICKED_UP, {std::to_string(after.selRow), std::to_string(after.selCol),
                                               BallName(after.At(after.selRow, after.selCol))});
    else if (before.selected && !after.selected && !bMoved)
        said += WithArgs(TXT_READ_SAID_PUT_DOWN, {std::to_string(before.selRow), std::to_string(before.selCol),
                                              BallName(before.At(before.selRow, before.selCol))});

    // When the balls counter grew, the difference is the number removed and the score's difference
    // what they earned: balls 10 to 15 and score 20 to 30 give 5 and 10.
    if (after.balls > before.balls)
        said += WithArgs(TXT_READ_SAID_REMOVED, {std::to_string(after.balls - before.balls),
                                             std::to_string(after.score - before.score)});

    // New balls: cells that were empty (or the moved ball's) and hold a
    // ball now, besides where the moved ball came to rest.
    std::string fell;
    for (int row = 1; row <= CBoardGeometry::kCells; ++row) {
        for (int col = 1; col <= CBoardGeometry::kCells; ++col) {
            const bool bLeft = bMoved && row == before.selRow && col == before.selCol;
            // Skips cells occupied before (except the one the moved ball left), cells empty now,
            // and the moved ball's destination.
            if ((before.At(row, col) != 0 && !bLeft) || after.At(row, col) == 0 ||
                (bMoved && row == m_targetRow && col == m_targetCol))
                continue;
            if (!fell.empty())
                fell += TXT_READ_LIST_SEPARATOR;
            fell += WithArgs(TXT_READ_SAID_FELL_ONE, {std::to_string(row), std::to_string(col), BallName(after.At(row, col))});
        }
    }
    if (!fell.empty())
        said += WithArgs(TXT_READ_SAID_FELL, {fell});

    // Told only on the input that brings the count to kCells squared; a board that was already
    // full stays silent.
    if (after.count == CBoardGeometry::kCells * CBoardGeometry::kCells &&
        before.count != after.count)
        said += WithArgs(TXT_READ_SAID_GAME_OVER, {std::to_string(after.balls), std::to_string(after.score)});

    if (m_bNewGame)
        said = TXT_READ_SAID_NEW_GAME + said;
    m_bNewGame = false;
    // The state after this input becomes the baseline, and the target is cleared so that a later
    // End without Begin does not reuse it.
    m_before = after;
    m_targetRow = m_targetCol = 0;
    // An input that changed nothing leaves the previous outcome and its count as they were.
    if (!said.empty())
        Say(said);
}

void CBoardReader::Say(const std::string& sentence)
{
    m_outcome = sentence;
    // The counter, not the text, marks news, so the same sentence said twice is reported twice.
    ++m_nOutcomes;
}

std::string CBoardReader::PartName(Part part) const
{
    switch (part) {
    case kBoard:
        return TXT_READ_BOARD;
    case kBalls:
        return BallsName();
    case kPreview:
        return PreviewName();
    case kScore:
        return ScoreName();
    case kOutcome:
    // kOutcome and kPartCount both give the last outcome.
    case kPartCount:
        break;
    }
    return m_outcome;
}

CBoardReader::CChange CBoardReader::TakeChange()
{
    CChange change;
    for (int i = 0; i < kCellCount; ++i) {
        // Index i maps to row i / kCells + 1 and column i % kCells + 1; with 9 cells a side, i =
        // 13 is row 2, column 5.
        std::string name = CellName(i / CBoardGeometry::kCells + 1, i % CBoardGeometry::kCells + 1);
        if (name != m_toldCells[i]) {
            m_toldCells[i] = std::move(name);
            change.cells.push_back(i);
        }
    }
    // The board's name is fixed text and the outcome is tracked by its count, so only these three
    // parts are compared.
    for (Part part : {kBalls, kPreview, kScore}) {
        std::string name = PartName(part);
        if (name != m_toldParts[part]) {
            m_toldParts[part] = std::move(name);
            change.parts.push_back(part);
        }
    }
    // This is compared before the told focus is updated.
    change.bFocusMoved = FocusRow() != m_toldFocusRow || FocusCol() != m_toldFocusCol;
    m_toldFocusRow = FocusRow();
    m_toldFocusCol = FocusCol();
    // An empty outcome, as after Clear, is never news, though its count is still taken.
    change.bOutcome = m_nOutcomes != m_nToldOutcomes && !m_outcome.empty();
    m_nToldOutcomes = m_nOutcomes;
    return change;
}
