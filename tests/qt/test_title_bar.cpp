// SPDX-License-Identifier: MIT
// The title bar the game draws itself where the window system leaves that to
// it: a button acts when the left button comes up over the button it went
// down on, as push buttons do, and not otherwise.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "AppTestSupport.h"
#include "CQtAboutDlg.h"
#include "CTitleBar.h"

namespace {

using Button = CTitleBar::Button;

struct ClickCase {
    const char* name;
    Button pressed;  // None: the bar beside its title
    Button released;
    Qt::MouseButton mouseButton;
    int nMinimised;
    int nClosed;
};

constexpr ClickCase kClicks[] = {
    {"minimise", Button::Minimise, Button::Minimise, Qt::LeftButton, 1, 0},
    {"close", Button::Close, Button::Close, Qt::LeftButton, 0, 1},
    {"slid from minimise onto close", Button::Minimise, Button::Close, Qt::LeftButton, 0, 0},
    {"slid off close onto the bar", Button::Close, Button::None, Qt::LeftButton, 0, 0},
    {"pressed on the bar, released on close", Button::None, Button::Close, Qt::LeftButton, 0, 0},
    {"right button on close", Button::Close, Button::Close, Qt::RightButton, 0, 0},
};

TEST(TitleBarTest, AButtonActsOnlyWhenReleasedOverTheButtonPressed)
{
    QWidget window;
    CTitleBar bar(window);
    bar.setGeometry(0, 0, 308, bar.sizeHint().height());
    window.resize(bar.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto at = [&](Button button) {
        return button == Button::None ? QPoint(bar.width() / 4, bar.height() / 2)
                                      : bar.ButtonRect(button).center();
    };
    ASSERT_TRUE(bar.rect().contains(bar.ButtonRect(Button::Minimise)));
    ASSERT_TRUE(bar.rect().contains(bar.ButtonRect(Button::Close)));
    ASSERT_FALSE(bar.ButtonRect(Button::Minimise).intersects(bar.ButtonRect(Button::Close)));

    for (const ClickCase& c : kClicks) {
        int nMinimised = 0;
        int nClosed = 0;
        const auto minimised =
            QObject::connect(&bar, &CTitleBar::MinimiseClicked, [&] { ++nMinimised; });
        const auto closed = QObject::connect(&bar, &CTitleBar::CloseClicked, [&] { ++nClosed; });
        QTest::mousePress(&bar, c.mouseButton, Qt::NoModifier, at(c.pressed));
        QTest::mouseMove(&bar, at(c.released));
        QTest::mouseRelease(&bar, c.mouseButton, Qt::NoModifier, at(c.released));
        EXPECT_EQ(nMinimised, c.nMinimised) << c.name;
        EXPECT_EQ(nClosed, c.nClosed) << c.name;
        QObject::disconnect(minimised);
        QObject::disconnect(closed);
    }
}

// A dialog with the game's bar: only close, which closes the dialog; the
// controls keep their places below the bar, and the dialog grows by it.
TEST(TitleBarTest, ADialogsBarHasOnlyCloseAndStandsAboveTheControls)
{
    CQtAboutDlg dlg(nullptr);
    const QSize before = dlg.size();
    std::map<QWidget*, QRect> placed;
    for (QWidget* pChild : dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        placed[pChild] = pChild->geometry();
    ASSERT_FALSE(placed.empty());

    CTitleBar::PutOnDialog(dlg);
    auto* pBar = dlg.findChild<CTitleBar*>();
    ASSERT_NE(pBar, nullptr);
    const int nBar = pBar->height();
    ASSERT_GT(nBar, 0);
    EXPECT_EQ(dlg.size(), before + QSize(0, nBar));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "the dialog can be resized";
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    for (const auto& [pChild, rect] : placed)
        EXPECT_EQ(pChild->geometry(), rect.translated(0, nBar)) << pChild->metaObject()->className();

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(pBar->geometry(), QRect(0, 0, dlg.width(), nBar));
    EXPECT_TRUE(pBar->ButtonRect(CTitleBar::Button::Minimise).isEmpty());
    bool bRejected = false;
    QObject::connect(&dlg, &QDialog::rejected, [&] { bRejected = true; });
    const QPoint close = pBar->ButtonRect(CTitleBar::Button::Close).center();
    QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, close);
    EXPECT_TRUE(bRejected);
    EXPECT_FALSE(dlg.isVisible());
}

// A message box lays itself out: its text and button stand below the bar,
// which spans the box however wide the text makes it.
TEST(TitleBarTest, AMessageBoxLaysItselfOutBelowTheBar)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvo"),
                    QStringLiteral("A notice long enough to widen the box past its least width."),
                    QMessageBox::NoButton);
    QPushButton* pOk = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    CTitleBar::PutOnDialog(box);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    auto* pBar = box.findChild<CTitleBar*>();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->geometry(), QRect(0, 0, box.width(), pBar->sizeHint().height()));
    for (QWidget* pChild : box.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pChild != pBar && pChild->isVisible()) {
            EXPECT_GE(pChild->y(), pBar->height()) << pChild->metaObject()->className();
        }
    }
    EXPECT_GE(pOk->mapTo(&box, QPoint()).y(), pBar->height());
    EXPECT_LE(pOk->mapTo(&box, QPoint(0, pOk->height())).y(), box.height());
}

}  // namespace
