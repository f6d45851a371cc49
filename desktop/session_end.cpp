// SessionEnd: a self-pipe. The handler only writes one byte; the event loop reads it and runs
// the shutdown, where writing files and talking to the display is safe.
#include "desktop/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace rw::qt {

namespace {

int pipeFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe; when the pipe is full a request is pending already.
    const ssize_t ignored = write(pipeFds[1], &byte, 1);
    static_cast<void>(ignored);
    errno = saved;
}

}  // namespace

SessionEnd::SessionEnd() {
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Keep every ending signal blocked while one is being noted.
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);

    // The desktop session ending: the session manager asks for the data to be saved, then the
    // application is told to quit. Both end the game the same way.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(
            app, &QGuiApplication::commitDataRequest, this, [this] { request(); },
            Qt::DirectConnection);
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] { request(); });
    }
}

SessionEnd::~SessionEnd() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    for (int& fd : pipeFds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void SessionEnd::drain() {
    char bytes[64];
    ssize_t got;
    int taken = 0;
    do {
        got = read(pipeFds[0], bytes, sizeof bytes);
        if (got > 0) taken += static_cast<int>(got);
    } while (got > 0 || (got < 0 && errno == EINTR));
    for (int i = 0; i < taken; ++i) request();
}

void SessionEnd::request() {
    ++requests_;
    if (ended_) return;
    ended_ = true;
    if (onEnd) onEnd();
}

}  // namespace rw::qt
