// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QDialog;

// A title bar drawn by the game itself, for a frameless window: the
// window's icon and title, a minimise button (the main window's only) and a
// close button, in the palette and style of the rest of the window, and no
// maximise button: every window of the game has one size. Dragging it
// anywhere off the buttons hands the window to the window system to move.
class CTitleBar : public QWidget {
    Q_OBJECT

public:
    enum class Button { None, Minimise, Close };
    enum class Buttons { MinimiseAndClose, CloseOnly };

    explicit CTitleBar(QWidget& window, Buttons buttons = Buttons::MinimiseAndClose);

    // Whether the game draws its windows' title bars. Qt's Wayland plugin
    // draws the decorations itself wherever the compositor leaves them to
    // its clients (Weston, GNOME), with a maximise button whatever the
    // window's flags say; whether the compositor would draw them instead is
    // not something Qt tells a client. So on Wayland the game draws its own,
    // unless the environment settles the decorations otherwise:
    // QT_WAYLAND_DISABLE_WINDOWDECORATION (the compositor, or nobody, draws
    // them) or QT_WAYLAND_DECORATION (the player chose Qt's plugin). Window
    // managers on X11 and Windows draw the caption as the flags ask.
    static bool IsDrawnByGame();
    // Where the game draws the title bars: the dialog or message box loses
    // the platform's and gets a bar with a close button, which closes it as
    // Esc does. Its controls, placed or laid out, move down below the bar.
    static void FrameDialog(QDialog& dlg);
    // The same, whatever the platform.
    static void PutOnDialog(QDialog& dlg);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QRect ButtonRect(Button button) const;

signals:
    void MinimiseClicked();
    void CloseClicked();

protected:
    bool event(QEvent* pEvent) override;
    // A dialog's bar follows the dialog's width.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    Button ButtonAt(const QPoint& pos) const;
    void SetHovered(Button button);
    void PaintButton(QPainter& painter, Button button) const;

    QWidget& m_window;
    const Buttons m_buttons;
    Button m_hovered = Button::None;
    // The button the left button went down on, until it comes up.
    Button m_pressed = Button::None;
};
