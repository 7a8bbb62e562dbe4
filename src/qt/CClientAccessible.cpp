// SPDX-License-Identifier: MIT
#include "CClientAccessible.h"

#include <QAccessibleTableInterface>
#include <QPointer>
#include <QWindow>

#include "CBoardGeometry.h"
#include "CBoardReader.h"
#include "CClientWidget.h"
#include "CGameView.h"

namespace {

// The length is passed explicitly, so the whole string is converted, including any NUL bytes, with
// no search for a terminator.
QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Qt's two-point constructor counts right and bottom as inside, so left 10 and right 20 give a
// width of 11.
QRect ClientRect(const CRect& rc)
{
    return QRect(QPoint(rc.left, rc.top), QPoint(rc.right, rc.bottom));
}

// row and col are counted from 1, as the cells pass them; each cell is kSquare on each side, in
// the surface's coordinates.
QRect CellRect(int row, int col)
{
    return QRect(CBoardGeometry::SquareLeft(col), CBoardGeometry::SquareTop(row),
                 CBoardGeometry::kSquare, CBoardGeometry::kSquare);
}

}  // namespace

// One part of the client area that is no widget of its own: a cell, the
// board, a counter, the preview, the status line or its notification, named
// by the reader as it stands. It lives as long as Qt keeps it, and may
// outlive the client area: then it is no longer valid.
class CPartAccessible : public QAccessibleInterface {
public:
    // rc is kept in surface coordinates and turned into screen coordinates only when rect() is
    // asked for. part picks which name the reader gives.
    CPartAccessible(CClientWidget* pWidget, QAccessible::Role role, QRect rc,
                    CBoardReader::Part part)
        : m_pWidget(pWidget), m_role(role), m_rc(rc), m_part(part)
    {
    }

    // The QPointer turns null when the widget is destroyed. From then on rect, window, parent,
    // text and Client answer empty or null, and state reports invisible.
    bool isValid() const override { return !m_pWidget.isNull(); }
    // No QObject of its own backs this part, which is why the client area registers each one by
    // hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_pWidget ? m_pWidget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        // This is the interface Qt keeps for the widget, which Create makes a CClientAccessible.
        return m_pWidget ? QAccessible::queryAccessibleInterface(m_pWidget.data()) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The name is asked of the reader at every call, so it follows the game with nothing cached
    // here. Every other kind of text is empty.
    QString text(QAccessible::Text t) const override
    {
        const CBoardReader* pReader = Reader();
        return t == QAccessible::Name && pReader ? FromUtf8(Name(*pReader)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Surface rect, then logical pixels, then the top-left corner mapped to the screen while the
    // logical size is kept.
    QRect rect() const override
    {
        if (!m_pWidget)
            return QRect();
        const QRect rc = m_pWidget->ToLogical(m_rc);
        return QRect(m_pWidget->mapToGlobal(rc.topLeft()), rc.size());
    }
    QAccessible::Role role() const override { return m_role; }
    // A part is never editable, and it is hidden whenever its widget is gone or not shown.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        if (!m_pWidget || !m_pWidget->isVisible())
            state.invisible = true;
        return state;
    }

protected:
    // The plain parts are named by their Part; cells override this to be named by their place.
    virtual std::string Name(const CBoardReader& reader) const { return reader.PartName(m_part); }

    // The static_cast relies on the widget's interface being the one Create builds for every
    // CClientWidget.
    CClientAccessible* Client() const
    {
        return m_pWidget ? static_cast<CClientAccessible*>(
                               QAccessible::queryAccessibleInterface(m_pWidget.data()))
                         : nullptr;
    }
    // From the widget itself: the client area's interface may still be
    // being made (Qt's debug output reads the parts as they are registered).
    const CBoardReader* Reader() const { return m_pWidget ? m_pWidget->Reader() : nullptr; }

    QPointer<CClientWidget> m_pWidget;

private:
    QAccessible::Role m_role;
    QRect m_rc;
    CBoardReader::Part m_part;
};

// The status line: the last outcome, with the notification that shows each
// new one as its only child.
class CStatusAccessible : public CPartAccessible {
public:
    // The rect spans the whole client window, which is why CClientAccessible::childAt passes over
    // this part.
    CStatusAccessible(CClientWidget* pWidget, const CClientAccessible& client)
        : CPartAccessible(pWidget, QAccessible::StatusBar,
                          QRect(0, 0, CClientWindow::kWidth, CClientWindow::kHeight),
                          CBoardReader::kOutcome),
          m_client(client)
    {
    }

    // The notice belongs to the client area; it is handed out only while the widget still exists.
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && isValid() ? m_client.m_pNotice : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        return pChild == m_client.m_pNotice ? 0 : -1;
    }

private:
    const CClientAccessible& m_client;
};

