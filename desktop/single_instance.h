// One running copy per user and display: a local socket the first copy listens on.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace rw::qt {

class SingleInstance {
  public:
    explicit SingleInstance(QString name = DefaultName());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another copy answers. Otherwise this copy becomes the one that answers; a
    // socket left behind by a crashed copy is taken over.
    bool otherCopyRunning();
    // Asks the other copy to come to the front and waits until it has done so (or a second).
    // `token` is the launcher's activation token, when it gave one (see ActivationToken): a
    // Wayland compositor brings a window forward only for a token of a launch the player asked
    // for, and this copy's launch is that one.
    void activateOther(const std::string& token = {});
    // Stops answering (the socket file goes too).
    void close();

    // Run in the first copy when a later copy asks it to come to the front, with the later
    // copy's activation token (empty when it had none).
    std::function<void(const std::string& token)> onActivate;

    // The token as it may travel and be used: 1 to 200 visible ASCII characters (what
    // compositors hand out); anything else is no token.
    static bool ValidToken(const std::string& token);

    // True when a copy answers on this name; nothing else is done.
    static bool Answers(const QString& name);

    // "rillowen-<uid>-<display>" (in $XDG_RUNTIME_DIR when there is one): per user, and per
    // display so that sessions stay apart.
    static QString DefaultName();

  private:
    struct Client;
    void accept();
    void serve(Client& client);

    std::string path_;  // the socket file: the name as given, or in the temporary folder
    int server_ = -1;
    int peer_ = -1;
    std::unique_ptr<QSocketNotifier> serverNotifier_;
    std::vector<std::unique_ptr<Client>> clients_;
    bool decided_ = false;
    bool other_ = false;
};

}  // namespace rw::qt
