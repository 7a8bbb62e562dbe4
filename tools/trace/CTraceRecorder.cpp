// SPDX-License-Identifier: MIT
#include "CTraceRecorder.h"

#include <ostream>

#include "CTraceLine.h"

// Each method writes one CTraceLine and ends it with '\n' rather than std::endl, so printing does
// not flush the stream; the driver decides when the output is sent.
void CTraceRecorder::DrawCell(int row, int col, std::uint8_t value)
{
    m_out << CTraceLine::Draw(row, col, value) << '\n';
}

void CTraceRecorder::Push(std::uint8_t colour)
{
    m_out << CTraceLine::Push(colour) << '\n';
}

void CTraceRecorder::SetBallsValue(int value)
{
    m_out << CTraceLine::Balls(value) << '\n';
}

void CTraceRecorder::SetScoreValue(int value)
{
    m_out << CTraceLine::Score(value) << '\n';
}

void CTraceRecorder::Paint()
{
    m_out << CTraceLine::Paint() << '\n';
}

void CTraceRecorder::PlayEffect(std::uint16_t id)
{
    m_out << CTraceLine::Effect(id) << '\n';
}

void CTraceRecorder::Pause(std::uint32_t ms)
{
    m_out << CTraceLine::Pause(ms) << '\n';
}

void CTraceRecorder::OnSeedRandom(std::uint32_t seed)
{
    m_out << CTraceLine::Seed(seed) << '\n';
}

void CTraceRecorder::StartBlinkTimer()
{
    // The flag is set without checking its old value, so a repeated start still prints a second
    // timer line, and IsTimerRunning reports the new state.
    m_bTimerRunning = true;
    m_out << CTraceLine::Timer(true) << '\n';
}

void CTraceRecorder::StopBlinkTimer()
{
    m_bTimerRunning = false;
    m_out << CTraceLine::Timer(false) << '\n';
}

void CTraceRecorder::ShowGameOver()
{
    m_out << CTraceLine::Notice() << '\n';
}

bool CTraceRecorder::TryEnter(int balls, int score)
{
    m_out << CTraceLine::Enter(balls, score) << '\n';
    // Always false, whatever balls and score are passed, so nothing is entered from here.
    return false;
}
