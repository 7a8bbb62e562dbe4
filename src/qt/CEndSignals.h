// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a log-out, kill, Ctrl+C in a terminal, the
// terminal closing) turned into a call from the event loop, so that the
// game ends as its Exit command ends it instead of at once. The handler only
// writes a byte into a pipe; the loop reads it and calls onEnd. A second
// signal while the first is being answered is answered by the same call.
class CEndSignals : public QObject {
    Q_OBJECT

public:
    CEndSignals();
    ~CEndSignals() override;
    CEndSignals(const CEndSignals&) = delete;
    CEndSignals& operator=(const CEndSignals&) = delete;

    // False, with the signals left as they were, when no pipe could be made.
    bool Start(std::function<void()> onEnd);

private:
    void OnReadable();

    std::function<void()> m_onEnd;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
