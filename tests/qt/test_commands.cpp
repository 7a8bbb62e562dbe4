// SPDX-License-Identifier: MIT
// The menu, its keys and the commands behind them: the sound and colour-mark
// switches and their settings, the dialogs, exit, and the end-of-game dialogs a move can open.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "CBoardGeometry.h"
#include "AppTestSupport.h"
#include "EndOfGame.h"
#include "CQtAboutDlg.h"
#include "CQtHeroBoardDlg.h"
#include "CQtNewHeroDlg.h"
#include "CQtRulesDlg.h"
#include "Texts.h"

namespace {

struct MenuEntry {
    const char* pText;  // nullptr: a separator
    QKeySequence key;
    bool bCheckable;
};

// Compares pMenu's actions with expected, item by item and in order. The count is checked first
// with ASSERT, so a short menu stops the test before the loop reads past its end. A separator
// entry has only its place checked, so its key and checkable flag are ignored. SCOPED_TRACE tags
// each failure with the item's index.
void ExpectMenu(QMenu* pMenu, const std::vector<MenuEntry>& expected)
{
    const QList<QAction*> actions = pMenu->actions();
    // The menu's title goes with the count mismatch, so the message says which menu it was.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size())) << pMenu->title().toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QAction* pAction = actions[static_cast<qsizetype>(i)];
        SCOPED_TRACE(i);
        if (!expected[i].pText) {
            EXPECT_TRUE(pAction->isSeparator());
            continue;
        }
        EXPECT_EQ(pAction->text(), QString::fromUtf8(expected[i].pText));
        EXPECT_EQ(pAction->shortcut(), expected[i].key);
        EXPECT_EQ(pAction->isCheckable(), expected[i].bCheckable);
    }
}

QMenu* GameMenu(CQtMainFrame& frame)
{
    // The game menu is taken as the menu bar's first pop-up, the order the first test checks.
    return frame.menuBar()->actions().at(0)->menu();
}

QAction* Command(CQtMainFrame& frame, const char* pId)
{
    // Commands are found by their object names, so each action must carry its ID_ name. findChild
    // gives nullptr when no action has the name, and the callers use the result without a check.
    return frame.findChild<QAction*>(pId);
}

// What the check mark of the game menu's switch pId shows when the menu opens.
bool CheckShown(CQtMainFrame& frame, const char* pId = "ID_GAME_SOUND")
{
    // The signal is emitted by hand first, so that anything the menu refreshes as it opens is in
    // place before the mark is read.
    Q_EMIT GameMenu(frame)->aboutToShow();
    return Command(frame, pId)->isChecked();
}

TEST(CommandsTest, MenuHasTheTwoPopUpsWithTheirItemsKeysAndSeparators)
{
    CStartedApp started;
    ASSERT_TRUE(started.Started());
    const QList<QAction*> popUps = started.Frame().menuBar()->actions();
    ASSERT_EQ(popUps.size(), 2);
    EXPECT_EQ(popUps[0]->text(), QString::fromUtf8("游戏(&G)"));
    EXPECT_EQ(popUps[1]->text(), QString::fromUtf8("帮助(&H)"));

    ExpectMenu(popUps[0]->menu(), {
                                      {"开始(&N)", QKeySequence(Qt::Key_F2), false},
                                      {nullptr, {}, false},
                                      {"得分(&C)...", QKeySequence(Qt::Key_F3), false},
                                      {"声音(&S)", QKeySequence(Qt::Key_F4), true},
                                      {"颜色标记(&M)", QKeySequence(Qt::Key_F5), true},
                                      {"窗口大小(&Z)", {}, false},
                                      {nullptr, {}, false},
                                      {"退出(&X)", {}, false},
                                  });
    // The size submenu hangs off index 5 of the game menu, counting the separator at index 1.
    QMenu* pZoom = popUps[0]->menu()->actions().at(5)->menu();
    ASSERT_NE(pZoom, nullptr);
    ExpectMenu(pZoom, {
                          {"跟随系统(&S)", QKeySequence(Qt::CTRL | Qt::Key_0), true},
                          {nullptr, {}, false},
                          {"1 倍(&1)", {}, true},
                          {"2 倍(&2)", {}, true},
                          {"3 倍(&3)", {}, true},
                          {"4 倍(&4)", {}, true},
                          {nullptr, {}, false},
                          {"放大(&I)", QKeySequence(Qt::CTRL | Qt::Key_Equal), false},
                          {"缩小(&O)", QKeySequence(Qt::CTRL | Qt::Key_Minus), false},
                      });
    // The instructions show no key, although F1 opens them.
    ExpectMenu(popUps[1]->menu(), {
                                      {"游戏说明(&G)", {}, false},
                                      {nullptr, {}, false},
                                      {"关于Orvo(&A)", {}, false},
                                  });
}

