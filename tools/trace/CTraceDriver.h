// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "CAppController.h"
#include "CAppShell.h"
#include "CScriptedAnswers.h"
#include "CTickClock.h"
#include "CTraceRecorder.h"

class CProfile;

// orvo-trace: a front end of the game like the two windowed ones, over the
// same CAppController. Its window is a client area in memory, drawn only
// when a command reads its pixels; its clock is the script's; its name
// dialog answers from the script; its boxes are kept for the script to
// read. Every call the engine makes is printed as one line.
class CTraceDriver final : private CAppShell, private CAppWindow {
public:
    explicit CTraceDriver(std::ostream& out);
    ~CTraceDriver();
    CTraceDriver(const CTraceDriver&) = delete;
    CTraceDriver& operator=(const CTraceDriver&) = delete;

    // Runs the script to its end. Returns 0, or 2 after reporting the first
    // malformed line on err (everything before it has run).
    int Run(std::istream& in, std::ostream& err);

private:
    // The script's time: it passes only when the script says so.
    class CScriptClock final : public CTickClock {
    public:
        std::uint32_t GetTickCount() const override { return m_nTicks; }
        std::uint32_t m_nTicks = 0;
    };
    struct CNotice {
        NoticeKind kind;
        std::string text;
    };

    // CAppShell
    OtherInstance WakeOtherInstance() override { return OtherInstance::None; }
    CProfile* OpenProfile() override { return nullptr; }
    CAppWindow* CreateMainWindow(CAppInput& input) override;
    void ShowNotice(NoticeKind kind, const std::string& caption, const std::string& text) override;
    bool AskName(std::string& name) override;
    ScriptedAnswer AnswerNameFromScript(std::string& name) override;
    void ShowHeroBoard(const CHeroList& heroes) override;
    void ShowRules(const std::string& text) override;
    void ShowAbout() override;

    // CAppWindow
    CClientWindow& ClientWindow() override;
    // No screen: the window is the picture at 1x; `zoom` scales snapshots.
    int Scale() const override { return 1; }
    int SystemScale() const override { return 1; }
    int MaxScale() const override { return CGameSession::kMaxZoom; }
    void SetScale(int nScale) override { static_cast<void>(nScale); }
    void SetItemEnabled(unsigned nId, bool bEnabled) override;
    void Show() override {}
    bool IsShown() const override { return false; }
    void StartBlinkTimer(unsigned nIntervalMs) override;
    void StopBlinkTimer() override {}
    void SetItemChecked(unsigned nId, bool bOn) override;
    bool IsReadOnDemand() const override { return true; }

    // Executes one command line split into words; false when it is malformed.
    bool Execute(const std::vector<std::string>& words);
    // Sends what is printed so far unless the next line is already there.
    void WaitForLine(std::istream& in);
    void Line(const std::string& text);
    void PrintState();
    void PrintHeroes();
    void PrintNotices();
    CGame& Game() { return m_controller.Game(); }
    CHeroList& Heroes() { return m_controller.Heroes(); }

    std::ostream& m_out;
    CTraceRecorder m_recorder{m_out};
    CScriptClock m_clock;
    // Never drawn on: the picture is made afresh whenever it is read.
    std::unique_ptr<CClientWindow> m_pWindow;
    std::unique_ptr<CProfile> m_pProfile;
    CScriptedAnswers m_answers;
    // The boxes shown since the script last read them.
    std::vector<CNotice> m_notices;
    // Last: the controller's calls reach a driver whose members are all built.
    CAppController m_controller{*this};
};
