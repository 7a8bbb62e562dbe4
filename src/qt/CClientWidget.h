// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "CBoardReader.h"
#include "CClientWindow.h"

class CAppInput;

// The main window's client area: shows the 308 x 348 surface the panels draw
// on, pixel for pixel (scaled by a whole factor on a dense screen), and
// hands paint requests and mouse releases, in device pixels, to the input.
class CClientWidget : public QWidget, public CClientWindow {
    Q_OBJECT

public:
    CClientWidget(QWidget& parent, CAppInput& input);

    // Device pixels per surface pixel: the player's factor, or the
    // screen's whole factor.
    int Scale() const;
    // The screen's whole factor.
    int SystemScale() const;
    // From now on nScale device pixels per surface pixel, 0 for the
    // screen's; the widget takes its size and is repainted.
    void SetScale(int nScale);
    // A rectangle of the surface in the widget's logical pixels, and a
    // logical point back in surface pixels.
    QRect ToLogical(const QRect& rc) const;
    QPoint ToSurface(const QPoint& at) const;

    // What a screen reader reads of the client area has changed; reader
    // stays valid while the widget lives.
    void OnReadingChanged(const CBoardReader& reader, const CBoardReader::CChange& change);
    const CBoardReader* Reader() const { return m_pReader; }
    // The window is active again (back from the tray, a dialog closed): a
    // screen reader has just announced the window, and is told the focus
    // cell once more so that the player hears where the board stands.
    void TellFocusAgain();
    // A screen reader's action on a cell: done from the event loop, once
    // the reader's call has been answered.
    void ActOnCell(int row, int col);

protected:
    // The panels have just drawn rc: put it on the screen before returning,
    // since a move is animated without going back to the event loop.
    void OnDrawn(const CRect& rc) override;

    void paintEvent(QPaintEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    CAppInput& m_input;
    const CBoardReader* m_pReader = nullptr;
    // Set while an immediate update is shown: the surface already holds the
    // picture, and drawing the game anew would undo a blink's hidden phase.
    bool m_bShowOnly = false;
    // The player's factor, 0 for the screen's.
    int m_nScale = 0;
};
