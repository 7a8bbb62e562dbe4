// SPDX-License-Identifier: MIT
#include "CMainFrame.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "AppIdentity.h"
#include "CGameSession.h"
#include "CenterWindow.h"
#include "MenusAndDialogs.h"
#include "WinResource.h"

namespace {

// The timer that makes a selected ball blink.
constexpr UINT_PTR BLINK_TIMER_ID = 128;

// The virtual keys of the names the keys are described by.
#define ORVO_VK_Left VK_LEFT
#define ORVO_VK_Right VK_RIGHT
#define ORVO_VK_Up VK_UP
#define ORVO_VK_Down VK_DOWN
#define ORVO_VK_Space VK_SPACE
#define ORVO_VK_Return VK_RETURN
#define ORVO_VK_Enter VK_RETURN  // the keypad's, which Windows does not tell apart
#define ORVO_VK_Backspace VK_BACK
#define ORVO_VK_Delete VK_DELETE
#define ORVO_VK_Home VK_HOME
#define ORVO_VK_End VK_END
#define ORVO_VK_Escape VK_ESCAPE
#define ORVO_VK_OF(key) ORVO_VK_##key
// The extra level lets an argument that is itself a macro, such as ORVO_HIDE_KEY, expand to its
// key name before ORVO_VK_OF pastes it; pasting at once would give ORVO_VK_ORVO_HIDE_KEY.
#define ORVO_VK(key) ORVO_VK_OF(key)

// The board's keys, as the window hands them on.
bool BoardKey(WPARAM nVirtualKey, bool bCtrl, CKey& key)
{
    // Built once from the ORVO_BOARD_KEYS list, each entry pairing a virtual key with its plain
    // and its Ctrl meaning.
    static const struct {
        WPARAM nVirtualKey;
        CKey plain;
        CKey ctrl;
    } kKeys[] = {
#define ORVO_BOARD_KEY(key, plain, ctrl) {ORVO_VK(key), CKey::plain, CKey::ctrl},
        ORVO_BOARD_KEYS
#undef ORVO_BOARD_KEY
    };
    // The first matching entry wins; a key not in the table returns false and leaves key
    // untouched.
    for (const auto& k : kKeys) {
        if (k.nVirtualKey == nVirtualKey) {
            key = bCtrl ? k.ctrl : k.plain;
            return true;
        }
    }
    return false;
}

// The density of the monitor the window is on, or 0 where the system
// cannot tell (before Windows 10, whose exports must not be imported).
int WindowDpi(HWND hWnd)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up at run time and only once, so the program still loads where user32 lacks the
    // export; a null pointer yields 0.
    static const auto pGetDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    return pGetDpiForWindow ? static_cast<int>(pGetDpiForWindow(hWnd)) : 0;
}

}  // namespace

int CMainFrame::ScaleForDpi(int nDpi)
{
    // Adding half of 96 rounds to the nearest factor: 96 and 120 give 1, 144 and 192 give 2, 240
    // gives 3; below 48 the result is 0 and becomes 1.
    const int scale = (nDpi + 48) / 96;
    return scale < 1 ? 1 : scale;
}