TEST(CommandsTest, SoundSwitchStartsFromTheSettingsFile)
{
    struct Case {
        const char* pIni;  // nullptr: no file at all
        bool bOn;
    };
    // The cases trace how PlaySound is read. A non-zero number such as 7 turns sound on, and a
    // non-number such as "on" counts as off. A missing key or section leaves sound off, and
    // section and key names match regardless of case.
    const Case cases[] = {
        {nullptr, false},
        {"[CONFIG]\nPlaySound=1\n", true},
        {"[CONFIG]\nPlaySound=7\n", true},
        {"[CONFIG]\nPlaySound=0\n", false},
        {"[CONFIG]\nPlaySound=on\n", false},
        {"[CONFIG]\n", false},
        {"[OTHER]\nPlaySound=1\n", false},
        {"[config]\nplaysound=1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pIni ? c.pIni : "no file");
        // Each case builds its own application object, so no switch state carries from one case to
        // the next.
        CStartedApp started(c.pIni ? QByteArray(c.pIni) : QByteArray());
        ASSERT_TRUE(started.Started());
        EXPECT_EQ(started.Game().IsSoundOn(), c.bOn);
        // Both the game's state and the menu's check mark are compared, so a mark that does not
        // follow the setting fails too.
        EXPECT_EQ(CheckShown(started.Frame()), c.bOn);
    }
}

// F4 and F5 flip their switch, its check mark and its line in the file; F5
// redraws the balls on the screen at once.
TEST(CommandsTest, F4AndF5ToggleTheirSwitchAndWriteItAtOnce)
{
    // Each row gives a switch's key, action name and settings key, how to read its live state, and
    // whether flipping it changes the board's picture. isOn is a plain function pointer, which the
    // captureless lambdas below convert to.
    const struct {
        Qt::Key key;
        const char* pId;
        const char* pKey;
        bool (*isOn)(CStartedApp&);
        bool bRedraws;
    } switches[] = {
        {Qt::Key_F4, "ID_GAME_SOUND", "PlaySound",
         [](CStartedApp& app) { return app.Game().IsSoundOn(); }, false},
        {Qt::Key_F5, "ID_GAME_MARKS", "ColourMarks",
         [](CStartedApp& app) { return app.App().Controller().Session().IsMarksOn(); }, true},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.pId);
        CStartedApp started;
        ASSERT_TRUE(started.Started());
        // Keys are sent only once activation succeeds, since window-context shortcuts fire only
        // for the active window.
        ASSERT_TRUE(started.Activate());
        // The expected file is exactly one section with one line, e.g. "[CONFIG]\nColourMarks=1\n"
        // for F5, so any extra line written by a toggle fails the comparison.
        const QByteArray on = QByteArray("[CONFIG]\n") + s.pKey + "=1\n";
        const QByteArray off = QByteArray("[CONFIG]\n") + s.pKey + "=0\n";
        // This is the picture before any press. The first press may change it only for F5, and the
        // second press must restore it pixel for pixel.
        const QImage before = started.Frame().ClientWidget()->grab().toImage();

        QTest::keyClick(&started.Frame(), s.key);
        EXPECT_TRUE(s.isOn(started));
        EXPECT_TRUE(CheckShown(started.Frame(), s.pId));
        EXPECT_EQ(started.IniText(), on);
        // For the sound switch the picture must stay the same, so a repaint that changes pixels
        // there fails too.
        EXPECT_EQ(started.Frame().ClientWidget()->grab().toImage() != before, s.bRedraws);

        QTest::keyClick(&started.Frame(), s.key);
        EXPECT_FALSE(s.isOn(started));
        EXPECT_FALSE(CheckShown(started.Frame(), s.pId));
        EXPECT_EQ(started.IniText(), off);
        EXPECT_EQ(started.Frame().ClientWidget()->grab().toImage(), before);

        // The menu item does the same.
        Command(started.Frame(), s.pId)->trigger();
        EXPECT_TRUE(s.isOn(started));
        EXPECT_EQ(started.IniText(), on);
    }
}

