// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>

#include "CGameOutput.h"

// Prints one line for each of the engine's calls, as CAppController hands
// them on before acting on them, and keeps whether the blink timer runs.
class CTraceRecorder final : public CGameOutput {
public:
    explicit CTraceRecorder(std::ostream& out) : m_out(out) {}

    bool IsTimerRunning() const { return m_bTimerRunning; }

    void DrawCell(int row, int col, std::uint8_t value) override;
    void Push(std::uint8_t colour) override;
    void SetBallsValue(int value) override;
    void SetScoreValue(int value) override;
    void Paint() override;
    void PlayEffect(std::uint16_t id) override;
    void Pause(std::uint32_t ms) override;
    // The controller keeps the time; a recorder is never asked.
    std::uint32_t GetTickCount() override { return 0; }
    void OnSeedRandom(std::uint32_t seed) override;
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    void ShowGameOver() override;
    // The list answers; the recorder only says that it was asked.
    bool TryEnter(int balls, int score) override;

private:
    std::ostream& m_out;
    bool m_bTimerRunning = false;
};
