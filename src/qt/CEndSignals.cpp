// SPDX-License-Identifier: MIT
#include "CEndSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The signals that ask the process to end: Start catches each one not already ignored, and the
// destructor restores their default action.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The pipe's ends; -1 while nobody watches.
int s_readEnd = -1;
int s_writeEnd = -1;

// Runs in signal context, so it only writes one byte to the nonblocking pipe and restores errno
// for the interrupted code; the event loop sees the byte through the notifier.
extern "C" void OnEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds the news.
    [[maybe_unused]] const ssize_t n = write(s_writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

CEndSignals::CEndSignals() = default;

CEndSignals::~CEndSignals()
{
    if (s_readEnd < 0)
        return;
    for (int signal : kEndSignals)
        std::signal(signal, SIG_DFL);
    m_pNotifier.reset();
    close(s_readEnd);
    close(s_writeEnd);
    s_readEnd = s_writeEnd = -1;
}

// One watcher at a time: while the pipe is open, Start returns false. The pipe exists before any
// handler is installed.
bool CEndSignals::Start(std::function<void()> onEnd)
{
    if (s_readEnd >= 0)
        return false;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    s_readEnd = ends[0];
    s_writeEnd = ends[1];
    m_onEnd = std::move(onEnd);
    m_pNotifier = std::make_unique<QSocketNotifier>(s_readEnd, QSocketNotifier::Read);
    connect(m_pNotifier.get(), &QSocketNotifier::activated, this, &CEndSignals::OnReadable);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals) {
        // A signal the starter chose to ignore (nohup) stays ignored.
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
    return true;
}

// Drains every pending byte, so several signals that arrive before the loop runs lead to a single
// call of onEnd.
void CEndSignals::OnReadable()
{
    char bytes[64];
    while (read(s_readEnd, bytes, sizeof bytes) > 0) {
    }
    if (m_onEnd)
        m_onEnd();
}