// The size keys reach their commands, the shown ones and Ctrl++ alike,
// within what the test's screen holds; the factors it cannot hold are
// greyed.
TEST(CommandsTest, TheSizeKeysChooseTheFactorAndWriteIt)
{
    CStartedApp started;
    ASSERT_TRUE(started.Started());
    ASSERT_TRUE(started.Activate());
    // MaxScale bounds the factors the test screen holds, and every factor above it must be greyed.
    const int nMax = started.Frame().MaxScale();
    ASSERT_GE(nMax, 1);
    EXPECT_TRUE(CheckShown(started.Frame(), "ID_ZOOM_SYSTEM"));
    // For example, with nMax 2, ID_ZOOM_1 and ID_ZOOM_2 are enabled while ID_ZOOM_3 and ID_ZOOM_4
    // are greyed.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Command(started.Frame(), ("ID_ZOOM_" + std::to_string(n)).c_str())->isEnabled(),
                  n <= nMax);
    // The enlarge keys are expected to reach 2 where the screen allows it, else 1, so the sequence
    // still works on a small screen.
    const int nLarger = std::min(2, nMax);
    // The presses run from the system size, factor 0, which the check at the start expects. Ctrl+=
    // goes to nLarger, Ctrl+0 goes back to 0, Ctrl++ goes to nLarger again, Ctrl+- drops to 1, and
    // Ctrl+0 ends on 0.
    const struct {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        int nZoom;
    } presses[] = {
        {Qt::Key_Equal, Qt::ControlModifier, nLarger},
        {Qt::Key_0, Qt::ControlModifier, 0},
        {Qt::Key_Plus, Qt::ControlModifier, nLarger},
        {Qt::Key_Minus, Qt::ControlModifier, 1},
        {Qt::Key_0, Qt::ControlModifier, 0},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.nKey);
        QTest::keyClick(&started.Frame(), static_cast<Qt::Key>(p.nKey), p.modifiers);
        // Factor 0 is shown by the system item, so the expected checked action is ID_ZOOM_SYSTEM
        // rather than "ID_ZOOM_0".
        const std::string item = p.nZoom ? "ID_ZOOM_" + std::to_string(p.nZoom) : "ID_ZOOM_SYSTEM";
        EXPECT_TRUE(CheckShown(started.Frame(), item.c_str()));
        EXPECT_EQ(started.IniText(), "[CONFIG]\nZoom=" + QByteArray::number(p.nZoom) + "\n");
        // The system size is expected at factor 1 on this screen. For example, Zoom=0 expects 308
        // by 348 and Zoom=2 expects 616 by 696.
        const int nScale = std::max(1, p.nZoom);
        EXPECT_EQ(started.Frame().ClientWidget()->size(), QSize(308, 348) * nScale);
    }
}

// The pixels of switch pId's check column that differ from the same column
// of an item that cannot be checked, as the open menu shows them.
std::vector<QPoint> CheckMarkPixels(CQtMainFrame& frame, const char* pId)
{
    // Comparing with ID_GAME_HEROES, which has no check mark, cancels out the style's background,
    // leaving only what the switch draws in its check column.
    QMenu* pMenu = GameMenu(frame);
    Q_EMIT pMenu->aboutToShow();
    // The grab is converted to one known format, so both items' pixels are read the same way.
    const QImage shown = pMenu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect sound = pMenu->actionGeometry(Command(frame, pId));
    const QRect plain = pMenu->actionGeometry(Command(frame, "ID_GAME_HEROES"));
    // The column left of the text, wherever the style puts the text.
    const int nColumn = pMenu->fontMetrics().height() + 12;
    std::vector<QPoint> differing;
    // Only rows both items have are compared, so items of different heights are not read past the
    // shorter one. With a 16-pixel font the column is 28 pixels wide.
    for (int y = 0; y < std::min(sound.height(), plain.height()); ++y)
        for (int x = 0; x < nColumn; ++x)
            if (shown.pixel(sound.x() + x, sound.y() + y) != shown.pixel(plain.x() + x, plain.y() + y))
                differing.emplace_back(x, y);
    // The points are relative to the item's top-left corner; an empty result means the switch
    // draws nothing beside its text.
    return differing;
}

