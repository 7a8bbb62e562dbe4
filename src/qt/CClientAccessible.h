// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <array>

#include "CBoardReader.h"

class CClientWidget;
class CPartAccessible;

// The client area as a screen reader sees it through Qt's accessibility
// (AT-SPI on Linux): a table of 9 x 9 cells, the two counters and the
// preview with their values, and a status line with what the last input
// did, all named by CBoardReader. The keyboard's focus cell is the
// accessible focus; a cell's action does what Space does on it. The parts
// that are not widgets are made once, with the client area's interface,
// and registered with Qt, which owns them from then on and hands them to
// clients by id.
//
// Each outcome is shown anew as a notification inside the status line:
// that is what a screen reader speaks at once without the focus moving,
// and, inside a status line, without announcing it as a notification.
class CClientAccessible : public QAccessibleWidget {
public:
    explicit CClientAccessible(CClientWidget* pWidget);
    ~CClientAccessible() override;

    // Qt's factory: an interface for the client area, none for the rest.
    static QAccessibleInterface* Create(const QString& className, QObject* pObject);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Tells Qt's clients what the reader found new.
    void RaiseEvents(const CBoardReader::CChange& change);

    CClientWidget* Widget() const;
    // The reader the client area was last given; null before.
    const CBoardReader* Reader() const;

private:
    static constexpr int kPartCount = CBoardReader::kPartCount;
    static constexpr int kCells = CBoardReader::kCellCount;

    std::array<CPartAccessible*, kPartCount> m_parts{};
    std::array<CPartAccessible*, kCells> m_cells{};
    CPartAccessible* m_pNotice = nullptr;
    std::array<QAccessible::Id, kPartCount + kCells + 1> m_ids{};

    friend class CPartAccessible;
    friend class CBoardTableAccessible;
    friend class CStatusAccessible;
};