CMainFrame::~CMainFrame()
{
    // DestroyWindow runs WM_DESTROY and WM_NCDESTROY, and the latter sets m_hWnd to null, so a
    // window already gone is skipped here.
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

bool CMainFrame::RegisterWindowClass(HINSTANCE hInstance)
{
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    // A class already registered is accepted, so registering twice in one process is not an error.
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void CMainFrame::UnregisterWindowClass(HINSTANCE hInstance)
{
    UnregisterClassA(kClassName, hInstance);
}

bool CMainFrame::Create(HINSTANCE hInstance, const char* pTitle, int nScale)
{
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The outer size is estimated from system metrics (client times scale, plus frame, caption and
    // menu); FitClientArea corrects any difference after creation.
    const int width = CClientWindow::kWidth * nScale + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int height = CClientWindow::kHeight * nScale + GetSystemMetrics(SM_CYCAPTION) +
                       GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    HMENU hMenu = LoadMenuW(hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    // this is passed as the creation parameter so WindowProc can bind the object at WM_NCCREATE.
    m_hWnd = CreateWindowExA(0, kClassName, pTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                             height, nullptr, hMenu, hInstance, this);
    if (!m_hWnd)
        return false;
    m_hAccel = LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    // The screen's density is the one the system started with; the
    // monitor's may have changed since.
    const int dpi = WindowDpi(m_hWnd);
    // The density of the window's own monitor is preferred; where it reads 0 the screen scale
    // given by the caller is used.
    m_client.SetWindow(m_hWnd, dpi > 0 ? ScaleForDpi(dpi) : nScale);
    // Connected after the client area knows its window and scale, which the accessible parts are
    // placed by.
    m_accessibility.Connect(m_hWnd, m_client);
    FitClientArea();
    return true;
}

// The sum of the system's metrics gives the client area on every system we
// know; should a theme's frame differ, the window is grown or shrunk by
// what is missing, so the board never loses its margins.
void CMainFrame::FitClientArea()
{
    RECT client{}, window{};
    GetClientRect(m_hWnd, &client);
    GetWindowRect(m_hWnd, &window);
    // At scale 2 the wanted width is 616; a client area of 612 gives dx = 4, and the window grows
    // by 4.
    const int dx = CClientWindow::kWidth * m_client.Scale() - (client.right - client.left);
    const int dy = CClientWindow::kHeight * m_client.Scale() - (client.bottom - client.top);
    if (dx == 0 && dy == 0)
        return;
    SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left + dx,
                 window.bottom - window.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CMainFrame::SystemScale() const
{
    // Preference order: the density WM_DPICHANGED gave, then the window's monitor, then the
    // screen's.
    const int dpi = m_nDpi > 0 ? m_nDpi : WindowDpi(m_hWnd);
    if (dpi > 0)
        return ScaleForDpi(dpi);
    HDC hDC = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(hDC, LOGPIXELSY);
    ReleaseDC(nullptr, hDC);
    return ScaleForDpi(screenDpi);
}

int CMainFrame::MaxScale() const
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoA(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return 1;
    RECT client{}, window{};
    GetClientRect(m_hWnd, &client);
    GetWindowRect(m_hWnd, &window);
    // The frame, caption and menu keep their size at every factor.
    const int frameX = (window.right - window.left) - (client.right - client.left);
    const int frameY = (window.bottom - window.top) - (client.bottom - client.top);
    const int workX = monitor.rcWork.right - monitor.rcWork.left;
    const int workY = monitor.rcWork.bottom - monitor.rcWork.top;
    int scale = 1;
    // The factor grows while the next one fits and stays below kMaxZoom: a work area 1040 high
    // with a 60-pixel frame allows 60 + 348 * 2 = 756 but not 60 + 348 * 3 = 1104, so 2.
    while (scale < CGameSession::kMaxZoom && frameX + CClientWindow::kWidth * (scale + 1) <= workX &&
           frameY + CClientWindow::kHeight * (scale + 1) <= workY)
        ++scale;
    return scale;
}

void CMainFrame::SetScale(int nScale)
{
    // Remembered so that a later move to another monitor keeps the player's factor.
    m_nZoom = nScale;
    const int nWas = m_client.Scale();
    // 0 follows the monitor's density.
    m_client.SetWindow(m_hWnd, nScale > 0 ? nScale : SystemScale());
    FitClientArea();
    // Hidden at the start: centred at its size; shown: it keeps its corner,
    // moved only as far as it takes to lie whole on its monitor once it
    // has grown.
    if (!IsWindowVisible(m_hWnd)) {
        CenterWindow();
    } else if (m_client.Scale() > nWas) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        RECT window{};
        if (GetMonitorInfoA(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor) &&
            GetWindowRect(m_hWnd, &window)) {
            const RECT& work = monitor.rcWork;
            // min(0, right overflow) pulls left when the window sticks out on the right; max with
            // work.left - window.left pushes right when the left edge is off, and wins if both.
            // Work 0..1920, window 1500..2116: max(-196, -1500) moves it 196 left.
            const LONG dx = std::max(std::min(0L, work.right - window.right), work.left - window.left);
            const LONG dy = std::max(std::min(0L, work.bottom - window.bottom), work.top - window.top);
            if (dx != 0 || dy != 0)
                SetWindowPos(m_hWnd, nullptr, window.left + dx, window.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // FALSE skips erasing the background, since the client area paints all of it.
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CMainFrame::SetItemEnabled(unsigned nId, bool bEnabled)
{
    EnableMenuItem(GetMenu(m_hWnd), nId, MF_BYCOMMAND | (bEnabled ? MF_ENABLED : MF_GRAYED));
}

void CMainFrame::OnDpiChanged(int nDpi, const RECT& suggested)
{
    m_nDpi = nDpi;
    // A chosen factor wins over the new monitor's.
    m_client.SetWindow(m_hWnd, m_nZoom > 0 ? m_nZoom : ScaleForDpi(nDpi));
    // The suggested frame is scaled by the exact factor, the board by a
    // whole one: take its place, then fit the client area.
    SetWindowPos(m_hWnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FitClientArea();
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CMainFrame::CenterWindow()
{
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    CenterWindowIn(m_hWnd, work);
}

void CMainFrame::Show()
{
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
}

void CMainFrame::StartBlinkTimer(unsigned nIntervalMs)
{
    // Reusing the same id replaces a running timer, so a restart only changes its interval.
    SetTimer(m_hWnd, BLINK_TIMER_ID, nIntervalMs, nullptr);
}

void CMainFrame::StopBlinkTimer()
{
    KillTimer(m_hWnd, BLINK_TIMER_ID);
}

void CMainFrame::SetItemChecked(unsigned nId, bool bOn)
{
    CheckMenuItem(GetMenu(m_hWnd), nId, MF_BYCOMMAND | (bOn ? MF_CHECKED : MF_UNCHECKED));
}

void CMainFrame::OnReadingChanged(const CBoardReader& reader, const CBoardReader::CChange& change)
{
    m_accessibility.OnReadingChanged(reader, change);
}

void CMainFrame::HideToTray()
{
    // Said while the window still shows: a hidden one tells nobody.
    m_input.OnHiding();
    NOTIFYICONDATAA nid{};
    // The first version's size, enough for the message, icon and tip set here.
    nid.cbSize = NOTIFYICONDATAA_V1_SIZE;
    nid.hWnd = m_hWnd;
    nid.uID = kTrayIconId;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_TRAYNOTIFY;
    nid.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    // At most size - 1 characters are copied; the zero-initialised structure keeps the terminator.
    std::strncpy(nid.szTip, ORVO_APP_TITLE, sizeof nid.szTip - 1);
    Shell_NotifyIconA(NIM_ADD, &nid);
    ShowWindow(m_hWnd, SW_HIDE);
}

void CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam)
{
    // Only a left-button release restores the window; other mouse messages on the icon are
    // ignored.
    if (lParam != WM_LBUTTONUP)
        return;
    NOTIFYICONDATAA nid{};
    nid.cbSize = NOTIFYICONDATAA_V1_SIZE;
    nid.hWnd = m_hWnd;
    nid.uID = kTrayIconId;
    // The icon is removed before the window shows, so both are never on screen at once.
    Shell_NotifyIconA(NIM_DELETE, &nid);
    // The input hears of the return only if the window really was hidden.
    const bool bWasHidden = !IsWindowVisible(m_hWnd);
    ShowWindow(m_hWnd, SW_SHOW);
    if (bWasHidden)
        m_input.OnBack();
}

void CMainFrame::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = BeginPaint(m_hWnd, &ps);
    // The input draws through the CDC that the client area wraps around the paint DC.
    m_client.Paint(hDC, [this](CDC& dc) { m_input.OnPaint(dc); });
    EndPaint(m_hWnd, &ps);
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before WM_NCCREATE find no stored pointer and go to DefWindowProcA below.
    if (message == WM_NCCREATE) {
        auto* pCreate = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* pFrame = static_cast<CMainFrame*>(pCreate->lpCreateParams);
        pFrame->m_hWnd = hWnd;
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pFrame));
    }
    auto* pFrame = reinterpret_cast<CMainFrame*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (!pFrame)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    return pFrame->OnMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONUP:
        m_input.OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONUP:
        m_input.OnRightClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == BLINK_TIMER_ID)
            m_input.OnBlinkTimer();
        return 0;
    case WM_KEYDOWN: {
        CKey key{};
        // The hide key is checked first, so it is never passed on as a board key.
        if (wParam == ORVO_VK(ORVO_HIDE_KEY))
            HideToTray();
        else if (BoardKey(wParam, GetKeyState(VK_CONTROL) < 0, key))
            m_input.OnKey(key);
        return 0;
    }
    // Posted by the accessible cells, wParam the row and lParam the column.
    case CBoardAccessibility::kCellActionMessage:
        m_input.OnCellAction(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_TRAYNOTIFY:
        OnTrayNotify(wParam, lParam);
        return 0;
    case WM_DPICHANGED:
        // HIWORD holds the new vertical density; lParam points to the rectangle the system
        // suggests.
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        m_input.OnScreenChanged();
        return 0;
    case WM_DISPLAYCHANGE:
        m_input.OnScreenChanged();
        // break passes the message on to DefWindowProcA as well.
        break;
    case WM_SYSCOLORCHANGE:
        m_client.TakeSystemColours();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_COMMAND:
        // Exit goes through WM_CLOSE, so OnClosing runs exactly as for the caption's close button.
        if (LOWORD(wParam) == ID_APP_EXIT) {
            SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
            return 0;
        }
        // Commands the input does not take fall through to DefWindowProcA.
        if (m_input.OnCommand(LOWORD(wParam)))
            return 0;
        break;
    case WM_CLOSE:
        m_input.OnClosing();
        // break lets DefWindowProcA destroy the window after the input has been told.
        break;
    case WM_GETOBJECT:
        // A nonzero result is the client area's object; 0 leaves the request to the system's
        // default.
        if (const LRESULT result = m_accessibility.OnGetObject(wParam, lParam))
            return result;
        break;
    case WM_DESTROY:
        // A screen reader may hold the client area's objects longer.
        m_accessibility.Disconnect();
        KillTimer(m_hWnd, BLINK_TIMER_ID);
        // The client area forgets the handle and falls back to factor 1.
        m_client.SetWindow(nullptr, 1);
        // Ends Run's loop with exit code 0.
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        HWND hWnd = m_hWnd;
        // The pointer is cleared so later messages go straight to DefWindowProcA, and m_hWnd is
        // nulled so the destructor does not destroy again; the local copy keeps the handle for the
        // final call.
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}
