// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "CQtAboutDlg.h"
#include "CDialogLayout.h"
#include "CGbk.h"
#include "CQtHeroBoardDlg.h"
#include "CHeroList.h"
#include "CQtNewHeroDlg.h"
#include "CQtRulesDlg.h"
#include "Texts.h"
#include "NamedCase.h"
#include "QtMenusAndDialogs.h"

namespace {

// Calls handle with the active modal window once one other than pNot is up
// and has the focus, which the platform hands over only after the window
// shows.
void WhenModalUp(QWidget* pNot, const std::function<void(QWidget*)>& handle, int nTries = 500)
{
    // Polling starts by checking the current modal window. If it is not ready, the function
    // reschedules itself 10 ms later with one try fewer, so the default 500 tries wait about 5
    // seconds. On giving up it still calls handle, possibly with nullptr or pNot, so the caller's
    // checks fail instead of never running.
    QWidget* pModal = QApplication::activeModalWidget();
    if (pModal && pModal != pNot && pModal->isActiveWindow()) {
        handle(pModal);
        return;
    }
    if (nTries == 0) {
        ADD_FAILURE() << "no modal window came up";
        handle(pModal);
        return;
    }
    // handle and pNot are captured by value, because the caller's reference does not outlive this
    // call.
    QTimer::singleShot(10, [pNot, handle, nTries] { WhenModalUp(pNot, handle, nTries - 1); });
}

// Runs a modal dialog with script playing the user once it is up. Should the
// script leave it open (after a failed check), the watchdog closes whatever
// modal window remains, so the suite fails instead of hanging.
int RunModal(const std::function<int()>& doModal, const std::function<void()>& script)
{
    // The poll is queued before doModal starts the dialog's event loop, and that loop runs the
    // timers, so script runs inside the modal loop.
    WhenModalUp(nullptr, [script](QWidget*) { script(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "a modal dialog was left open";
        // Rejects every modal dialog still up, top one first, until none is left.
        while (auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            pDialog->reject();
    });
    // At 10 seconds the watchdog fires after the 5-second poll above would give up. It lives on
    // this stack frame, so it stops once doModal returns.
    watchdog.start(10000);
    return doModal();
}

void SendKey(QWidget* pTarget, int key, const QString& text = QString())
{
    // Press and release are both delivered synchronously. text carries the character for a typing
    // key and stays empty for keys such as Backspace.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(pTarget, &release);
}

// One key press per character, as a keyboard would send them.
void Type(QWidget* pTarget, const QString& text)
{
    // toUcs4 yields whole code points, so a character outside the BMP, such as an emoji, is sent
    // as one key with both UTF-16 halves, not as two halves.
    for (const char32_t ch : text.toUcs4())
        SendKey(pTarget, Qt::Key_unknown, QString::fromUcs4(&ch, 1));
}

// A phrase committed at once, as an input method does.
void Commit(QWidget* pTarget, const QString& text)
{
    QInputMethodEvent event;
    // The whole phrase arrives in one event, so a length limit must take or refuse it as a unit;
    // the LongPhrase case expects refusal to leave the edit empty.
    event.setCommitString(text);
    QApplication::sendEvent(pTarget, &event);
}

std::string Gbk(const char* pUtf8)
{
    // The conversion result is read without a check, so a test string that cannot be converted
    // stops the test there.
    return CGbk::Utf8ToGbk(pUtf8).value();
}

QImage Picture(QWidget& widget)
{
    return widget.grab().toImage();
}

QAccessibleInterface* Accessible(QObject* pObject)
{
    QAccessibleInterface* pIface = QAccessible::queryAccessibleInterface(pObject);
    // A missing interface is reported here and still returned. FocusRead checks for null, but
    // SaidOnOpening uses the result directly.
    EXPECT_NE(pIface, nullptr);
    return pIface;
}

// What a screen reader says of the focused widget: its name, or else the
// line of text at its caret.
QString FocusRead()
{
    QAccessibleInterface* pIface = Accessible(QApplication::focusWidget());
    if (!pIface)
        return QString();
    EXPECT_TRUE(pIface->state().focused);
    const QString name = pIface->text(QAccessible::Name);
    QAccessibleTextInterface* pText = pIface->textInterface();
    // A non-empty name wins. Otherwise a text widget is read on the line around its caret,
    // trimmed, so a caret on an empty line reads as an empty string.
    if (!name.isEmpty() || !pText)
        return name;
    int nStart = 0;
    int nEnd = 0;
    return pText->textAtOffset(pText->cursorPosition(), QAccessible::LineBoundary, &nStart, &nEnd)
        .trimmed();
}

// What Orca says of a dialog as it opens, after its title: the labels of
// three words or more that label nothing, or, without any, the dialog's
// description. A Chinese line without spaces is one word to it.
QStringList SaidOnOpening(QDialog& dlg)
{
    QStringList said;
    for (QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        QAccessibleInterface* pIface = Accessible(pLabel);
        const QString name = pIface->text(QAccessible::Name);
        // Labels with any relation, such as one naming an edit, are skipped. The name is split on
        // spaces, so "Orvo 1.0 版" counts as three words and is said.
        if (pIface->relations().isEmpty() &&
            name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).size() >= 3)
            said << name;
    }
    // Only when no label qualifies is the dialog's description said.
    if (said.isEmpty())
        said << Accessible(&dlg)->text(QAccessible::Description);
    return said;
}

// ---------------------------------------------------------------- name entry

class NewHeroDlgTest : public ::testing::Test {
protected:
    // The edit is found by the object name IDC_NAME, which the dialog must set.
    QLineEdit* Edit() const { return m_dlg.findChild<QLineEdit*>(QStringLiteral("IDC_NAME")); }
    QPushButton* Button(const char* pName) const
    {
        return m_dlg.findChild<QPushButton*>(QString::fromLatin1(pName));
    }
    int Run(const std::function<void()>& script)
    {
        // The script runs inside DoModal's loop once the dialog is up and focused.
        return RunModal([this] { return m_dlg.DoModal(); }, script);
    }

    CQtNewHeroDlg m_dlg;
};

TEST_F(NewHeroDlgTest, OpensWithPresetSelectedAndFocusedSoTypingReplacesIt)
{
    m_dlg.m_strName = "Orvo";
    const int result = Run([this] {
        EXPECT_EQ(Edit()->text(), QStringLiteral("Orvo"));
        EXPECT_EQ(Edit()->selectedText(), QStringLiteral("Orvo"));
        EXPECT_EQ(QApplication::focusWidget(), Edit());
        // Because the preset is selected, the first typed character replaces it instead of being
        // appended.
        Type(Edit(), QStringLiteral("王"));
        Button("IDOK")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strName, "王");
}

struct SEntryCase {
    const char* name;
    const char* pPreset;  // UTF-8
    const char* pTyped;   // typed after clearing the edit, or nullptr to keep the preset
    bool bCommit;         // typed through an input method in one go
    const char* pShown;   // UTF-8
};

class NewHeroEntryTest : public NewHeroDlgTest, public ::testing::WithParamInterface<SEntryCase> {};

// The edit refuses a keystroke that would pass 12 GBK bytes; what it shows is
// returned on OK exactly, untrimmed, possibly empty.
TEST_P(NewHeroEntryTest, KeepsAtMostTwelveGbkBytesAndStoresThemExactly)
{
    const SEntryCase& c = GetParam();
    m_dlg.m_strName = c.pPreset;
    const int result = Run([this, &c] {
        if (c.pTyped) {
            // Backspace deletes the selected preset, so typing starts from an empty edit.
            SendKey(Edit(), Qt::Key_Backspace);  // the preset is selected
            if (c.bCommit)
                Commit(Edit(), QString::fromUtf8(c.pTyped));
            else
                Type(Edit(), QString::fromUtf8(c.pTyped));
        }
        EXPECT_EQ(Edit()->text(), QString::fromUtf8(c.pShown));
        Button("IDOK")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strName, c.pShown);
}

// GBK takes two bytes per Chinese character and one per ASCII letter. Seven Chinese characters
// make 14 bytes, so the seventh is refused. "a" plus six Chinese characters would make 13, so the
// sixth is refused at 11 bytes. The seven-character phrase, committed at once, would be 14 bytes
// and is refused whole, leaving the edit empty.
INSTANTIATE_TEST_SUITE_P(
    Names, NewHeroEntryTest,
    ::testing::Values(SEntryCase{"SevenChinese", "Orvo", "一二三四五六七", false, "一二三四五六"},
                      SEntryCase{"ThirteenAscii", "Orvo", "abcdefghijklm", false, "abcdefghijkl"},
                      SEntryCase{"OddByteLeft", "Orvo", "a一二三四五六", false, "a一二三四五"},
                      SEntryCase{"ExactlyTwelve", "Orvo", "一二三四五六", false, "一二三四五六"},
                      SEntryCase{"LongPhrase", "Orvo", "张三李四王五赵", true, ""},
                      SEntryCase{"ShortPhrase", "Orvo", "张三", true, "张三"},
                      SEntryCase{"Empty", "Orvo", "", false, ""},
                      SEntryCase{"Untrimmed", " a b ", nullptr, false, " a b "},
                      SEntryCase{"ChinesePreset", "英雄", nullptr, false, "英雄"}),
    CaseName());

// An over-long preset shows as it is and can be shortened; OK hands on
// whatever stands, the caller deciding whether it can be kept.
TEST_F(NewHeroDlgTest, OverLongPresetShowsAsItIsAndOkHandsItOn)
{
    // Fourteen ASCII letters, two bytes past the limit, are expected to show untouched.
    m_dlg.m_strName = "abcdefghijklmn";
    const int result = Run([this] {
        EXPECT_EQ(Edit()->text(), QStringLiteral("abcdefghijklmn"));
        Button("IDOK")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strName, "abcdefghijklmn");
}

TEST_F(NewHeroDlgTest, CharacterGbkLacksIsRefusedAsTyped)
{
    const int result = Run([this] {
        SendKey(Edit(), Qt::Key_Backspace);
        // U+1F600 has no GBK form, so only it is refused, with a tooltip, while "a" and "b" around
        // it are kept.
        Type(Edit(), QStringLiteral("a\U0001F600b"));
        EXPECT_EQ(Edit()->text(), QStringLiteral("ab"));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(TXT_NAME_UNSTORABLE));
        Button("IDOK")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(m_dlg.m_strName, "ab");
}

struct SCloseCase {
    const char* pWay;
    std::function<void(CQtNewHeroDlg&, QLineEdit*)> close;
    int nResult;
};

TEST_F(NewHeroDlgTest, CancelEscAndCloseBoxLeaveTheNameAloneWhileEnterIsOk)
{
    // In each case "Ann" is typed over the selected preset before closing. Only Enter accepts; the
    // other three must leave m_strName at "Orvo", so the name is copied out only on accept.
    const std::vector<SCloseCase> cases = {
        {"Cancel", [](CQtNewHeroDlg& dlg, QLineEdit*) {
             dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL"))->click();
         }, QDialog::Rejected},
        {"Esc", [](CQtNewHeroDlg&, QLineEdit* pEdit) { SendKey(pEdit, Qt::Key_Escape); },
         QDialog::Rejected},
        {"close box", [](CQtNewHeroDlg& dlg, QLineEdit*) { dlg.close(); }, QDialog::Rejected},
        {"Enter", [](CQtNewHeroDlg&, QLineEdit* pEdit) { SendKey(pEdit, Qt::Key_Return); },
         QDialog::Accepted},
    };
    for (const SCloseCase& c : cases) {
        SCOPED_TRACE(c.pWay);
        // A fresh dialog per case keeps one case's accepted name from becoming the next case's
        // preset.
        CQtNewHeroDlg dlg;
        dlg.m_strName = "Orvo";
        const int result = RunModal([&dlg] { return dlg.DoModal(); }, [&dlg, &c] {
            auto* pEdit = dlg.findChild<QLineEdit*>(QStringLiteral("IDC_NAME"));
            Type(pEdit, QStringLiteral("Ann"));
            c.close(dlg, pEdit);
        });
        EXPECT_EQ(result, c.nResult);
        EXPECT_EQ(dlg.m_strName, c.nResult == QDialog::Accepted ? "Ann" : "Orvo");
    }
}

// ---------------------------------------------------------------- hero board

std::unique_ptr<CHeroRecord> MakeRecord(const std::string& name, int balls, int score)
{
    auto pRecord = std::make_unique<CHeroRecord>();
    pRecord->SetName(name);
    pRecord->SetBalls(balls);
    pRecord->SetScore(score);
    return pRecord;
}

// Cell labels are named by column plus row, e.g. "score2". A missing label gives "(missing)", so
// the comparison fails with a readable value instead of a null dereference.
QString CellText(const QDialog& dlg, const char* pColumn, int nRow)
{
    const auto* pLabel = dlg.findChild<QLabel*>(QString::fromLatin1(pColumn) + QString::number(nRow));
    return pLabel ? pLabel->text() : QStringLiteral("(missing)");
}

TEST(HeroBoardDlg, ShowsRecordsBestFirstAndDotsBelow)
{
    CHeroList heroes;
    heroes.Insert(MakeRecord("Orvo", 40, 0));
    heroes.Insert(MakeRecord(Gbk("张三李四王五"), 95, 1234));
    // "ab\xFF" is not a complete GBK sequence, and the board is expected to show the bad byte as
    // U+FFFD.
    heroes.Insert(MakeRecord("ab\xFF", 5, 25));
    const CQtHeroBoardDlg dlg(heroes);

    // The expected order follows the ball counts, 95, 40 and 5, not the scores, so Orvo's 0 comes
    // before 25.
    const QString rows[][3] = {
        {QStringLiteral("张三李四王五"), QStringLiteral("1234"), QStringLiteral("95")},
        {QStringLiteral("Orvo"), QStringLiteral("0"), QStringLiteral("40")},
        {QStringLiteral("ab\uFFFD"), QStringLiteral("25"), QStringLiteral("5")},
    };
    // Every place after the third, up to kMaxRecords, shows dots in all three columns.
    for (int r = 0; r < CHeroList::kMaxRecords; ++r) {
        SCOPED_TRACE(r);
        const bool bFilled = r < 3;
        EXPECT_EQ(CellText(dlg, "name", r), bFilled ? rows[r][0] : QStringLiteral("....."));
        EXPECT_EQ(CellText(dlg, "score", r), bFilled ? rows[r][1] : QStringLiteral("...."));
        EXPECT_EQ(CellText(dlg, "balls", r), bFilled ? rows[r][2] : QStringLiteral("...."));
    }
}

TEST(HeroBoardDlg, EscEnterAndCloseBoxCloseIt)
{
    struct SWay {
        const char* pName;
        std::function<void(QDialog&)> close;
        int nResult;
    };
    // Enter accepts, while Esc and the close box reject.
    const SWay ways[] = {
        {"Esc", [](QDialog& dlg) { SendKey(&dlg, Qt::Key_Escape); }, QDialog::Rejected},
        {"Enter", [](QDialog& dlg) { SendKey(&dlg, Qt::Key_Return); }, QDialog::Accepted},
        {"close box", [](QDialog& dlg) { dlg.close(); }, QDialog::Rejected},
    };
    const CHeroList heroes;
    for (const SWay& way : ways) {
        SCOPED_TRACE(way.pName);
        CQtHeroBoardDlg dlg(heroes);
        EXPECT_EQ(RunModal([&dlg] { return dlg.DoModal(); }, [&dlg, &way] { way.close(dlg); }),
                  way.nResult);
    }
}

// Tab and the arrows stop at every place, each read as one sentence and an
// empty one as empty, never as its dots; walking changes no pixel.
TEST(HeroBoardDlg, KeysWalkThePlacesEachReadWhole)
{
    CHeroList heroes;
    // "a%2b" would be altered if the name went through a QString::arg placeholder, so it must read
    // back exactly.
    heroes.Insert(MakeRecord("a%2b", 40, 0));
    heroes.Insert(MakeRecord(Gbk("张三李四王五"), 95, 1234));
    CQtHeroBoardDlg dlg(heroes);
    QStringList expected = {QStringLiteral("第1名，张三李四王五，1234分，95个球"),
                            QStringLiteral("第2名，a%2b，0分，40个球")};
    for (int nPlace = 3; nPlace <= CHeroList::kMaxRecords; ++nPlace)
        expected << QStringLiteral("第%1名，空").arg(nPlace);

    RunModal([&dlg] { return dlg.DoModal(); }, [&] {
        const QImage opened = Picture(dlg);
        QStringList read;
        // Tab is sent kMaxRecords times, and after the last press the focus must be back on the
        // first place.
        for (int i = 0; i < CHeroList::kMaxRecords; ++i) {
            read << FocusRead();
            SendKey(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(read, expected);
        EXPECT_EQ(FocusRead(), expected[0]) << "Tab goes round";

        const struct {
            int key;
            int nPlace;
        } steps[] = {{Qt::Key_Up, 1},      {Qt::Key_Down, 2}, {Qt::Key_Backtab, 1},
                     {Qt::Key_Backtab, 10}, {Qt::Key_Down, 10}, {Qt::Key_Up, 9}};
        for (const auto& step : steps) {
            SendKey(QApplication::focusWidget(), step.key);
            EXPECT_EQ(FocusRead(), expected[step.nPlace - 1]) << step.key;
        }
        // QImage equality compares pixels, so any focus frame drawn during the walk fails this
        // check.
        EXPECT_TRUE(Picture(dlg) == opened) << "the walk left a mark";

        const QString dots = QString::fromUtf8(TXT_HERO_BOARD_NO_NUMBER);
        // No label's accessible name may contain the dots shown for empty cells.
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
            EXPECT_FALSE(Accessible(pLabel)->text(QAccessible::Name).contains(dots));
        // The script ends the dialog itself, so the watchdog does not have to.
        dlg.reject();
    });
}

// ------------------------------------------------------- information dialogs

TEST(AboutDlg, ShowsIconVersionAndClosesWithOk)
{
    CQtAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("关于Orvo"));
    QStringList texts;
    bool bIcon = false;
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        texts << pLabel->text();
        // Any label with a pixmap counts as the icon.
        bIcon = bIcon || !pLabel->pixmap().isNull();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Orvo 1.0 版")));
    EXPECT_TRUE(bIcon);

    const int result = RunModal([&dlg] { return dlg.DoModal(); }, [&dlg] {
        auto* pOk = dlg.findChild<QPushButton*>(QStringLiteral("IDOK"));
        EXPECT_TRUE(pOk->isDefault());
        EXPECT_EQ(QApplication::focusWidget(), pOk);
        // Return on the focused default button accepts the dialog.
        SendKey(pOk, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

// The text opens focused so that a screen reader reads it, line by line as
// the arrows move the unseen caret; it looks no different from before, when
// OK had the focus, and Enter still means OK.
TEST(RulesDlg, OpensWithTheTextFocusedAndReadLineByLine)
{
    CQtRulesDlg dlg;
    dlg.m_strText = TXT_RULES;
    const int result = RunModal([&dlg] { return dlg.DoModal(); }, [&dlg] {
        auto* pText = dlg.findChild<QPlainTextEdit*>(QStringLiteral("IDC_RULES_TEXT"));
        auto* pOk = dlg.findChild<QPushButton*>(QStringLiteral("IDOK"));
        const QString shown = pText->toPlainText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Orvo 1.0\n\n玩法：\n")));
        // TXT_RULES is shown with every line end as \n alone, so no \r may remain.
        EXPECT_FALSE(shown.contains(QLatin1Char('\r')));
        EXPECT_TRUE(pText->isReadOnly());
        EXPECT_EQ(pText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(QApplication::focusWidget(), pText);
        const QImage opened = Picture(dlg);

        // Typing "x" and then Backspace must leave the text unchanged, as the edit is read-only.
        Type(pText, QStringLiteral("x"));
        SendKey(pText, Qt::Key_Backspace);
        EXPECT_EQ(pText->toPlainText(), shown);
        // The first Down moves from the title line to the empty second line, which reads as empty;
        // the second Down reaches the "玩法：" line.
        SendKey(pText, Qt::Key_Down);
        EXPECT_EQ(FocusRead(), QString());
        SendKey(pText, Qt::Key_Down);
        EXPECT_EQ(FocusRead(), QStringLiteral("玩法："));

        // Moving focus to OK and comparing with the opening picture shows that the focused text
        // draws no visible focus mark.
        pOk->setFocus();
        EXPECT_TRUE(Picture(dlg) == opened) << "the focused text looks different";
        pText->setFocus();
        SendKey(pText, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

struct SOpeningCase {
    const char* pName;
    std::function<std::unique_ptr<QDialog>()> make;
    std::function<int(QDialog&)> doModal;
    std::vector<const char*> said;  // each within what is said as it opens
    QString focused;                // what the first focus reads
};

// A screen reader, as a dialog opens, says what a player sees first: the
// lines it reads on its own and the widget with the focus.
TEST(Dialogs, ReadWhatThePlayerSeesAsTheyOpen)
{
    // Being static lets the captureless lambdas below refer to it, and it outlives every dialog
    // they build.
    static const CHeroList s_heroes;
    // make returns the base QDialog, so each doModal casts back to call the subclass's own
    // DoModal.
    const std::vector<SOpeningCase> cases = {
        {"name", [] { return std::make_unique<CQtNewHeroDlg>(); },
         [](QDialog& dlg) { return static_cast<CQtNewHeroDlg&>(dlg).DoModal(); },
         {TXT_NEW_HERO_LINE1}, QString::fromUtf8(TXT_NEW_HERO_LINE2)},
        {"board", [] { return std::make_unique<CQtHeroBoardDlg>(s_heroes); },
         [](QDialog& dlg) { return static_cast<CQtHeroBoardDlg&>(dlg).DoModal(); },
         {}, QStringLiteral("第1名，空")},
        {"about", [] { return std::make_unique<CQtAboutDlg>(); },
         [](QDialog& dlg) { return static_cast<CQtAboutDlg&>(dlg).DoModal(); },
         {TXT_ABOUT_NAME, TXT_ABOUT_VERSION, TXT_ABOUT_COPYRIGHT}, CDialogLayout::OkText()},
        {"rules",
         [] {
             auto pDlg = std::make_unique<CQtRulesDlg>();
             pDlg->m_strText = TXT_RULES;
             return pDlg;
         },
         [](QDialog& dlg) { return static_cast<CQtRulesDlg&>(dlg).DoModal(); }, {},
         QStringLiteral("Orvo 1.0")},
    };
    for (const SOpeningCase& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::unique_ptr<QDialog> pDlg = c.make();
        RunModal([&] { return c.doModal(*pDlg); }, [&] {
            const QString said = SaidOnOpening(*pDlg).join(QLatin1Char('|'));
            for (const char* pPart : c.said)
                EXPECT_TRUE(said.contains(QString::fromUtf8(pPart))) << said.toStdString();
            // For the name dialog the focused edit is expected to read as the second prompt line;
            // for the about box, the OK button's text.
            EXPECT_EQ(FocusRead(), c.focused);
            pDlg->reject();
        });
    }
}

// ------------------------------------------------------------------- layout

TEST(DialogLayout, RoundsLikeTheClassicDialogUnits)
{
    struct SMulDiv {
        int n, nNumerator, nDenominator, nExpected;
    };
    // MulDiv rounds to the nearest integer. For example, 91 * 13 / 8 = 147.875 becomes 148, and -3
    // * 3 / 2 = -4.5 becomes -5.
    const SMulDiv mulDivs[] = {
        {187, 6, 4, 281},  // 280.5 rounds up
        {91, 13, 8, 148},
        {7, 7, 4, 12},     // 12.25
        {-3, 3, 2, -5},    // halves go away from zero
        {0, 7, 4, 0},
    };
    for (const SMulDiv& m : mulDivs)
        EXPECT_EQ(CDialogLayout::MulDiv(m.n, m.nNumerator, m.nDenominator), m.nExpected)
            << m.n << " * " << m.nNumerator << " / " << m.nDenominator;

    // Width of the 52 letters -> average: 6.0 -> 6, 6.5 -> 7, just under 6.5 -> 6.
    const int alphabet[][2] = {{312, 6}, {338, 7}, {337, 6}, {364, 7}};
    // Dividing by 52: 312 gives 6.0, 338 gives 6.5 and rounds up to 7, 337 gives about 6.48 and
    // stays 6, and 364 gives exactly 7.
    for (const auto& a : alphabet)
        EXPECT_EQ(CDialogLayout::AverageCharWidth(a[0]), a[1]) << a[0];
}

TEST(DialogLayout, MapsCornersSoNeighboursStillMeet)
{
    const CDialogLayout layout(6, 13);
    // With (6, 13), horizontal values scale by 6/4 and vertical ones by 13/8: 45 becomes 68, 40
    // becomes 65, 116 becomes 174, and 14 (22.75) becomes 23.
    EXPECT_EQ(layout.MapRect(45, 40, 116, 14), QRect(68, 65, 174, 23));
    EXPECT_EQ(layout.MapSize(187, 91), QSize(281, 148));
    // 45 units is 67.5 pixels: the left cell must not end short of the right.
    EXPECT_EQ(layout.MapRect(0, 0, 45, 8).right() + 1, layout.MapRect(45, 0, 85, 8).left());
}

TEST(DialogLayout, DialogFontCarriesChineseGlyphs)
{
    const QFontMetrics metrics(CDialogLayout::DialogFont());
    // inFont asks whether the font itself has the glyph.
    EXPECT_TRUE(metrics.inFont(QChar(0x82F1)));  // 英
    EXPECT_TRUE(metrics.inFont(QChar(0x96C4)));  // 雄
}

struct SDialogCase {
    const char* pName;
    std::function<std::unique_ptr<QDialog>()> make;
    QSize templateSize;
};

// Every dialog is its template's size, cannot be resized, and no text of
// its labels runs past its control.
TEST(Dialogs, AreTemplateSizedFixedAndUnclipped)
{
    static const CHeroList s_heroes;
    const std::vector<SDialogCase> cases = {
        {"name", [] { return std::make_unique<CQtNewHeroDlg>(); }, {187, 91}},
        {"board", [] { return std::make_unique<CQtHeroBoardDlg>(s_heroes); }, {225, 125}},
        {"about", [] { return std::make_unique<CQtAboutDlg>(); }, {230, 125}},
        {"rules", [] { return std::make_unique<CQtRulesDlg>(); }, {228, 133}},
    };
    const CDialogLayout layout;
    for (const SDialogCase& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::unique_ptr<QDialog> pDlg = c.make();
        const QSize expected = layout.MapSize(c.templateSize.width(), c.templateSize.height());
        EXPECT_EQ(pDlg->size(), expected);
        // Equal minimum and maximum sizes keep the dialog from being resized.
        EXPECT_EQ(pDlg->minimumSize(), expected);
        EXPECT_EQ(pDlg->maximumSize(), expected);
        EXPECT_FALSE(pDlg->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        EXPECT_FALSE(pDlg->isSizeGripEnabled());
        for (const QLabel* pLabel : pDlg->findChildren<QLabel*>()) {
            // Empty labels and word-wrapped ones are skipped, since wrapped text may be wider on
            // one line than its label.
            if (pLabel->text().isEmpty() || pLabel->wordWrap())
                continue;
            SCOPED_TRACE(pLabel->text().toStdString());
            const QFontMetrics metrics(pLabel->font());
            EXPECT_LE(metrics.horizontalAdvance(pLabel->text()), pLabel->width());
            EXPECT_LE(metrics.height(), pLabel->height());
            // Each checked label must also lie wholly inside the dialog's rectangle.
            EXPECT_TRUE(pDlg->rect().contains(pLabel->geometry()));
        }
    }
}

TEST(Dialogs, NameEditSitsWhereItsTemplatePutsIt)
{
    const CQtNewHeroDlg dlg;
    const CDialogLayout layout;
    EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("IDC_NAME"))->geometry(),
              layout.MapRect(45, 40, 116, 14));
}

// Every dialog holds the controls its description lists, in the same order
// (the first on top), each of its kind, where its rectangle puts it and
// with its text.
TEST(Dialogs, HoldTheDescribedControlsWhereTheDescriptionPutsThem)
{
    static const CHeroList s_heroes;
    struct SCase {
        const char* pName;
        std::function<std::unique_ptr<QDialog>()> make;
        std::vector<QtUi::Control> controls;
    };
    // Copies a description's controls into a vector, whatever container the description uses.
    const auto list = [](const auto& dialog) {
        return std::vector<QtUi::Control>(dialog.controls.begin(), dialog.controls.end());
    };
    const std::vector<SCase> cases = {
        {"name", [] { return std::make_unique<CQtNewHeroDlg>(); }, list(QtUi::kNewHero)},
        {"board", [] { return std::make_unique<CQtHeroBoardDlg>(s_heroes); }, list(QtUi::kHeroBoard)},
        {"about", [] { return std::make_unique<CQtAboutDlg>(); }, list(QtUi::kAboutBox)},
        {"rules", [] { return std::make_unique<CQtRulesDlg>(); }, list(QtUi::kRules)},
    };
    const CDialogLayout layout;
    using QtUi::ControlKind;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::unique_ptr<QDialog> pDlg = c.make();
        // Children run bottom first: the description's order backwards.
        std::vector<QWidget*> widgets;
        for (QObject* pChild : pDlg->children()) {
            // Only widget children are kept. Each one is inserted at the front, which reverses the
            // child order into the description's order.
            if (auto* pWidget = qobject_cast<QWidget*>(pChild))
                widgets.insert(widgets.begin(), pWidget);
        }
        // ASSERT, because the loop below indexes both lists.
        ASSERT_EQ(widgets.size(), c.controls.size());
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            SCOPED_TRACE(i);
            const QtUi::Control& control = c.controls[i];
            QWidget* pWidget = widgets[i];
            const QRect rect = layout.MapRect(control.x, control.y, control.cx, control.cy);
            // Icons are compared by position only; their size is not checked.
            if (control.kind == ControlKind::Icon)
                EXPECT_EQ(pWidget->pos(), rect.topLeft());
            else
                EXPECT_EQ(pWidget->geometry(), rect);
            const QString text = QString::fromUtf8(control.pText);
            switch (control.kind) {
            case ControlKind::Text: {
                auto* pLabel = qobject_cast<QLabel*>(pWidget);
                ASSERT_NE(pLabel, nullptr);
                EXPECT_EQ(pLabel->text(), text);
                // Only the horizontal part of the label's alignment is compared with
                // control.align.
                EXPECT_EQ(pLabel->alignment() & Qt::AlignHorizontal_Mask, control.align);
                break;
            }
            case ControlKind::Icon:
                ASSERT_NE(qobject_cast<QLabel*>(pWidget), nullptr);
                EXPECT_FALSE(qobject_cast<QLabel*>(pWidget)->pixmap().isNull());
                break;
            case ControlKind::Button:
            case ControlKind::DefaultButton: {
                auto* pButton = qobject_cast<QPushButton*>(pWidget);
                ASSERT_NE(pButton, nullptr);
                EXPECT_EQ(pButton->text(), text);
                EXPECT_EQ(pButton->isDefault(), control.kind == ControlKind::DefaultButton);
                break;
            }
            case ControlKind::Edit:
                EXPECT_NE(qobject_cast<QLineEdit*>(pWidget), nullptr);
                break;
            case ControlKind::TextBox:
                EXPECT_NE(qobject_cast<QPlainTextEdit*>(pWidget), nullptr);
                // The rules text must accept Tab focus, so the keyboard can reach it.
                EXPECT_TRUE(pWidget->focusPolicy() & Qt::TabFocus);
                break;
            case ControlKind::Rule:
            case ControlKind::Frame: {
                auto* pFrame = qobject_cast<QFrame*>(pWidget);
                ASSERT_NE(pFrame, nullptr);
                // A Rule must be a horizontal line, and a Frame a box.
                EXPECT_EQ(pFrame->frameShape(),
                          control.kind == ControlKind::Rule ? QFrame::HLine : QFrame::Box);
                break;
            }
            }
        }
    }
}

}  // namespace
