// SPDX-License-Identifier: MIT
#pragma once

#include "CAppShell.h"
#include "CBoardAccessibility.h"
#include "CClientArea.h"

// The main window: a one-line menu over the 308 x 348 client area (times
// the whole scale factor of the monitor it is on), fixed in size, centred at
// every start. Paints, mouse releases (in device pixels), the board's keys,
// blink ticks and commands go to its CAppInput; Esc hides the window into
// the notification area and the icon's click, or a second start, brings it
// back; the input hears of both. It knows nothing of the game; a screen
// reader reads the client area through CBoardAccessibility.
class CMainFrame : public CAppWindow {
public:
    static constexpr const char* kClassName = "OrvoWindow";
    static constexpr UINT kTrayIconId = 128;

    // input must outlive the frame.
    explicit CMainFrame(CAppInput& input) : m_input(input) {}
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The whole factor for a density in dots per inch, at least 1, rounded
    // as on Linux (144 and up is 2): the board is never scaled by a fraction.
    static int ScaleForDpi(int nDpi);

    static bool RegisterWindowClass(HINSTANCE hInstance);
    static void UnregisterWindowClass(HINSTANCE hInstance);

    // Creates the window, hidden, with menu and accelerators 128.
    bool Create(HINSTANCE hInstance, const char* pTitle, int nScale);
    void CenterWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    HACCEL Accelerators() const { return m_hAccel; }
    CClientArea& ClientWindow() override { return m_client; }
    int Scale() const override { return m_client.Scale(); }
    // The monitor's density's factor; the largest factor whose window fits
    // the work area of the monitor the window is on.
    int SystemScale() const override;
    int MaxScale() const override;
    // A chosen factor holds on every monitor; 0 follows each monitor's.
    void SetScale(int nScale) override;
    void SetItemEnabled(unsigned nId, bool bEnabled) override;
    void Show() override;
    bool IsShown() const override { return IsWindowVisible(m_hWnd) != FALSE; }

    void StartBlinkTimer(unsigned nIntervalMs) override;
    void StopBlinkTimer() override;
    // The check mark beside a switch of the menu.
    void SetItemChecked(unsigned nId, bool bOn) override;
    void OnReadingChanged(const CBoardReader& reader, const CBoardReader::CChange& change) override;

    void HideToTray();
    void OnTrayNotify(WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    // The window moved to a monitor of another density: the system
    // suggests where it goes; the board takes the new whole factor.
    void OnDpiChanged(int nDpi, const RECT& suggested);
    void FitClientArea();

    HWND m_hWnd = nullptr;
    HACCEL m_hAccel = nullptr;
    CAppInput& m_input;
    CClientArea m_client;
    // The player's factor, 0 for the monitor's.
    int m_nZoom = 0;
    // The density WM_DPICHANGED last gave, 0 before any: the window's own
    // from then on.
    int m_nDpi = 0;
    CBoardAccessibility m_accessibility;
};
