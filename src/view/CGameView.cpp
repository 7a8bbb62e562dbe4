// SPDX-License-Identifier: MIT
#include "CGameView.h"

#include <utility>

#include "CBitmap.h"
#include "CBoardGeometry.h"
#include "CGame.h"
#include "CResources.h"
#include "resource.h"

// The panels keep a pointer to m_ballStrip rather than their own strip, so SetBallStrip's move
// into this member reaches them all without another call; that pointer is also why the view cannot
// be copied.
CGameView::CGameView(CSurface ballStrip) : m_ballStrip(std::move(ballStrip))
{
    m_ballsPanel.SetBallStrip(&m_ballStrip);
    m_previewPanel.SetBallStrip(&m_ballStrip);
    m_scorePanel.SetBallStrip(&m_ballStrip);
    m_boardPanel.SetBallStrip(&m_ballStrip);
}

CSurface CGameView::LoadBallStrip(bool bMarked)
{
    const auto resource =
        FindEmbeddedResource(CResourceType::Bitmap, bMarked ? IDB_BALLS_MARKED : IDB_BALLS);
    CBitmap bitmap;
    // A missing resource or a failed decode both give an empty surface.
    if (resource && bitmap.Decode(resource->pData, resource->nSize))
        return bitmap.TakeSurface();
    return CSurface();
}

void CGameView::Attach(CClientWindow* pWnd)
{
    m_pWnd = pWnd;
    // The counters and the preview get a filled interior (last argument true); the board,
    // initialised below, does not.
    const auto init = [pWnd](CPanel& panel, const CRect& rc) {
        panel.Init(pWnd, rc.left, rc.top, rc.right, rc.bottom, true);
    };
    init(m_ballsPanel, kBallsRect);
    init(m_previewPanel, kPreviewRect);
    init(m_scorePanel, kScoreRect);
    // The board's frame rings the squares.
    constexpr std::int32_t frame = CBoardPanel::kFrame;
    m_boardPanel.Init(pWnd, CBoardGeometry::kLeft - frame, CBoardGeometry::kTop - frame,
                      CBoardGeometry::kRight + frame, CBoardGeometry::kBottom + frame, false);
}

void CGameView::Paint(CDC& dc, const CGame& game) const
{
    // Each panel's Draw comes before its balls, so the frame does not cover them.
    m_boardPanel.Draw(dc);
    for (std::int32_t r = 1; r <= 9; ++r) {
        for (std::int32_t c = 1; c <= 9; ++c) {
            const std::uint8_t value = game.Cell(r, c);
            if (value != CELL_EMPTY)
                m_boardPanel.DrawBall(dc, CBoardPanel::BallX(c), CBoardPanel::BallY(r), value);
        }
    }
    m_previewPanel.Draw(dc);
    for (int i = 0; i < 3; ++i) {
        // A Next of 0 is an empty slot and draws no ball, as 0 means none in CPreviewPanel's
        // slots.
        if (game.Next(i) != 0)
            m_previewPanel.DrawBall(dc, CPreviewPanel::SlotX(i), CPreviewPanel::kSlotY, game.Next(i));
    }
    m_ballsPanel.Draw(dc);
    m_scorePanel.Draw(dc);
}

void CGameView::PaintNow(const CGame& game)
{
    // The panels note what this paint shows before the window check, so PaintAsShown stays right
    // even without a window.
    m_bPainted = true;
    m_boardPanel.Remember(game);
    std::uint8_t next[3];
    for (int i = 0; i < 3; ++i)
        next[i] = game.Next(i);
    m_previewPanel.Remember(next);
    m_ballsPanel.Remember();
    m_scorePanel.Remember();
    if (!m_pWnd)
        return;
    CDC dc = m_pWnd->GetDC();
    Paint(dc, game);
    m_pWnd->ReleaseDC(dc);
}

void CGameView::PaintAsShown(CDC& dc) const
{
    // Before any PaintNow nothing has been noted, so only the focus frame is drawn.
    if (!m_bPainted) {
        m_boardPanel.DrawFocus(dc);
        return;
    }
    m_boardPanel.DrawAsShown(dc);
    m_previewPanel.DrawAsShown(dc);
    m_ballsPanel.DrawAsShown(dc);
    m_scorePanel.DrawAsShown(dc);
}
