// SPDX-License-Identifier: MIT
#include "CGameSession.h"

#include <algorithm>

#include "CBoardGeometry.h"
#include "CResources.h"
#include "CSoundPlayer.h"
#include "CWaveFile.h"

namespace {

const char* const kConfigSection = "CONFIG";
const char* const kSoundKey = "PlaySound";
// 1 for on; anything else, or no key, is off.
const char* const kMarksKey = "ColourMarks";
// 1 to CGameSession::kMaxZoom; anything else, or no key, follows the system.
const char* const kZoomKey = "Zoom";

}  // namespace

CGameSession::CGameSession(CGameOutput& output, CHeroPrompt& prompt, CSoundPlayer* pPlayer)
    : m_view(CGameView::LoadBallStrip()), m_pPlayer(pPlayer)
{
    m_game.SetOutput(&output);
    m_heroes.SetPrompt(&prompt);
}

// Nothing may reach the binding while it is being torn down.
CGameSession::~CGameSession()
{
    m_game.SetOutput(nullptr);
    m_heroes.SetPrompt(nullptr);
    m_heroes.SetProfile(nullptr);
}

void CGameSession::OnKey(CKey key)
{
    switch (key) {
    case CKey::Left:
        MoveFocus(0, -1);
        return;
    case CKey::Right:
        MoveFocus(0, 1);
        return;
    case CKey::Up:
        MoveFocus(-1, 0);
        return;
    case CKey::Down:
        MoveFocus(1, 0);
        return;
    case CKey::Space:
    case CKey::Enter:
        // A player who cannot see the focus does not know what the key
        // would act on: the first press shows it.
        if (!m_bFocusShown)
            MoveFocus(0, 0);
        else
            m_game.OnClick(m_focusRow, m_focusCol);
        return;
    case CKey::Backspace:
    case CKey::Delete:
        // Putting a ball down needs no cell.
        m_game.OnRightClick();
        return;
    case CKey::Home:
    case CKey::End:
    case CKey::BoardHome:
    case CKey::BoardEnd: {
        // A place of its own, not a step: the frame goes there at once,
        // Home and End in the row where it stands (or would show).
        if (!m_bFocusShown)
            MoveFocus(0, 0);
        const bool bFirst = key == CKey::Home || key == CKey::BoardHome;
        if (key == CKey::BoardHome || key == CKey::BoardEnd)
            m_focusRow = bFirst ? 1 : CBoardGeometry::kCells;
        m_focusCol = bFirst ? 1 : CBoardGeometry::kCells;
        m_view.SetFocus(m_focusRow, m_focusCol);
        return;
    }
    }
}

void CGameSession::MoveFocus(int dRow, int dCol)
{
    if (!m_bFocusShown) {
        m_bFocusShown = true;
        if (m_game.IsSelected()) {
            m_focusRow = m_game.SelRow();
            m_focusCol = m_game.SelCol();
        }
    } else {
        m_focusRow = std::clamp(m_focusRow + dRow, 1, CBoardGeometry::kCells);
        m_focusCol = std::clamp(m_focusCol + dCol, 1, CBoardGeometry::kCells);
    }
    m_view.SetFocus(m_focusRow, m_focusCol);
}

void CGameSession::ShowFocusAt(int row, int col)
{
    m_bFocusShown = true;
    m_focusRow = row;
    m_focusCol = col;
    m_view.SetFocus(m_focusRow, m_focusCol);
}

void CGameSession::OnMouse()
{
    m_bFocusShown = false;
    m_view.SetFocus(0, 0);
}

bool CGameSession::TryEnter(int balls, int score)
{
    return m_heroes.TryEnter(balls, score);
}

void CGameSession::PlayEffect(std::uint16_t id)
{
    if (!m_pPlayer || !m_game.IsSoundOn())
        return;
    // Looked up and read afresh every time: the sounds are tiny, and a
    // damaged one then costs only its own effect.
    const auto resource = FindEmbeddedResource(CResourceType::Wave, id);
    if (!resource)
        return;
    CWaveFile wave;
    if (wave.Parse(resource->pData, resource->nSize))
        m_pPlayer->Play(wave);
}

void CGameSession::LoadSettings(CProfile& profile)
{
    m_game.SetSound(profile.GetInt(kConfigSection, kSoundKey, 0) != 0);
    SetMarks(profile.GetInt(kConfigSection, kMarksKey, 0) == 1);
    SetZoom(profile.GetInt(kConfigSection, kZoomKey, 0));
    UseProfile(&profile);
}

void CGameSession::UseProfile(CProfile* pProfile)
{
    m_pProfile = pProfile;
    m_heroes.SetProfile(pProfile);
    m_heroes.Load();
}

CProfileError CGameSession::SwitchSound()
{
    const bool bOn = !m_game.IsSoundOn();
    m_game.SetSound(bOn);
    if (bOn && m_pPlayer)
        m_pPlayer->Reset();
    return WriteSetting(kSoundKey, bOn ? 1 : 0);
}

void CGameSession::SetMarks(bool bOn)
{
    if (bOn == m_bMarks)
        return;
    m_bMarks = bOn;
    m_view.SetBallStrip(CGameView::LoadBallStrip(bOn));
    m_view.PaintNow(m_game);
}

CProfileError CGameSession::SwitchMarks()
{
    SetMarks(!m_bMarks);
    return WriteSetting(kMarksKey, m_bMarks ? 1 : 0);
}

void CGameSession::SetZoom(int nZoom)
{
    m_nZoom = nZoom >= 1 && nZoom <= kMaxZoom ? nZoom : 0;
}

CProfileError CGameSession::SaveZoom(int nZoom)
{
    SetZoom(nZoom);
    return WriteSetting(kZoomKey, m_nZoom);
}

CProfileError CGameSession::WriteSetting(const char* pKey, int value)
{
    if (m_pProfile) {
        const CProfileError why = m_pProfile->WriteInt(kConfigSection, pKey, value);
        if (why != CProfileError::None)
            return why;
    }
    // The file takes saves again: entries that could not be saved go too
    // (their failure was told when it happened).
    static_cast<void>(m_heroes.SaveUnsaved());
    return CProfileError::None;
}