// The longest straight run of pixels in a row or a column: a box's sides
// are long, a check mark's strokes are short.
int LongestRun(const std::vector<QPoint>& pixels)
{
    // For each pixel it walks right and then down while the next pixel is also in the set,
    // counting the start pixel. For example, (0,0), (1,0), (2,0) and (0,1) give 3. An empty set
    // gives 0. Each step searches the whole vector, which the small size of a check column keeps
    // cheap.
    int nLongest = 0;
    for (const QPoint& p : pixels) {
        for (const QPoint step : {QPoint(1, 0), QPoint(0, 1)}) {
            int n = 1;
            while (std::find(pixels.begin(), pixels.end(), p + step * n) != pixels.end())
                ++n;
            nLongest = std::max(nLongest, n);
        }
    }
    return nLongest;
}

TEST(CommandsTest, SwitchesShowACheckMarkWhenOnAndNothingWhenOff)
{
    for (const char* pId : {"ID_GAME_SOUND", "ID_GAME_MARKS"}) {
        SCOPED_TRACE(pId);
        CStartedApp started;
        ASSERT_TRUE(started.Started());
        // While off, the switch's column must match the plain item exactly.
        EXPECT_TRUE(CheckMarkPixels(started.Frame(), pId).empty())
            << "something shows beside the item while off";

        Command(started.Frame(), pId)->trigger();
        const std::vector<QPoint> mark = CheckMarkPixels(started.Frame(), pId);
        // At least 10 differing pixels count as a mark. A run longer than 8 in one row or column
        // is read as a box outline and fails.
        EXPECT_GE(mark.size(), 10u) << "no check mark while on";
        EXPECT_LE(LongestRun(mark), 8) << "a box, not a check mark";
    }
}

TEST(CommandsTest, SoundToggleKeepsTheRestOfTheFile)
{
    // The [TOPTEN] section ahead of [CONFIG] must survive the rewrite. PlaySound=7 reads as on, so
    // the single toggle turns sound off and writes 0.
    CStartedApp started("[TOPTEN]\nHero0=ABC\n[CONFIG]\nPlaySound=7\n");
    ASSERT_TRUE(started.Started());
    // The controller's handler is called directly, without key or menu, so this test needs no
    // active window.
    started.App().Controller().OnGameSound();
    EXPECT_FALSE(started.Game().IsSoundOn());
    EXPECT_TRUE(started.IniText().startsWith("[TOPTEN]\nHero0=ABC\n"));
    EXPECT_TRUE(started.IniText().endsWith("[CONFIG]\nPlaySound=0\n"));
}

TEST(CommandsTest, SoundToggleTakesEffectWhenTheFileCannotBeWritten)
{
    CStartedApp started;
    ASSERT_TRUE(started.Started());
    // The folder goes away under the running game: the switch still holds
    // for this run, and one box says it could not be kept.
    QDir(QFileInfo(started.IniPath()).absolutePath()).removeRecursively();
    {
        // The one scripted step answers the single warning box. Its scope closes before the state
        // is checked.
        CModalScript script({[&](QWidget* pModal) {
            auto* pBox = qobject_cast<QMessageBox*>(pModal);
            ASSERT_NE(pBox, nullptr);
            EXPECT_EQ(pBox->icon(), QMessageBox::Warning);
            EXPECT_TRUE(pBox->text().startsWith(QString::fromUtf8(TXT_SOUND_SAVE_FAILED)))
                << pBox->text().toStdString();
            pBox->buttons().front()->click();
        }});
        started.App().Controller().OnGameSound();
    }
    // Sound started off, so the one toggle leaves it on in memory although nothing was written.
    EXPECT_TRUE(started.Game().IsSoundOn());
    EXPECT_TRUE(CheckShown(started.Frame()));
    EXPECT_FALSE(QFile::exists(started.IniPath()));
}

