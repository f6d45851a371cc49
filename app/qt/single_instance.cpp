// SingleInstance: the first copy answers "activate" requests of later copies on a local socket.
#include "app/qt/single_instance.h"

#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>

namespace rw::qt {

namespace {
constexpr int kConnectWaitMs = 1000;
constexpr int kReplyWaitMs = 1000;
}  // namespace

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    close();
}

QString SingleInstance::DefaultName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    // Only characters that are safe in a socket file name.
    QString safe;
    for (QChar c : display) safe += c.isLetterOrNumber() ? c : QChar('_');
    const QString name = QStringLiteral("rillowen-%1-%2").arg(getuid()).arg(safe);
    // The session's runtime folder is private and emptied at logout, so a socket left by a
    // killed copy does not linger; without one the socket goes to the temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + QLatin1Char('/') + name;
    return name;
}

bool SingleInstance::otherCopyRunning() {
    if (decided_) return other_;
    decided_ = true;
    peer_.connectToServer(name_);
    if (peer_.waitForConnected(kConnectWaitMs)) {
        other_ = true;
        return true;
    }
    peer_.abort();
    // Nobody answers: whatever socket file is there belongs to a copy that is gone.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_)) return false;  // still the only copy we know of; run anyway
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, [this, client] {
                while (client->canReadLine()) {
                    if (client->readLine().trimmed() == "activate") {
                        if (onActivate) onActivate();
                        client->write("ok\n");
                        client->flush();
                    }
                }
            });
        }
    });
    return false;
}

void SingleInstance::activateOther() {
    if (!other_ || peer_.state() != QLocalSocket::ConnectedState) return;
    peer_.write("activate\n");
    peer_.waitForBytesWritten(kReplyWaitMs);
    // The reply says the first copy has been brought forward; this one may end now.
    peer_.waitForReadyRead(kReplyWaitMs);
    peer_.disconnectFromServer();
}

void SingleInstance::close() {
    if (server_.isListening()) server_.close();
}

}  // namespace rw::qt