// The outcome as a notification inside the status line.
class CNoticeAccessible : public CPartAccessible {
public:
    // It has the same part, kOutcome, as the status line, so both carry the same name: the last
    // outcome.
    explicit CNoticeAccessible(CClientWidget* pWidget)
        : CPartAccessible(pWidget, QAccessible::Notification,
                          QRect(0, 0, CClientWindow::kWidth, CClientWindow::kHeight),
                          CBoardReader::kOutcome)
    {
    }

    // Going up through the client area's kOutcome part keeps this link in step with
    // CStatusAccessible::child, which gives this notice as child 0.
    QAccessibleInterface* parent() const override
    {
        const CClientAccessible* pClient = Client();
        return pClient ? pClient->child(CBoardReader::kOutcome) : nullptr;
    }
};

// A square of the board: named by its place and content, focusable, the
// focus while the keyboard's frame is on it; its action is Space's on it.
class CCellAccessible : public CPartAccessible,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface {
public:
    // row and col run from 1. The index functions below subtract 1, so row 2, col 2 reports
    // rowIndex 1 and columnIndex 1.
    CCellAccessible(CClientWidget* pWidget, int row, int col)
        : CPartAccessible(pWidget, QAccessible::Cell, CellRect(row, col), CBoardReader::kBoard),
          m_row(row),
          m_col(col)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = CPartAccessible::state();
        state.focusable = true;
        const CBoardReader* pReader = Reader();
        // The reader reports focus by place; a FocusRow of 0 matches no cell, because rows start
        // at 1.
        if (pReader && pReader->FocusRow() == m_row && pReader->FocusCol() == m_col)
            state.focused = true;
        return state;
    }
    // Only the table-cell and action interfaces are offered; any other type gets null.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col - 1; }
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        const CClientAccessible* pClient = Client();
        return pClient ? pClient->child(CBoardReader::kBoard) : nullptr;
    }
    // Making the board table the parent gives the tree the shape client area, board, cell. The
    // client area's own children list the board, never the cells.
    QAccessibleInterface* parent() const override { return table(); }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Any other action name is ignored, and so is a call made after the widget has gone.
    void doAction(const QString& name) override
    {
        if (name == pressAction() && m_pWidget)
            m_pWidget->ActOnCell(m_row, m_col);
    }

protected:
    std::string Name(const CBoardReader& reader) const override
    {
        return reader.CellName(m_row, m_col);
    }

private:
    int m_row;
    int m_col;
};

// The board: a table of 9 x 9 cells, row by row.
class CBoardTableAccessible : public CPartAccessible, public QAccessibleTableInterface {
public:
    // The board's rect is the square of kCells by kCells squares that starts at the board's
    // top-left corner.
    CBoardTableAccessible(CClientWidget* pWidget, const CClientAccessible& client)
        : CPartAccessible(pWidget, QAccessible::Table,
                          QRect(CBoardGeometry::kLeft, CBoardGeometry::kTop,
                                CBoardGeometry::kCells * CBoardGeometry::kSquare,
                                CBoardGeometry::kCells * CBoardGeometry::kSquare),
                          CBoardReader::kBoard),
          m_client(client)
    {
    }

    // Cells are indexed row by row from 0: index equals (row - 1) * kCells + (col - 1) for the
    // 1-based place.
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < CClientAccessible::kCells && isValid() ? m_client.m_cells[index]
                                                                             : nullptr;
    }
    int childCount() const override { return CClientAccessible::kCells; }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        for (int i = 0; i < CClientAccessible::kCells; ++i)
            if (m_client.m_cells[i] == pChild)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!m_pWidget)
            return nullptr;
        // The point comes in screen coordinates. It is mapped to the widget, then to the surface
        // that CBoardGeometry measures.
        const QPoint at = m_pWidget->ToSurface(m_pWidget->mapFromGlobal(QPoint(x, y)));
        int row = 0;
        int col = 0;
        // CellAt yields 1-based row and col, while cellAt takes them from 0, hence the minus 1.
        return CBoardGeometry::CellAt(at.x(), at.y(), row, col) ? cellAt(row - 1, col - 1) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = CPartAccessible::state();
        state.focusable = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // For example, with 9 cells a side, row 2, column 3 is child 2 * 9 + 3 = 21. Anything off the
    // board gives null.
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const int cells = CBoardGeometry::kCells;
        return row >= 0 && row < cells && column >= 0 && column < cells ? child(row * cells + column)
                                                                        : nullptr;
    }
    int columnCount() const override { return CBoardGeometry::kCells; }
    int rowCount() const override { return CBoardGeometry::kCells; }
    // Nothing on the board can be selected, so every selection query is empty and every select or
    // unselect call fails.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The set of cells never changes, so there is no model change to follow.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    const CClientAccessible& m_client;
};

