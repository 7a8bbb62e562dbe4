// SPDX-License-Identifier: MIT
#include "CClientWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "CAppInput.h"
#include "CClientAccessible.h"
#include "CDC.h"
#include "CStartupProbe.h"

CClientWidget::CClientWidget(QWidget& parent, CAppInput& input) : QWidget(&parent), m_input(input)
{
    setFixedSize(kWidth, kHeight);
    // Every pixel comes from the surface; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A screen reader sees the board, counters and preview through their
    // own interfaces rather than as one picture.
    static const bool bFactory = (QAccessible::installFactory(&CClientAccessible::Create), true);
    static_cast<void>(bFactory);
}

void CClientWidget::OnReadingChanged(const CBoardReader& reader, const CBoardReader::CChange& change)
{
    m_pReader = &reader;
    // Nothing is made for accessibility until a client asks; one made later
    // reads the names as they are then.
    if (!QAccessible::isActive())
        return;
    if (auto* pClient = dynamic_cast<CClientAccessible*>(QAccessible::queryAccessibleInterface(this)))
        pClient->RaiseEvents(change);
}

void CClientWidget::TellFocusAgain()
{
    if (!m_pReader || !isActiveWindow())
        return;
    CBoardReader::CChange change;
    change.bFocusMoved = true;
    OnReadingChanged(*m_pReader, change);
}

void CClientWidget::ActOnCell(int row, int col)
{
    QTimer::singleShot(0, this, [this, row, col] { m_input.OnCellAction(row, col); });
}

void CClientWidget::OnDrawn(const CRect& rc)
{
    m_bShowOnly = true;
    repaint(ToLogical(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top)));
    m_bShowOnly = false;
}

void CClientWidget::paintEvent(QPaintEvent* pEvent)
{
    if (!m_bShowOnly) {
        CDC dc(Surface());
        m_input.OnPaint(dc);
    }
    const CSurface& surface = Surface();
    const QImage image(reinterpret_cast<const uchar*>(surface.Bits()), surface.Width(),
                       surface.Height(), surface.Width() * 4, QImage::Format_RGB32);
    // At the screen's factor logical pixels are surface pixels; on a dense
    // screen the painter multiplies them by a whole factor, and without
    // smoothing each one becomes a crisp block. The player's factor scales
    // the surface to its whole number of device pixels the same way.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal factor = Scale() / devicePixelRatioF();
    if (qFuzzyCompare(factor, 1.0)) {
        painter.drawImage(pEvent->rect(), image, pEvent->rect());
    } else {
        painter.scale(factor, factor);
        const QRect source =
            QRectF(QRectF(pEvent->rect()).topLeft() / factor, QSizeF(pEvent->rect().size()) / factor)
                .toAlignedRect()
                .intersected(image.rect());
        painter.drawImage(source, image, source);
    }
    CStartupProbe::OnPainted();
}

int CClientWidget::SystemScale() const
{
    return std::max(1, qRound(devicePixelRatioF()));
}

int CClientWidget::Scale() const
{
    return m_nScale > 0 ? m_nScale : SystemScale();
}

void CClientWidget::SetScale(int nScale)
{
    m_nScale = nScale;
    setFixedSize(ToLogical(QRect(0, 0, kWidth, kHeight)).size());
    update();
}

QRect CClientWidget::ToLogical(const QRect& rc) const
{
    const qreal factor = Scale() / devicePixelRatioF();
    return QRectF(QPointF(rc.topLeft()) * factor, QSizeF(rc.size()) * factor).toAlignedRect();
}

QPoint CClientWidget::ToSurface(const QPoint& at) const
{
    const qreal factor = Scale() / devicePixelRatioF();
    return QPoint(static_cast<int>(std::floor(at.x() / factor)),
                  static_cast<int>(std::floor(at.y() / factor)));
}

void CClientWidget::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // Qt gives logical pixels, in fractions on a dense screen; the input
    // takes the device pixel under the pointer.
    const QPointF pos = pEvent->position() * devicePixelRatioF();
    const int x = static_cast<int>(std::floor(pos.x()));
    const int y = static_cast<int>(std::floor(pos.y()));
    if (pEvent->button() == Qt::LeftButton)
        m_input.OnClick(x, y);
    else if (pEvent->button() == Qt::RightButton)
        m_input.OnRightClick(x, y);
}