TEST(CommandsTest, CommandsOpenTheirDialogsOverTheMainWindow)
{
    CStartedApp started("[TOPTEN]\n");
    ASSERT_TRUE(started.Started());
    ASSERT_TRUE(started.Activate());
    CQtMainFrame& frame = started.Frame();

    struct Case {
        const char* pName;
        std::function<void()> open;
        std::function<bool(QWidget*)> isExpected;
    };
    // F1 and the rules item are expected to open the same dialog type; only the F1 case also
    // checks that its text is TXT_RULES. F3 and the heroes item both expect the hero board.
    const Case cases[] = {
        {"F3", [&] { QTest::keyClick(&frame, Qt::Key_F3); },
         [](QWidget* p) { return qobject_cast<CQtHeroBoardDlg*>(p) != nullptr; }},
        {"F1", [&] { QTest::keyClick(&frame, Qt::Key_F1); },
         [](QWidget* p) {
             auto* pDlg = qobject_cast<CQtRulesDlg*>(p);
             return pDlg && pDlg->m_strText == TXT_RULES;
         }},
        {"ID_HELP_RULES", [&] { Command(frame, "ID_HELP_RULES")->trigger(); },
         [](QWidget* p) { return qobject_cast<CQtRulesDlg*>(p) != nullptr; }},
        {"ID_GAME_HEROES", [&] { Command(frame, "ID_GAME_HEROES")->trigger(); },
         [](QWidget* p) { return qobject_cast<CQtHeroBoardDlg*>(p) != nullptr; }},
        {"ID_APP_ABOUT", [&] { Command(frame, "ID_APP_ABOUT")->trigger(); },
         [](QWidget* p) { return qobject_cast<CQtAboutDlg*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        // bSeen shows the dialog appeared at all. Without it, a command that opened nothing would
        // pass, since the handler and its checks would never run.
        bool bSeen = false;
        {
            CModalScript script({[&](QWidget* pModal) {
                bSeen = true;
                EXPECT_TRUE(c.isExpected(pModal)) << pModal->metaObject()->className();
                // Each dialog must have the main frame as its parent, so that it opens over it.
                EXPECT_EQ(pModal->parentWidget(), &frame);
                qobject_cast<QDialog*>(pModal)->accept();
            }});
            c.open();
        }
        EXPECT_TRUE(bSeen);
        // Each case starts again from an active frame, since the next case's keys are sent to it.
        ASSERT_TRUE(started.Activate());
    }
}

TEST(CommandsTest, ExitClosesAndDeletesTheMainWindow)
{
    CStartedApp started;
    ASSERT_TRUE(started.Started());
    // The QPointer turns null when the frame is deleted, so it can be polled afterwards without
    // dangling.
    QPointer<CQtMainFrame> pFrame = &started.Frame();
    Command(*pFrame, "ID_APP_EXIT")->trigger();
    // The wait polls for up to 2000 ms rather than checking at once, so a deletion done later from
    // the event loop still counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pFrame.isNull(); }, 2000));
    EXPECT_EQ(started.App().MainFrame(), nullptr);
}

// The real dialogs and boxes of a game's end, on a board one move from full.
class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started.Started());
        m_started.Game().SetPosition(OneMoveFromAFullBoard().data());
    }

    // Makes the last move with the mouse. Returns once the move, and every
    // dialog it opened, is over.
    void FillTheBoard()
    {
        QWidget* pClient = m_started.Frame().ClientWidget();
        for (int col : kLastMoveColumns) {
            // Each column in kLastMoveColumns gets one left-button release at the centre of its
            // cell on kLastMoveRow. No press is sent, so the client must act on the release.
            const QPoint pos(CBoardGeometry::CentreX(col), CBoardGeometry::CentreY(kLastMoveRow));
            QMouseEvent release(QEvent::MouseButtonRelease, pos, pClient->mapToGlobal(pos),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers synchronously, so any dialog the move opens runs inside this
            // call, and a test's CModalScript must exist before FillTheBoard is called.
            QApplication::sendEvent(pClient, &release);
        }
        // A count of 81 is what the fixture expects once the last move has been made.
        ASSERT_EQ(m_started.Game().Count(), 81);
    }

    // Each test gets a fresh fixture whose file starts with only an empty [TOPTEN] section. The
    // tests' counts of 0 and 1 after one game rest on that.
    CStartedApp m_started{"[TOPTEN]\n"};
};

