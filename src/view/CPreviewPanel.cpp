// SPDX-License-Identifier: MIT
#include "CPreviewPanel.h"

void CPreviewPanel::Push(std::uint8_t colour)
{
    m_shown[0] = m_shown[1];
    m_shown[1] = m_shown[2];
    m_shown[2] = colour;
    DrawNow([&](CDC& dc) {
        // Slots 2 and 3 move to 1 and 2 as they are on screen; the new disc
        // covers whatever slot 3 showed, so it is not cleared first.
        dc.BitBlt(SlotX(0), kSlotY, 2 * kBallSize, kBallSize, dc, SlotX(1), kSlotY, SRCCOPY);
        DrawBall(dc, SlotX(2), kSlotY, colour);
    });
}

void CPreviewPanel::Remember(const std::uint8_t next[3])
{
    for (int i = 0; i < 3; ++i)
        m_shown[i] = next[i];
}

void CPreviewPanel::DrawAsShown(CDC& dc) const
{
    Draw(dc);
    for (int i = 0; i < 3; ++i)
        if (m_shown[i] != 0)
            DrawBall(dc, SlotX(i), kSlotY, m_shown[i]);
}
