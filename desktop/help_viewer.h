// The game's help viewer: a window of the program showing the help pages that ship with it,
// with a contents page, a search page over the pages' keywords, back and forward. Each opening
// starts a history of its own.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "media/help_index.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTextBrowser;
class QToolButton;
class QShortcut;
class QUrl;

namespace rw::qt {

class HelpViewer : public QDialog {
  public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Prepares an opening of the help file for a viewer command (kHelpContents,
    // kHelpPartialKey with its key, kHelpOnHelp): the command's page, and no way back to what
    // an earlier opening showed. The window rules then show the viewer.
    void showCommand(const QString& helpFile, int command, const QString& key);

    // What the viewer shows, for tests.
    bool onSearchPage() const;
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return field_; }
    QListWidget* topicList() const { return topics_; }
    // Says that a search found nothing; hidden while the list has topics.
    QLabel* noMatchNote() const { return noMatch_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }

  private:
    void load(const QString& helpFile);
    void showPage(const QString& file);
    void showSearch(const QString& key);
    void listTopics();
    void openTopic();
    void follow(const QUrl& url);
    void goBack();
    void goForward();
    void updateButtons();
    void updateTitle();

    QString folder_;
    QString contents_;
    bool found_ = false;
    bool pageShown_ = false;  // a page has been on show since this opening began
    std::vector<HelpPage> pages_;
    QStackedWidget* stack_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* field_ = nullptr;
    QListWidget* topics_ = nullptr;
    QLabel* noMatch_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
};

class WindowRules;

// The game's help as a separate viewer gives it: one window beside the game window, never modal,
// so play goes on while the player reads. Made at the first help command (its search field alone
// looks through the icon themes), brought forward on the asked page by every later one, and
// closed with the game window, which owns it. F1 on the game window asks for the contents.
class HelpDesk {
  public:
    HelpDesk(QWidget& game, WindowRules& rules, std::function<void()> contentsKey);
    ~HelpDesk();

    // Opens the help on the page of a viewer command and returns at once.
    void open(const QString& helpFile, int command, const QString& key);
    // The viewer, once made; null before the first help command.
    HelpViewer* viewer() const { return viewer_.get(); }

  private:
    QWidget& game_;
    WindowRules& rules_;
    std::unique_ptr<HelpViewer> viewer_;
    std::unique_ptr<QShortcut> contentsKey_;
};

}  // namespace rw::qt
