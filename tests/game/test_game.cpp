// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "BoardText.h"
#include "CBoardGeometry.h"
#include "CGame.h"
#include "CRecordingOutput.h"

using Calls = std::vector<std::string>;

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SetOutput(&out);
        out.ticks = 1;
        game.NewGame();  // a preview to spawn from
        const char* rows[9] = {"1........", ".........", ".........", ".........", "....2....",
                               ".........", ".........", ".........", "........3"};
        // A fixed board: ball 1 at 1,1, ball 2 at 5,5, ball 3 at 9,9; '.' is empty.
        SetBoard(game, rows);
        // Clears the recorded calls, so each test sees only its own output.
        out.Take();
    }

    CGame game;
    CRecordingOutput out;
};

TEST_F(ControllerTest, ClicksOffTheNineByNineDoNothing)
{
    // All 81 cells hold a ball, so any click on the board would select; the cases cover the wall
    // ring 0 and 10, negatives and the int extremes, and must output nothing.
    std::uint8_t cells[81];
    std::fill(std::begin(cells), std::end(cells), 4);
    game.SetPosition(cells);
    out.Take();
    const struct {
        int row, col;
    } cases[] = {{0, 0}, {0, 5}, {5, 0}, {10, 5}, {5, 10}, {-1, 1}, {-2147483647 - 1, 2147483647}};
    for (const auto& tc : cases) {
        game.OnClick(tc.row, tc.col);
        EXPECT_TRUE(out.calls.empty()) << tc.row << ',' << tc.col;
        EXPECT_FALSE(game.IsSelected());
    }
    // The last valid cell still selects.
    game.OnClick(9, 9);
    EXPECT_EQ(game.SelRow(), 9);
    EXPECT_EQ(game.SelCol(), 9);
}

TEST_F(ControllerTest, SelectionBlinksFromTheHiddenPhase)
{
    game.OnClick(5, 5);
    // The blink starts in its hidden phase, drawing colour 0, before the timer starts.
    EXPECT_EQ(out.Take(), (Calls{"draw 5 5 0", "timer on"}));
    EXPECT_TRUE(game.IsSelected());
    EXPECT_FALSE(game.IsShown());
    game.OnBlinkTimer();
    game.OnBlinkTimer();
    // Two ticks show the ball in its colour 2, then hide it again.
    EXPECT_EQ(out.Take(), (Calls{"draw 5 5 2", "draw 5 5 0"}));
    EXPECT_EQ(game.Cell(5, 5), 2) << "the blink never touches the board";
}

TEST_F(ControllerTest, ClickingABallAgainRestartsTheBlinkInEitherPhase)
{
    // Run with the ball hidden (0 ticks) and shown (1 tick); the right click at the end resets for
    // the next round.
    for (int ticks : {0, 1}) {
        game.OnClick(5, 5);
        for (int i = 0; i < ticks; ++i)
            game.OnBlinkTimer();
        out.Take();
        game.OnClick(5, 5);
        EXPECT_EQ(out.Take(), (Calls{"timer off", "draw 5 5 2", "draw 5 5 0", "timer on"}));
        EXPECT_TRUE(game.IsSelected());
        game.OnRightClick();
    }
}

TEST_F(ControllerTest, ClickingAnotherBallLeavesTheFirstDrawn)
{
    game.OnClick(1, 1);
    out.Take();
    game.OnClick(9, 9);
    // The first ball is drawn back in its colour 1 before the new one blinks.
    EXPECT_EQ(out.Take(), (Calls{"timer off", "draw 1 1 1", "draw 9 9 0", "timer on"}));
    EXPECT_EQ(game.SelRow(), 9);
}

TEST_F(ControllerTest, RightClickDeselectsOnceAnywhere)
{
    game.OnClick(5, 5);
    out.Take();
    game.OnRightClick();
    EXPECT_EQ(out.Take(), (Calls{"timer off", "draw 5 5 2"}));
    EXPECT_FALSE(game.IsSelected());
    game.OnRightClick();
    // A second right click, with nothing selected, outputs nothing.
    EXPECT_TRUE(out.calls.empty());
}

TEST_F(ControllerTest, EmptyCellWithoutSelectionAndOutsideClicksDoNothing)
{
    // Clicking the empty 3,3 with nothing selected does nothing; 5,5 then selects.
    game.OnClick(3, 3);
    game.OnClick(5, 5);
    out.Take();
    game.OnClick(0, 0);  // off the squares
    EXPECT_TRUE(out.calls.empty());
    EXPECT_TRUE(game.IsSelected());
}