// Every part, every cell and the one notice are made here once and live as long as this object.
CClientAccessible::CClientAccessible(CClientWidget* pWidget)
    : QAccessibleWidget(pWidget, QAccessible::Client)
{
    using Part = CBoardReader::Part;
    // m_parts is indexed by the Part value, so child(kBoard) and m_parts[part] in RaiseEvents find
    // the right interface.
    m_parts[Part::kBoard] = new CBoardTableAccessible(pWidget, *this);
    m_parts[Part::kBalls] = new CPartAccessible(pWidget, QAccessible::StaticText,
                                                ClientRect(CGameView::kBallsRect), Part::kBalls);
    m_parts[Part::kPreview] = new CPartAccessible(
        pWidget, QAccessible::StaticText, ClientRect(CGameView::kPreviewRect), Part::kPreview);
    m_parts[Part::kScore] = new CPartAccessible(pWidget, QAccessible::StaticText,
                                                ClientRect(CGameView::kScoreRect), Part::kScore);
    m_parts[Part::kOutcome] = new CStatusAccessible(pWidget, *this);
    // The notice is kept out of m_parts and is reached only as the status line's child.
    m_pNotice = new CNoticeAccessible(pWidget);
    // With 9 cells a side, i = 10 gives row 2, col 2, and i = 80 gives row 9, col 9.
    for (int i = 0; i < kCells; ++i)
        m_cells[i] = new CCellAccessible(pWidget, i / CBoardGeometry::kCells + 1,
                                         i % CBoardGeometry::kCells + 1);
    // n runs through the parts, then the cells, then the notice, so m_ids holds one id for each,
    // in that order.
    std::size_t n = 0;
    for (CPartAccessible* pPart : m_parts)
        m_ids[n++] = QAccessible::registerAccessibleInterface(pPart);
    for (CPartAccessible* pCell : m_cells)
        m_ids[n++] = QAccessible::registerAccessibleInterface(pCell);
    m_ids[n] = QAccessible::registerAccessibleInterface(m_pNotice);
}

CClientAccessible::~CClientAccessible()
{
    // Qt deletes what is registered; the parts go with the client area.
    for (QAccessible::Id id : m_ids)
        QAccessible::deleteAccessibleInterface(id);
}

// A null result for any other object leaves that object to the interfaces Qt would make otherwise.
// The key is not used.
QAccessibleInterface* CClientAccessible::Create(const QString&, QObject* pObject)
{
    auto* pWidget = qobject_cast<CClientWidget*>(pObject);
    return pWidget ? new CClientAccessible(pWidget) : nullptr;
}

// This cast holds because the only constructor takes a CClientWidget.
CClientWidget* CClientAccessible::Widget() const
{
    return static_cast<CClientWidget*>(widget());
}

const CBoardReader* CClientAccessible::Reader() const
{
    return Widget()->Reader();
}

// Only the parts count; the cells hang under the board table.
int CClientAccessible::childCount() const
{
    return kPartCount;
}

QAccessibleInterface* CClientAccessible::child(int index) const
{
    return index >= 0 && index < kPartCount ? m_parts[index] : nullptr;
}

int CClientAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    for (int i = 0; i < kPartCount; ++i)
        if (m_parts[i] == pChild)
            return i;
    return -1;
}

// The status line is skipped because its rect covers the whole window and would hide every other
// part. The first part whose rect holds the point wins.
QAccessibleInterface* CClientAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < kPartCount; ++i)
        if (i != CBoardReader::kOutcome && m_parts[i]->rect().contains(x, y))
            return m_parts[i];
    return nullptr;
}

QAccessibleInterface* CClientAccessible::focusChild() const
{
    const CBoardReader* pReader = Reader();
    if (!pReader || pReader->FocusRow() == 0)
        return nullptr;
    // The reader's focus is 1-based, so row 3, col 5 on a 9-wide board is cell (3 - 1) * 9 + 5 - 1
    // = 22.
    return m_cells[(pReader->FocusRow() - 1) * CBoardGeometry::kCells + pReader->FocusCol() - 1];
}

// Name changes for cells and parts go out first, then a focus move, then the outcome, which the
// order below explains.
void CClientAccessible::RaiseEvents(const CBoardReader::CChange& change)
{
    // Each call builds a fresh event for one interface and hands it straight to Qt.
    const auto tell = [](QAccessibleInterface* pPart, QAccessible::Event type) {
        QAccessibleEvent event(pPart, type);
        QAccessible::updateAccessibility(&event);
    };
    for (int i : change.cells)
        tell(m_cells[i], QAccessible::NameChanged);
    for (CBoardReader::Part part : change.parts)
        tell(m_parts[part], QAccessible::NameChanged);
    // The focus first: a reader cuts short what it was saying when the
    // focus moves, and the outcome is to be heard whole.
    if (change.bFocusMoved) {
        QAccessibleInterface* pFocus = focusChild();
        // When no cell holds the focus, the client area itself takes it.
        tell(pFocus ? pFocus : this, QAccessible::Focus);
    }
    // The status line's and the notice's names are updated before ObjectShow, so that the notice
    // is shown with its new text.
    if (change.bOutcome) {
        tell(m_parts[CBoardReader::kOutcome], QAccessible::NameChanged);
        tell(m_pNotice, QAccessible::NameChanged);
        tell(m_pNotice, QAccessible::ObjectShow);
    }
}
