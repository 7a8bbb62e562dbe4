// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>

#include "CGame.h"
#include "CRecordingOutput.h"

namespace {

// Plays by random clicks, blink ticks and right clicks, and checks the
// state's invariants after every command: the ring intact, no visited mark
// left, the count equal to the balls on the board, counters never falling,
// the timer running exactly while a ball is selected.
class InvariantOutput : public CRecordingOutput {
public:
    void DrawCell(int, int, std::uint8_t) override {}
    void Pause(std::uint32_t) override {}
    void PlayEffect(std::uint16_t) override {}
    void Push(std::uint8_t) override {}
    void SetBallsValue(int) override {}
    void SetScoreValue(int) override {}
    // Each call counts as one finished game, since the step loop stops a game as soon as this
    // counter moves; returning false reports the result as not entered.
    bool TryEnter(int, int) override
    {
        ++ended;
        return false;
    }
    void ShowGameOver() override {}
    int ended = 0;
};

::testing::AssertionResult Invariants(const CGame& game, bool timerRunning, int lastBalls,
                                      int lastScore)
{
    int balls = 0;
    // The board is an 11 by 11 grid whose outer ring must stay wall, so balls can only sit in the
    // inner 9 by 9 cells.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            const int v = game.Cell(r, c);
            const bool ring = r == 0 || c == 0 || r == 10 || c == 10;
            if (ring && v != CELL_WALL)
                return ::testing::AssertionFailure() << "ring broken at " << r << ',' << c;
            // Inner cells hold 0 for empty or a colour from 1 to 7; anything above 7 would be a
            // leftover mark.
            if (!ring && v > 7)
                return ::testing::AssertionFailure() << "cell " << r << ',' << c << " holds " << v;
            // Counts inner non-empty cells so the total can be checked against the game's own
            // count.
            balls += !ring && v != 0;
        }
    if (balls != game.Count())
        return ::testing::AssertionFailure() << "count " << game.Count() << " but " << balls
                                             << " balls on the board";
    // Both counters must only grow within one game; lastBalls and lastScore start at 0 for each
    // new game.
    if (game.Balls() < lastBalls || game.Score() < lastScore)
        return ::testing::AssertionFailure() << "a counter fell";
    // timerRunning comes from the recording output, so this ties the output's blink timer to the
    // selection state.
    if (timerRunning != game.IsSelected())
        return ::testing::AssertionFailure() << "timer and selection disagree";
    if (game.IsSelected() && game.Cell(game.SelRow(), game.SelCol()) == 0)
        return ::testing::AssertionFailure() << "the selection is an empty cell";
    for (int i = 0; i < 3; ++i)
        if (game.Next(i) < 1 || game.Next(i) > 7)
            return ::testing::AssertionFailure() << "bad preview colour";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(RandomPlay, InvariantsHoldAfterEveryCommand)
{
    // A fixed seed makes every failing seed and step reproducible.
    std::mt19937 rng(7);
    InvariantOutput out;
    int games = 0, moves = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        CGame game;
        game.SetOutput(&out);
        // The output object is shared by all 60 games, so its timer flag is reset before each
        // game.
        out.timerRunning = false;
        // Gives each game a different tick value; the unsigned product wraps modulo 2^32 rather
        // than overflowing.
        out.ticks = seed * 2654435761u;
        game.NewGame();
        int lastBalls = 0, lastScore = 0;
        const int endedBefore = out.ended;
        // A game ends after 4000 steps or as soon as TryEnter was called for it.
        for (int step = 0; step < 4000 && out.ended == endedBefore; ++step) {
            const int kind = static_cast<int>(rng() % 10);
            const int count = game.Count();
            // About 80% of commands are clicks; kind 8 sends a blink tick only while the timer
            // runs, and otherwise kind 8 or 9 sends a right click.
            if (kind < 8) {
                // Mostly on the board, sometimes just off it.
                const int row = static_cast<int>(rng() % 11);
                const int col = static_cast<int>(rng() % 11);
                game.OnClick(row, col);
            } else if (kind == 8 && out.timerRunning) {
                game.OnBlinkTimer();
            } else {
                game.OnRightClick();
            }
            // A command that changed the ball count counts as a move.
            moves += game.Count() != count;
            ASSERT_TRUE(Invariants(game, out.timerRunning, lastBalls, lastScore))
                << "seed " << seed << " step " << step;
            // Taken after the check so the next command is compared with this one's values.
            lastBalls = game.Balls();
            lastScore = game.Score();
        }
        games += out.ended > endedBefore;
    }
    EXPECT_GT(games, 30) << "random play must reach the end of most games";
    EXPECT_GT(moves, 1000);
}
