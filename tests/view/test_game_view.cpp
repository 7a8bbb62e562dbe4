// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "BoardText.h"
#include "CBitmap.h"
#include "ViewFixture.h"

namespace {

// The frame of one panel in client pixels, as the layout is expected to draw it; right and bottom
// belong to the panel, so the balls box from 8 to 96 spans 89 pixels.
struct CPanelBox {
    const char* name;
    int left, top, right, bottom;  // inclusive
};

// The three counters and the preview share the top strip, from 8 to 40, and the board fills the
// space below it, from 48 to 339.
const CPanelBox kPanels[] = {
    {"balls", 8, 8, 96, 40},
    {"preview", 104, 8, 203, 40},
    {"score", 211, 8, 299, 40},
    {"board", 8, 48, 299, 339},
};

// True for a pixel on or inside any panel's frame; every other pixel of the client area is
// background.
bool InAnyPanel(int x, int y)
{
    for (const CPanelBox& p : kPanels)
        if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom)
            return true;
    return false;
}

// An empty game's paint leaves everything outside the panels in the button face colour and gives
// each panel a sunken bevel: shadow and dark shadow at the top left, highlight and light at the
// bottom right.
TEST(GameView, PanelsSitWhereTheLayoutPutsThemOnTheUntouchedBackground)
{
    CViewRig rig;
    const CGame game;
    rig.Paint(game);
    const CSurface& s = rig.Surface();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (!InAnyPanel(x, y)) {
                // An assertion, so that a wrong background stops at its first pixel instead of
                // failing once for each pixel.
                ASSERT_EQ(s.Pixel(x, y), COLOR_BTNFACE_RGB) << x << ',' << y;
            }
    for (const CPanelBox& p : kPanels) {
        // One pixel of each bevel ring: the outer ring at the corners, and the inner ring one
        // pixel in from the top left and from the bottom right.
        EXPECT_EQ(s.Pixel(p.left, p.top), COLOR_3DSHADOW_RGB) << p.name;
        EXPECT_EQ(s.Pixel(p.left + 1, p.top + 1), COLOR_3DDKSHADOW_RGB) << p.name;
        EXPECT_EQ(s.Pixel(p.right, p.top), COLOR_3DHILIGHT_RGB) << p.name;
        EXPECT_EQ(s.Pixel(p.right - 1, p.bottom - 1), COLOR_3DLIGHT_RGB) << p.name;
        EXPECT_EQ(s.Pixel(p.left, p.bottom), COLOR_3DHILIGHT_RGB) << p.name;
    }
    // Just inside the balls panel at its top left and the score panel at its bottom right, past
    // both bevel rings.
    EXPECT_EQ(s.Pixel(10, 10), kPanelFill);
    EXPECT_EQ(s.Pixel(297, 38), kPanelFill);
    // (10, 50) is the board's first pixel inside its bevel, which is the top left edge of square
    // (1, 1), not the panel fill.
    EXPECT_EQ(s.Pixel(10, 50), COLOR_3DLIGHT_RGB) << "first square's edge";
}

// The view painted over a grey client area, and over a counter that once showed six digits, must
// match a fresh paint inside the panels and leave everything outside them untouched.
TEST(GameView, PaintCoversWhateverThePanelsShowedBefore)
{
    CViewRig clean, dirty;
    const char* const rows[9] = {"1........", ".2.......", "..3......", "...4.....", "....5....",
                                 ".....6...", "......7..", ".......1.", "........2"};
    CGame game;
    SetBoard(game, rows);
    clean.Paint(game);
    dirty.wnd.Surface().Fill(0x5A5A5A);
    // Six digits and then one leaves digits the shorter number does not cover, which the paint has
    // to draw over.
    dirty.view.SetScoreValue(888888);
    dirty.view.SetScoreValue(0);
    dirty.Paint(game);
    for (int y = 0; y < 348; ++y)
        for (int x = 0; x < 308; ++x)
            if (InAnyPanel(x, y)) {
                ASSERT_EQ(dirty.Surface().Pixel(x, y), clean.Surface().Pixel(x, y)) << x << ',' << y;
            }
    EXPECT_EQ(dirty.Surface().Pixel(0, 0), 0x5A5A5Au) << "the background is not the view's";
}

