// SPDX-License-Identifier: MIT
#include "CGameApp.h"

#include "CAboutDlg.h"
#include "CHeroBoardDlg.h"
#include "CNewHeroDlg.h"
#include "CProfile.h"
#include "CProfilePlace.h"
#include "CRulesDlg.h"
#include "CWideText.h"
#include "WinResource.h"

namespace {

std::wstring Wide(const std::string& utf8)
{
    // When FromUtf8 gives no value the result is an empty string, so a notice or the rules text
    // shows blank rather than failing.
    return CWideText::FromUtf8(utf8).value_or(std::wstring());
}

}  // namespace

CGameApp::CGameApp(HINSTANCE hInstance) : m_hInstance(hInstance) {}

CGameApp::~CGameApp()
{
    // The controller hears of the close while m_pMainWnd still exists; the reset then runs the
    // frame's destructor, which destroys the window only if its handle is still live.
    m_controller.OnMainWindowClosed();
    m_pMainWnd.reset();
}

int CGameApp::ScreenScale()
{
    // The screen's vertical density turned into a whole factor: 144 dpi gives (144 + 48) / 96 = 2.
    HDC hScreen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    return CMainFrame::ScaleForDpi(dpi);
}

bool CGameApp::InitInstance()
{
    return m_controller.InitInstance();
}

CProfile* CGameApp::OpenProfile()
{
    m_pProfile = CProfilePlace::OpenForThisProgram();
    return m_pProfile.get();
}

CAppWindow* CGameApp::CreateMainWindow(CAppInput& input)
{
    // A class already registered counts as success; any failure returns null so the controller can
    // give up the start.
    if (!CMainFrame::RegisterWindowClass(m_hInstance))
        return nullptr;
    m_pMainWnd = std::make_unique<CMainFrame>(input);
    if (!m_pMainWnd->Create(m_hInstance, ORVO_APP_TITLE, ScreenScale()))
        return nullptr;
    // Dialogs opened later are owned by the main window, which is centred while still hidden.
    CDialog::SetDefaultOwner(m_pMainWnd->GetSafeHwnd());
    m_pMainWnd->CenterWindow();
    return m_pMainWnd.get();
}

void CGameApp::ShowNotice(NoticeKind kind, const std::string& caption, const std::string& text)
{
    const UINT icon = kind == NoticeKind::Warning ? MB_ICONWARNING : MB_ICONINFORMATION;
    // Before the window exists the box has no owner.
    MessageBoxW(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, Wide(text).c_str(),
                Wide(caption).c_str(), MB_OK | icon);
}

bool CGameApp::AskName(std::string& name)
{
    CNewHeroDlg dlg;
    dlg.m_strName = name;
    // The caller's name changes only on OK; Cancel leaves it as it was.
    if (dlg.DoModal() != IDOK)
        return false;
    name = dlg.m_strName;
    return true;
}

void CGameApp::ShowHeroBoard(const CHeroList& heroes)
{
    CHeroBoardDlg dlg(heroes);
    dlg.DoModal();
}

void CGameApp::ShowRules(const std::string& text)
{
    CRulesDlg dlg;
    dlg.m_strText = Wide(text);
    dlg.DoModal();
}

void CGameApp::ShowAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}

int CGameApp::Run()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Read on every message because GetSafeHwnd turns null once WM_NCDESTROY has run;
        // accelerators apply only while the window exists.
        HWND hFrame = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
        if (hFrame && TranslateAcceleratorW(hFrame, m_pMainWnd->Accelerators(), &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The wParam of WM_QUIT, which is the 0 that PostQuitMessage sends on WM_DESTROY.
    return static_cast<int>(msg.wParam);
}

int CGameApp::ExitInstance()
{
    // The exit code comes from the controller, not from the message loop.
    CMainFrame::UnregisterWindowClass(m_hInstance);
    return m_controller.ExitCode();
}
