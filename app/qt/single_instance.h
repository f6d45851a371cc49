// One running copy per user and display: a local socket the first copy listens on.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <functional>

namespace rw::qt {

class SingleInstance {
  public:
    explicit SingleInstance(QString name = DefaultName());
    ~SingleInstance();

    // True when another copy answers. Otherwise this copy becomes the one that answers; a
    // socket left behind by a crashed copy is taken over.
    bool otherCopyRunning();
    // Asks the other copy to come to the front and waits until it has done so (or a second).
    void activateOther();
    // Stops answering (the socket file goes too).
    void close();

    // Run in the first copy when a later copy asks it to come to the front.
    std::function<void()> onActivate;

    // "rillowen-<uid>-<display>" (in $XDG_RUNTIME_DIR when there is one): per user, and per
    // display so that sessions stay apart.
    static QString DefaultName();

  private:
    QString name_;
    QLocalServer server_;
    QLocalSocket peer_;
    bool decided_ = false;
    bool other_ = false;
};

}  // namespace rw::qt