// The expected picture starts as an empty game's paint, then has each occupied cell drawn on its
// own and the preview redrawn with the game's next three colours.
TEST(GameView, PaintDrawsEveryBallInItsCellAndThePreviewFromTheGame)
{
    CViewRig painted, expected;
    const char* const rows[9] = {"7.......1", ".........", ".........", ".........", "....4....",
                                 ".........", ".........", ".........", "3.......6"};
    CGame game;
    // Bound to the view, NewGame draws its spawned balls and preview through it; SetBoard then
    // puts the fixed position in place.
    CViewOnlyOutput output(painted.view, game);
    game.SetOutput(&output);
    game.NewGame();  // a preview of three colours and three balls
    SetBoard(game, rows);
    painted.Paint(game);

    // A default CGame has no balls, so this paint shows only empty squares and panels for the
    // draws that follow.
    expected.Paint(CGame());
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            if (game.Cell(r, c) != 0)
                expected.view.DrawCell(r, c, game.Cell(r, c));
    CDC dc = expected.wnd.GetDC();
    expected.view.PreviewPanel().Draw(dc);
    // The preview's three slots, left to right, take the game's Next(0) to Next(2).
    for (int i = 0; i < 3; ++i)
        expected.view.PreviewPanel().DrawBall(dc, CPreviewPanel::SlotX(i), CPreviewPanel::kSlotY,
                                              game.Next(i));
    EXPECT_EQ(FirstDifference(painted.Surface(), expected.Surface()), "");
}

// A selected ball in its hidden phase shows as a bare square until a full paint, which draws the
// ball regardless of the phase.
TEST(GameView, PaintShowsASelectedBallInItsHiddenBlinkPhase)
{
    CViewRig rig;
    CGame game;
    CViewOnlyOutput output(rig.view, game);
    game.SetOutput(&output);
    game.NewGame();
    int row = 0, col = 0;
    // Row-major scan for the first ball; the `!row` conditions end both loops once it is found.
    for (int r = 1; r <= 9 && !row; ++r)
        for (int c = 1; c <= 9 && !row; ++c)
            if (game.Cell(r, c) != 0)
                row = r, col = c;
    ASSERT_NE(row, 0);
    game.OnClick(row, col);
    ASSERT_TRUE(game.IsSelected());
    // One blink tick flips the phase, so at most one is needed to reach the hidden one.
    if (game.IsShown())
        game.OnBlinkTimer();
    ASSERT_FALSE(game.IsShown());
    const int x = CBoardGeometry::CentreX(col), y = CBoardGeometry::CentreY(row);
    EXPECT_EQ(rig.Surface().Pixel(x, y), CBoardPanel::SquareColour(row, col)) << "hidden";
    output.Paint();
    // (14, 14) is the centre of the 28-pixel frame, so the expected colour is the test strip's
    // ball pixel there for this cell's colour.
    EXPECT_EQ(rig.Surface().Pixel(x, y), BallPixel(game.Cell(row, col), 14, 14));
    EXPECT_FALSE(game.IsShown()) << "painting is no blink tick";
}

// The window after a stretch of play, drawn only by the engine's immediate
// updates, against a full paint of the state the play ended in.
TEST(GameView, RepaintAfterImmediateUpdatesShowsTheSamePicture)
{
    // Each seed becomes the tick count the output reports, so each pass plays from a different
    // start.
    for (const std::uint32_t seed : {1u, 7u, 2024u}) {
        CViewRig played, repainted;
        CGame game;
        CViewOnlyOutput output(played.view, game);
        output.ticks = seed;
        game.SetOutput(&output);
        game.NewGame();
        // Moves with and without lines: a run of four reds waiting on row 5,
        // then every ball in turn walks towards the board's far corner.
        const char* const rows[9] = {".........", ".........", ".........", ".........", "4444.....",
                                     ".........", ".........", ".........", "....4...."};
        SetBoard(game, rows);
        output.Paint();
        // The blue ball at (9, 5) fills the gap in row 5, giving five in a row; Balls() counts the
        // five removed.
        game.OnClick(9, 5);
        game.OnClick(5, 5);
        ASSERT_EQ(game.Balls(), 5) << BoardText(game);
        // At most twelve turns, and none once the board is full.
        for (int turn = 0; turn < 12 && game.Count() < 81; ++turn) {
            int row = 0, col = 0;
            for (int r = 1; r <= 9 && !row; ++r)
                for (int c = 1; c <= 9 && !row; ++c)
                    if (game.Cell(r, c) != 0)
                        row = r, col = c;
            if (!row)
                break;
            game.OnClick(row, col);
            // Each turn targets the lowest empty cell of column 9, 8 or 7 in rotation: turn 0 uses
            // column 9, turn 4 column 8.
            for (int r = 9; r >= 1; --r)
                if (game.Cell(r, 9 - turn % 3) == 0) {
                    game.OnClick(r, 9 - turn % 3);
                    break;
                }
            // When the move did not happen the ball is still selected; the right click clears that
            // before the next turn picks a ball.
            if (game.IsSelected())
                game.OnRightClick();
        }
        EXPECT_GT(game.Count(), 12) << "seed " << seed << ": the play spawned balls";
        // The counters are values the view holds, so the fresh view is given the final ones before
        // it paints the end position.
        repainted.view.SetBallsValue(game.Balls());
        repainted.view.SetScoreValue(game.Score());
        repainted.Paint(game);
        EXPECT_EQ(FirstDifference(played.Surface(), repainted.Surface()), "")
            << "seed " << seed << '\n' << BoardText(game);
    }
}

