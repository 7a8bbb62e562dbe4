// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <memory>

#include "CBoardReader.h"

class CClientArea;

// The client area as a screen reader sees it on Windows, through Active
// Accessibility (IAccessible), with the names CBoardReader gives:
//
//     client area           ROLE_SYSTEM_CLIENT, what WM_GETOBJECT hands out
//       1 board             ROLE_SYSTEM_TABLE, named 棋盘
//           81 cells        ROLE_SYSTEM_CELL, row by row, the focus cell focused
//       2 balls counter     ROLE_SYSTEM_STATICTEXT
//       3 preview           ROLE_SYSTEM_STATICTEXT
//       4 score counter     ROLE_SYSTEM_STATICTEXT
//       5 last outcome      ROLE_SYSTEM_STATUSBAR
//           the outcome     ROLE_SYSTEM_ALERT, named as its status line
//
// The outcome is said without taking the focus from the cell: a new one
// raises EVENT_SYSTEM_ALERT, which readers speak for an object whose role
// is alert. The status line keeps its own role, where a reader's "read the
// status bar" looks; the alert is its one child rather than a sixth part,
// so that nobody walking the client area meets the outcome twice.
//
// Every part is an object of its own rather than a simple element: a cell
// is then a child of the board, as in a table, and an event can still name
// it by one id on the client area (OBJID_CLIENT), whose accChild answers
// for the parts (1..5), for every cell (CellId) and for the alert
// (kAlertId) alike. That is what a client does with an event:
// AccessibleObjectFromEvent asks the client area's accChild for the id it
// was given.
//
// A cell's default action is the one Space has on it; the window gets it
// as kCellActionMessage (wParam the row, lParam the column), posted, so
// that the game moves from the window's own loop and not inside the
// client's call.
//
// The objects may outlive the window (a client holds them as long as it
// likes): they share a link with this class that Disconnect cuts, after
// which they answer RPC_E_DISCONNECTED and touch nothing.
class CBoardAccessibility {
public:
    // The ids, on OBJID_CLIENT, that events and accChild name the parts by.
    enum : LONG {
        kBoardId = 1,
        kBallsId,
        kPreviewId,
        kScoreId,
        kOutcomeId,
        kPartCount = kOutcomeId,
        kAlertId
    };
    static constexpr LONG kFirstCellId = 0x100;
    static constexpr UINT kCellActionMessage = WM_APP + 1;
    static constexpr LONG CellId(int row, int col)
    {
        return kFirstCellId + (row - 1) * CBoardGeometry::kCells + col - 1;
    }

    CBoardAccessibility();
    ~CBoardAccessibility();
    CBoardAccessibility(const CBoardAccessibility&) = delete;
    CBoardAccessibility& operator=(const CBoardAccessibility&) = delete;

    // The window and its client area, whose scale places the parts on the
    // screen; both must live until Disconnect.
    void Connect(HWND hWnd, const CClientArea& client);
    // WM_DESTROY: the objects handed out no longer reach the window.
    void Disconnect();

    // WM_GETOBJECT: the client area's object for OBJID_CLIENT, 0 (for the
    // system's default) for everything else.
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);

    // Tells clients through NotifyWinEvent what change says is new (names
    // of cells, counters and preview, the focus cell, a new outcome);
    // nothing is told while the window is hidden. reader gives the names
    // and must stay valid until the next call or Disconnect.
    void OnReadingChanged(const CBoardReader& reader, const CBoardReader::CChange& change);

    // What the objects see: null once disconnected.
    struct CLink {
        HWND hWnd = nullptr;
        const CClientArea* pClient = nullptr;
        const CBoardReader* pReader = nullptr;
    };

private:
    std::shared_ptr<CLink> m_pLink;
    // COM, started on this thread by the first request, ended with the window.
    bool m_bComStarted = false;
};