TEST_F(ControllerTest, UnreachableTargetOnlySounds)
{
    // The empty 5,5 is walled in by four balls of colour 5, so 1,1 cannot reach it.
    const char* rows[9] = {"1........", ".........", ".........", "....5....", "...5.5...",
                           "....5....", ".........", ".........", "........3"};
    SetBoard(game, rows);
    game.OnClick(1, 1);
    game.OnBlinkTimer();
    out.Take();
    game.OnClick(5, 5);
    EXPECT_EQ(out.Take(), Calls{"effect 134"});
    EXPECT_TRUE(game.IsSelected());
    EXPECT_TRUE(game.IsShown());
    EXPECT_TRUE(out.timerRunning);
}

TEST_F(ControllerTest, MoveWalksLandsAndSpawns)
{
    game.OnClick(5, 5);
    out.Take();
    game.OnClick(5, 7);  // two steps right
    // Each step clears the old cell, draws the ball in the next, plays effect 133 and pauses 50;
    // the landing redraws and plays effect 132.
    const Calls walk = {"timer off",  "draw 5 5 2", "draw 5 5 0", "draw 5 6 2", "effect 133",
                        "pause 50",   "draw 5 6 0", "draw 5 7 2", "effect 133", "pause 50",
                        "draw 5 7 2", "effect 132", "pause 50"};
    ASSERT_GE(out.calls.size(), walk.size());
    EXPECT_EQ(Calls(out.calls.begin(), out.calls.begin() + walk.size()), walk);
    int pushes = 0;
    for (const auto& call : out.calls)
        pushes += call.rfind("push", 0) == 0;
    EXPECT_EQ(pushes, 3) << "a move that removes nothing lets three balls fall";
    // 3 balls from the setup plus 3 that fell.
    EXPECT_EQ(game.Count(), 6);
    EXPECT_FALSE(game.IsSelected());
    EXPECT_EQ(game.Cell(5, 7), 2);
    EXPECT_EQ(game.Cell(5, 5), 0);
}

TEST_F(ControllerTest, ScoringMoveSpawnsOnlyWhenTheBoardEmptied)
{
    const struct {
        const char* rows[9];
        int pushes;
    } cases[] = {
        {{"1111.....", ".........", ".........", ".........", ".........", ".........",
          ".........", ".........", "....1...."}, 3},
        {{"1111.....", ".........", ".........", ".........", ".........", ".........",
          ".........", "......2..", "....1...."}, 0},
    };
    for (const auto& tc : cases) {
        SetBoard(game, tc.rows);
        game.OnClick(9, 5);
        out.Take();
        game.OnClick(1, 5);
        int pushes = 0;
        for (const auto& call : out.calls)
            pushes += call.rfind("push", 0) == 0;
        EXPECT_EQ(pushes, tc.pushes);
        EXPECT_EQ(game.Balls(), 5);
        game.AddBalls(false, 0);
    }
}

TEST_F(ControllerTest, SoundOnPacesTheWalkWithStepSounds)
{
    game.SetSound(true);
    const char* rows[9] = {"1........", "22222222.", ".........", ".........", ".........",
                           ".........", ".........", ".........", "........."};
    SetBoard(game, rows);
    game.OnClick(1, 1);
    out.Take();
    game.OnClick(1, 2);
    // With sound on the step effects pace the walk instead of pauses.
    const Calls expected = {"timer off",  "draw 1 1 1", "draw 1 1 0", "draw 1 2 1",
                            "effect 133", "draw 1 2 1", "effect 132"};
    EXPECT_EQ(Calls(out.calls.begin(), out.calls.begin() + expected.size()), expected);
    for (const auto& call : out.calls)
        EXPECT_NE(call.rfind("pause", 0), 0u) << "no pause while the sound is on";
}

TEST_F(ControllerTest, NewGameStopsTheBlinkAndStartsFromTheSeed)
{
    game.OnClick(5, 5);
    out.Take();
    out.ticks = 1;
    game.NewGame();
    // The recorded opening of a new game after a selection; the blink is stopped before anything
    // else.
    const Calls start = {"timer off", "balls 0", "score 0", "seed 1", "paint", "draw 2 5 7",
                         "effect 132", "pause 50", "push 4"};
    EXPECT_EQ(Calls(out.calls.begin(), out.calls.begin() + start.size()), start);
    EXPECT_FALSE(game.IsSelected());
    EXPECT_EQ(game.Count(), 3);
    // The 9 x 9 board is ringed by walls at index 0 and 10.
    EXPECT_EQ(game.Cell(0, 0), CELL_WALL);
    EXPECT_EQ(game.Cell(10, 5), CELL_WALL);
}