// A view that draws nothing while the engine plays, then paints what it
// would show, against a view that drew every call as it came: the same
// picture at every point of a game, before its first paint, with the focus
// frame on, a ball in its hidden blink phase, after walks, removals and new
// games, and counters that fall back to fewer digits.
TEST(GameView, AViewPaintedOnlyWhenReadShowsWhatOneDrawnAllAlongShows)
{
    // Forwards each drawing call both to the eager view, through the base, and to a second output
    // on the lazy view; sound, timing and dialogs stay the base's no-ops.
    struct CBothViews final : public CViewOnlyOutput {
        CBothViews(CGameView& eager, CGameView& lazy, const CGame& game)
            : CViewOnlyOutput(eager, game), m_lazy(lazy, game)
        {
        }
        void DrawCell(int row, int col, std::uint8_t value) override
        {
            CViewOnlyOutput::DrawCell(row, col, value);
            m_lazy.DrawCell(row, col, value);
        }
        void Push(std::uint8_t colour) override
        {
            CViewOnlyOutput::Push(colour);
            m_lazy.Push(colour);
        }
        void SetBallsValue(int value) override
        {
            CViewOnlyOutput::SetBallsValue(value);
            m_lazy.SetBallsValue(value);
        }
        void SetScoreValue(int value) override
        {
            CViewOnlyOutput::SetScoreValue(value);
            m_lazy.SetScoreValue(value);
        }
        void Paint() override
        {
            CViewOnlyOutput::Paint();
            m_lazy.Paint();
        }
        CViewOnlyOutput m_lazy;
    };
    CViewRig eager;
    CGameView lazy{MakeBallStrip()};
    // With no window, the lazy view draws nothing as calls arrive; only PaintAsShown puts its
    // picture on a device context.
    lazy.Attach(nullptr);
    CGame game;
    CBothViews output(eager.view, lazy, game);
    game.SetOutput(&output);
    // Paints the lazy view onto a fresh client window and compares all of it with the eager
    // window.
    const auto expectSame = [&](const char* when) {
        CClientWindow window;
        CDC dc = window.GetDC();
        lazy.PaintAsShown(dc);
        window.ReleaseDC(dc);
        EXPECT_EQ(FirstDifference(eager.Surface(), window.Surface()), "") << when << '\n'
                                                                           << BoardText(game);
    };
    // The focus frame is set by the window, not by the engine, so each view is given it directly.
    const auto setFocus = [&](int row, int col) {
        eager.view.SetFocus(row, col);
        lazy.SetFocus(row, col);
    };

    expectSame("nothing drawn");
    setFocus(2, 3);
    expectSame("a focus frame before the first paint");
    output.ticks = 7;
    game.NewGame();
    setFocus(5, 5);
    expectSame("a new game");
    std::uint32_t rng = 12345;
    for (int step = 0; step < 600 && game.Count() < 81; ++step) {
        // A linear congruential step; bits from 16 give the row, bits from 8 the column, and the
        // top byte the action, so 0 ticks the blink, 1 moves the focus and 2 to 4 click.
        rng = rng * 1103515245u + 12345u;
        const int row = static_cast<int>(rng >> 16) % 9 + 1;
        const int col = static_cast<int>(rng >> 8) % 9 + 1;
        switch ((rng >> 24) % 5) {
        case 0:
            // The blink timer runs only while a ball is selected.
            if (game.IsSelected())
                game.OnBlinkTimer();
            break;
        case 1:
            setFocus(row, col);
            break;
        default:
            game.OnClick(row, col);
        }
        // Step 0 included, so the first comparison comes right after the first action.
        if (step % 50 == 0)
            expectSame("during play");
    }
    // One more tick when the selected ball is showing, so the final picture has it in its hidden
    // phase.
    if (game.IsSelected() && game.IsShown())
        game.OnBlinkTimer();
    expectSame("the end of play");
    // A score drawn over a longer one keeps the longer one's digits beyond it.
    output.SetBallsValue(123456);
    output.SetBallsValue(7);
    expectSame("a shorter number over a longer one");
    game.NewGame();
    expectSame("another game");
}

// The strip built into the program must equal the bitmap file in the source tree; the test is
// skipped without embedded resources or without ORVO_SOURCE_DIR.
TEST(GameView, LoadsTheShippedStripFromTheResources)
{
    const CSurface strip = CGameView::LoadBallStrip();
    if (strip.IsEmpty())
        GTEST_SKIP() << "no embedded resources in this build";
    const char* root = std::getenv("ORVO_SOURCE_DIR");
    if (!root)
        GTEST_SKIP() << "ORVO_SOURCE_DIR not set";
    std::ifstream file(std::string(root) + "/res/balls.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Decode(bytes));
    // The whole surface is compared at once, so a mismatch shows no position.
    EXPECT_TRUE(strip == bitmap.Surface());
}

}  // namespace
