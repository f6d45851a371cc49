// The desktop ending the game: SIGTERM, SIGINT and SIGHUP, and the end of the desktop
// session, each turned into one call on the event loop, never run inside a signal handler.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace rw::qt {

class SessionEnd : public QObject {
  public:
    // Installs the signal handlers; only one watcher may exist at a time.
    SessionEnd();
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Run from the event loop when the program is asked to end. Called at most once: later
    // requests (a second signal while the first is handled) are dropped.
    std::function<void()> onEnd;

    // How many requests have been taken from the signal pipe (for tests).
    int requests() const { return requests_; }

  private:
    void drain();
    void request();

    QSocketNotifier* notifier_ = nullptr;
    int requests_ = 0;
    bool ended_ = false;
};

}  // namespace rw::qt