TEST_F(GameEndTest, AQualifyingResultAsksForANameAndKeepsIt)
{
    {
        CModalScript script({[](QWidget* pModal) {
            auto* pDlg = qobject_cast<CQtNewHeroDlg*>(pModal);
            ASSERT_NE(pDlg, nullptr);
            // The name dialog is expected to open with "Orvo" preset.
            EXPECT_EQ(pDlg->m_strName, "Orvo");
            pDlg->findChild<QLineEdit*>()->setText("Ann");
            pDlg->accept();
        }});
        FillTheBoard();
    }
    ASSERT_EQ(m_started.App().Heroes().GetCount(), 1);
    EXPECT_EQ(m_started.App().Heroes().Records().front()->GetName(), "Ann");
    // Hero0= is where the file is expected to hold the first record.
    EXPECT_TRUE(m_started.IniText().contains("Hero0="));
}

TEST_F(GameEndTest, DecliningTheNameShowsTheGameOverNotice)
{
    {
        CModalScript script({
            [](QWidget* pModal) {
                ASSERT_NE(qobject_cast<CQtNewHeroDlg*>(pModal), nullptr);
                qobject_cast<QDialog*>(pModal)->reject();
            },
            [&](QWidget* pModal) {
                auto* pBox = qobject_cast<QMessageBox*>(pModal);
                ASSERT_NE(pBox, nullptr);
                EXPECT_EQ(pBox->windowTitle(), QString::fromUtf8("提示"));
                EXPECT_EQ(pBox->text(), QString::fromUtf8("游戏结束，请重新开始！"));
                EXPECT_EQ(pBox->icon(), QMessageBox::Information);
                EXPECT_EQ(pBox->parentWidget(), &m_started.Frame());
                ASSERT_EQ(pBox->buttons().size(), 1);
                EXPECT_EQ(pBox->buttons().front()->text(), QString::fromUtf8("确定"));
                pBox->buttons().front()->click();
            },
        });
        FillTheBoard();
    }
    EXPECT_EQ(m_started.App().Heroes().GetCount(), 0);
    // Declining adds no record and leaves the file byte for byte as it started.
    EXPECT_EQ(m_started.IniText(), "[TOPTEN]\n");
}

// A save that fails is told, in one box after the name, and the list keeps
// the entry for this run; the file stays as it was.
TEST_F(GameEndTest, AFailedSaveIsReportedWithItsReason)
{
    // The file is made read-only for everyone, so the hero save fails after the name is accepted.
    QFile::setPermissions(m_started.IniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        CModalScript script({
            [](QWidget* pModal) {
                ASSERT_NE(qobject_cast<CQtNewHeroDlg*>(pModal), nullptr);
                qobject_cast<QDialog*>(pModal)->accept();
            },
            [&](QWidget* pModal) {
                auto* pBox = qobject_cast<QMessageBox*>(pModal);
                ASSERT_NE(pBox, nullptr);
                EXPECT_EQ(pBox->icon(), QMessageBox::Warning);
                EXPECT_EQ(pBox->parentWidget(), &m_started.Frame());
                // The box must hold exactly three lines: what failed, why it failed, and which
                // file.
                const QStringList lines = pBox->text().split('\n');
                ASSERT_EQ(lines.size(), 3) << pBox->text().toStdString();
                EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("英雄板无法保存")));
                EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("设置文件是只读的。")));
                // The box names the file, so that the player can find it.
                EXPECT_EQ(lines[2], QString::fromUtf8("设置文件：") + m_started.IniPath());
                ASSERT_EQ(pBox->buttons().size(), 1);
                pBox->buttons().front()->click();
            },
        });
        FillTheBoard();
    }
    // The entry stays in memory although the file still holds only the empty section.
    EXPECT_EQ(m_started.App().Heroes().GetCount(), 1);
    EXPECT_EQ(m_started.IniText(), "[TOPTEN]\n");
}

}  // namespace
