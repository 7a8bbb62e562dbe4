// SPDX-License-Identifier: MIT
#include "CQtHeroBoardDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "CDialogLayout.h"
#include "CGbk.h"
#include "CHeroList.h"
#include "Texts.h"

namespace {

// Builds a cell's object name from its column and zero-based row, so RowName("balls", 3) gives
// "balls3".
QString RowName(const char* pColumn, int nRow)
{
    return QString::fromLatin1(pColumn) + QString::number(nRow);
}

}  // namespace

CQtHeroBoardDlg::CQtHeroBoardDlg(const CHeroList& heroes, QWidget* pParent) : QDialog(pParent)
{
    // If the list's capacity changes without kRows, the build fails instead of leaving places
    // without a row.
    static_assert(kRows == CHeroList::kMaxRecords, "one row per place");
    const CDialogControls controls = CDialogLayout().Build(*this, QtUi::kHeroBoard);
    for (int r = 0; r < kRows; ++r) {
        // Each column's IDs are taken as consecutive from its row-0 ID.
        m_apName[r] = controls.Get<QLabel>(IDC_HERO_NAME0 + r);
        m_apScore[r] = controls.Get<QLabel>(IDC_HERO_SCORE0 + r);
        m_apBalls[r] = controls.Get<QLabel>(IDC_HERO_BALLS0 + r);
        m_apName[r]->setObjectName(RowName("name", r));
        m_apScore[r]->setObjectName(RowName("score", r));
        m_apBalls[r]->setObjectName(RowName("balls", r));
        // The name cell stands for its row to a screen reader; a label
        // draws no focus frame, so the board looks as it always did.
        m_apName[r]->setFocusPolicy(Qt::TabFocus);
    }
    FillRows(heroes);
}

int CQtHeroBoardDlg::DoModal()
{
    return exec();
}

void CQtHeroBoardDlg::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bEnter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
    // The keypad flag is masked out so keypad Enter and arrows count as plain; with Ctrl, Shift or
    // Alt the key goes to QDialog.
    const bool bPlain = (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (bEnter && bPlain) {
        accept();
        return;
    }
    if (bPlain && (pEvent->key() == Qt::Key_Up || pEvent->key() == Qt::Key_Down)) {
        StepRow(pEvent->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CQtHeroBoardDlg::StepRow(int nStep)
{
    // Only a focused name cell moves the focus; with the focus elsewhere the arrow does nothing.
    for (int r = 0; r < kRows; ++r) {
        if (m_apName[r]->hasFocus()) {
            // Clamping keeps the ends in place: Up on row 0 stays on row 0, Down on row 9 stays on
            // row 9.
            m_apName[std::clamp(r + nStep, 0, kRows - 1)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CQtHeroBoardDlg::FillRows(const CHeroList& heroes)
{
    auto it = heroes.Records().begin();
    // Records fill rows in list order; once they run out, the remaining rows only get empty
    // accessible names.
    for (int r = 0; r < kRows; ++r) {
        // Places are one-based for the reader: row 0 is place 1.
        const QString place = QString::number(r + 1);
        if (it == heroes.Records().end()) {
            // Read as empty, not as the dots it shows.
            const QString empty = QString::fromUtf8(TXT_READ_EMPTY);
            m_apName[r]->setAccessibleName(QString::fromUtf8(TXT_READ_HERO_EMPTY).arg(place));
            m_apScore[r]->setAccessibleName(empty);
            m_apBalls[r]->setAccessibleName(empty);
            continue;
        }
        const CHeroRecord& record = **it++;
        // Names are held as GBK and converted to UTF-8 before Qt sees them.
        const QString name = QString::fromStdString(CGbk::GbkToUtf8(record.GetName()));
        const QString score = QString::number(record.GetScore());
        const QString balls = QString::number(record.GetBalls());
        m_apName[r]->setText(name);
        m_apScore[r]->setText(score);
        m_apBalls[r]->setText(balls);
        // One pass, so that a name holding "%2" stays as it is.
        m_apName[r]->setAccessibleName(
            QString::fromUtf8(TXT_READ_HERO).arg(place, name, score, balls));
    }
}
