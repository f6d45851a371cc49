// SingleInstance: the first copy answers "activate" requests of later copies on a local socket.
//
// Plain Unix-domain sockets watched by the event loop: the network module (and the libraries it
// brings) stays out of the program's start.
#include "desktop/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rw::qt {

namespace {

constexpr int kReplyWaitMs = 1000;
constexpr std::size_t kLongestRequest = 256;  // a line longer than any request ends the talk

bool AddressOf(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Waits for the socket to become readable (or writable); false on time-out or error.
bool WaitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events);
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

struct SingleInstance::Client {
    int fd = -1;
    std::string pending;
    std::unique_ptr<QSocketNotifier> notifier;
    ~Client() {
        notifier.reset();
        if (fd >= 0) ::close(fd);
    }
};

namespace {
// A bare name lives in the temporary folder, where local servers keep their sockets.
std::string SocketPath(QString name) {
    if (!name.contains(QLatin1Char('/'))) name = QDir::tempPath() + QLatin1Char('/') + name;
    return QFile::encodeName(name).toStdString();
}
}  // namespace

SingleInstance::SingleInstance(QString name) : path_(SocketPath(std::move(name))) {}

bool SingleInstance::Answers(const QString& name) {
    sockaddr_un address;
    if (!AddressOf(SocketPath(name), address)) return false;
    const int fd = NewSocket();
    if (fd < 0) return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

SingleInstance::~SingleInstance() {
    close();
    if (peer_ >= 0) ::close(peer_);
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
    sockaddr_un address;
    if (!AddressOf(path_, address)) return false;  // no socket possible: run anyway
    const auto* raw = reinterpret_cast<const sockaddr*>(&address);

    peer_ = NewSocket();
    if (peer_ >= 0 && ::connect(peer_, raw, sizeof address) == 0) {
        other_ = true;
        return true;
    }
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;

    // Nobody answers: whatever file is there was left by a copy that is gone. Only one of the
    // user's own is removed, and never a folder.
    struct stat info;
    if (::lstat(path_.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
        ::unlink(path_.c_str());
    server_ = NewSocket();
    if (server_ < 0) return false;
    // The socket file is the user's alone from the moment it exists.
    const mode_t mask = ::umask(0077);
    const bool bound = ::bind(server_, raw, sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(server_, 8) != 0) {
        ::close(server_);
        server_ = -1;
        return false;  // still the only copy we know of; run anyway
    }
    ::fcntl(server_, F_SETFL, ::fcntl(server_, F_GETFL) | O_NONBLOCK);
    serverNotifier_ = std::make_unique<QSocketNotifier>(server_, QSocketNotifier::Read);
    QObject::connect(serverNotifier_.get(), &QSocketNotifier::activated, [this] { accept(); });
    return false;
}

void SingleInstance::accept() {
    for (;;) {
        const int fd = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;  // nothing more waiting
        }
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Client* c = client.get();
        QObject::connect(c->notifier.get(), &QSocketNotifier::activated, [this, c] { serve(*c); });
        clients_.push_back(std::move(client));
    }
}

void SingleInstance::serve(Client& client) {
    char buffer[128];
    bool ended = false;
    for (;;) {
        const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            client.pending.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    std::size_t end;
    while ((end = client.pending.find('\n')) != std::string::npos) {
        std::string line = client.pending.substr(0, end);
        client.pending.erase(0, end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // "activate", or "activate TOKEN" with the later copy's activation token.
        const std::string verb = line.substr(0, line.find(' '));
        if (verb == "activate") {
            std::string token = verb.size() < line.size() ? line.substr(verb.size() + 1) : "";
            if (!ValidToken(token)) token.clear();
            if (onActivate) onActivate(token);
            WriteAll(client.fd, "ok\n", 3);
        }
    }
    if (client.pending.size() > kLongestRequest) ended = true;
    if (!ended) return;
    // The talk is over. The notifier is inside its own signal here, so it goes later.
    client.notifier->setEnabled(false);
    client.notifier.release()->deleteLater();
    std::erase_if(clients_, [&client](const auto& c) { return c.get() == &client; });
}

bool SingleInstance::ValidToken(const std::string& token) {
    return !token.empty() && token.size() <= 200 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
}

void SingleInstance::activateOther(const std::string& token) {
    if (!other_ || peer_ < 0) return;
    const std::string request =
        ValidToken(token) ? "activate " + token + "\n" : std::string("activate\n");
    WriteAll(peer_, request.data(), request.size());
    // The reply says the first copy has been brought forward; this one may end now.
    if (WaitFor(peer_, POLLIN, kReplyWaitMs)) {
        char reply[16];
        (void)::recv(peer_, reply, sizeof reply, 0);
    }
    ::close(peer_);
    peer_ = -1;
}

void SingleInstance::close() {
    clients_.clear();
    if (server_ < 0) return;
    serverNotifier_.reset();
    ::close(server_);
    server_ = -1;
    ::unlink(path_.c_str());
}

}  // namespace rw::qt
