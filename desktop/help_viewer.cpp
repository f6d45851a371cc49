// HelpViewer: pages in a text browser, a search page listing the topics that match a key.
#include "desktop/help_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/window_rules.h"
#include "toolkit/services.h"

namespace rw::qt {

namespace {

// The look of every page: the game's navy for headings, a readable body.
constexpr const char* kPageStyle = R"(
body { font-size: 10pt; }
h1 { color: #000080; font-size: 16pt; }
h2 { color: #000080; font-size: 12pt; margin-top: 14px; }
td, th { padding: 3px 6px; }
th { background-color: #c0c0c0; text-align: left; }
.key { font-weight: bold; background-color: #e8e8e8; }
.note { color: #404040; font-style: italic; }
)";

// A flat, text-only button for the viewer's bar, parented so the dialog owns it.
QToolButton* Tool(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// The stack holds the browser first (index 0) and the search page second (index 1); showSearch
// selects index 1, and onSearchPage treats anything but the browser as the search page.
HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rillowen Help"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(660, 540);

    auto* contents = Tool(QStringLiteral("&Contents"), this);
    auto* search = Tool(QStringLiteral("&Search"), this);
    back_ = Tool(QStringLiteral("&Back"), this);
    forward_ = Tool(QStringLiteral("&Forward"), this);
    auto* howTo = Tool(QStringLiteral("&How to Use Help"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(contents), static_cast<QWidget*>(search),
                       static_cast<QWidget*>(back_), static_cast<QWidget*>(forward_),
                       static_cast<QWidget*>(howTo)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    browser_ = new QTextBrowser(this);
    // With links not followed by the browser, every click goes through follow, which keeps
    // navigation inside the help folder.
    browser_->setOpenLinks(false);
    // A default style sheet applies to every page the browser loads later, so the pages need no
    // styles of their own.
    browser_->document()->setDefaultStyleSheet(QString::fromLatin1(kPageStyle));

    auto* searchPage = new QWidget(this);
    auto* prompt =
        new QLabel(QStringLiteral("&Type a word, or the first letters of one:"), searchPage);
    field_ = new QLineEdit(searchPage);
    field_->setClearButtonEnabled(true);
    prompt->setBuddy(field_);
    auto* listLabel = new QLabel(QStringLiteral("Topics &found:"), searchPage);
    topics_ = new QListWidget(searchPage);
    listLabel->setBuddy(topics_);
    noMatch_ = new QLabel(searchPage);
    noMatch_->setTextFormat(Qt::PlainText);
    noMatch_->setWordWrap(true);
    // Hidden until listTopics finds the list empty.
    noMatch_->hide();
    auto* show = new QPushButton(QStringLiteral("&Display"), searchPage);
    show->setAutoDefault(false);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(prompt);
    searchLayout->addWidget(field_);
    searchLayout->addWidget(listLabel);
    searchLayout->addWidget(topics_, 1);
    searchLayout->addWidget(noMatch_);
    searchLayout->addWidget(show, 0, Qt::AlignRight);

    stack_ = new QStackedWidget(this);
    stack_->addWidget(browser_);
    stack_->addWidget(searchPage);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(stack_, 1);

    connect(contents, &QToolButton::clicked, this, [this] { showPage(contents_); });
    // Search opens on whatever key the field already holds, so returning to it keeps the last
    // search.
    connect(search, &QToolButton::clicked, this, [this] { showSearch(field_->text()); });
    connect(howTo, &QToolButton::clicked, this,
            [this] { showPage(QString::fromLatin1(kHelpOnHelpPage)); });
    connect(back_, &QToolButton::clicked, this, [this] { goBack(); });
    connect(forward_, &QToolButton::clicked, this, [this] { goForward(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { follow(url); });
    connect(browser_, &QTextBrowser::historyChanged, this, [this] { updateButtons(); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { updateButtons(); });
    connect(field_, &QLineEdit::textChanged, this, [this] { listTopics(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { openTopic(); });
    connect(topics_, &QListWidget::itemActivated, this, [this] { openTopic(); });
    connect(show, &QPushButton::clicked, this, [this] { openTopic(); });
    // At start the browser is current and has no history, so both Back and Forward begin disabled.
    updateButtons();
}

// The path splits into folder and contents page: "/a/help/index.html" gives folder "/a/help" and
// contents "index.html".
void HelpViewer::load(const QString& helpFile) {
    const QFileInfo info(helpFile);
    folder_ = info.absolutePath();
    contents_ = info.fileName();
    found_ = info.isFile();
    // The index is read only when the file exists; otherwise pages_ is empty and any search lists
    // nothing.
    pages_ = found_ ? ReadHelpFolder(folder_.toStdString()) : std::vector<HelpPage>();
    // Relative names in a page, such as images, resolve against the help folder.
    browser_->setSearchPaths({folder_});
    // The page of an earlier opening stays in the browser until another replaces it; what is
    // shown first now starts the history afresh (showPage).
    pageShown_ = false;
    if (!found_) {
        // The viewer reports a missing help file itself, in its own window.
        browser_->setHtml(
            QStringLiteral("<h1>Help is not available</h1><p>The help file <b>%1</b> cannot be "
                           "found. Reinstalling Rillowen puts it back.</p>")
                .arg(helpFile.toHtmlEscaped()));
    }
}

// A missing file shows the note that load set; kHelpPartialKey opens the search on its key,
// kHelpOnHelp the page about help, and every other command the contents page.
void HelpViewer::showCommand(const QString& helpFile, int command, const QString& key) {
    load(helpFile);
    if (!found_) {
        stack_->setCurrentWidget(browser_);
    } else if (command == kHelpPartialKey) {
        showSearch(key);
    } else if (command == kHelpOnHelp) {
        showPage(QString::fromLatin1(kHelpOnHelpPage));
    } else {
        showPage(contents_);
    }
    updateButtons();
}

bool HelpViewer::onSearchPage() const {
    return stack_->currentWidget() != browser_;
}

// The browser comes forward even when the file is missing, so the missing-file note is what shows.
void HelpViewer::showPage(const QString& file) {
    stack_->setCurrentWidget(browser_);
    if (!found_) return;
    browser_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(file)));
    // Clearing after setSource leaves the new page as the only history entry, so Back cannot reach
    // a page from an earlier opening.
    if (!pageShown_) {
        // The first page of this opening: nothing before it to go back to.
        browser_->clearHistory();
        pageShown_ = true;
    }
    updateButtons();
}

void HelpViewer::showSearch(const QString& key) {
    stack_->setCurrentWidget(stack_->widget(1));
    field_->setText(key);
    listTopics();
    field_->setFocus();
    updateButtons();
}

// Rebuilt on every change to the field; each item keeps its page's file name in UserRole, which
// openTopic reads back.
void HelpViewer::listTopics() {
    topics_->clear();
    for (const HelpPage& page : MatchTopics(pages_, field_->text().toStdString())) {
        auto* item = new QListWidgetItem(QString::fromStdString(page.title), topics_);
        item->setData(Qt::UserRole, QString::fromStdString(page.file));
    }
    // Selecting the first match lets Return or Display open it without a click.
    if (topics_->count() > 0) topics_->setCurrentRow(0);
    // An empty list alone could be taken for a viewer still at work.
    const QString key = field_->text().trimmed();
    // The trimmed key decides the note, so a field of spaces reads as empty; the label is plain
    // text, so the key shows literally.
    noMatch_->setText(key.isEmpty() ? QStringLiteral("There are no topics to list.")
                                    : QStringLiteral("Nothing matches \u201C%1\u201D. Try the "
                                                     "first letters of another word.")
                                          .arg(key));
    noMatch_->setVisible(topics_->count() == 0);
}

void HelpViewer::openTopic() {
    const QListWidgetItem* item = topics_->currentItem();
    // Return or Display with nothing in the list does nothing.
    if (!item) return;
    showPage(item->data(Qt::UserRole).toString());
}

// The link is resolved against the page on show: "tips.html" clicked on "/a/help/index.html"
// becomes "/a/help/tips.html" and opens, while "../x.html" or "sub/y.html" has another folder and
// is ignored, as is a name that is no file.
void HelpViewer::follow(const QUrl& url) {
    // Only the help's own pages open here; the help has no business reaching elsewhere.
    const QUrl target = browser_->source().resolved(url);
    if (!target.isLocalFile()) return;
    const QFileInfo file(target.toLocalFile());
    if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(folder_) || !file.isFile()) return;
    browser_->setSource(target);
}

// From the search page, Back returns to the browser's page only when this opening has shown one;
// the browser's history is left untouched.
void HelpViewer::goBack() {
    if (onSearchPage()) {
        if (pageShown_) stack_->setCurrentWidget(browser_);
    } else {
        browser_->backward();
    }
    updateButtons();
}

// Forward has no meaning on the search page.
void HelpViewer::goForward() {
    if (onSearchPage()) return;
    browser_->forward();
    updateButtons();
}

void HelpViewer::updateTitle() {
    // The window names the page on show, as a browser does; the contents page is the help itself.
    QString title = QStringLiteral("Rillowen Help");
    if (onSearchPage()) {
        title += QStringLiteral(" - Search");
    } else if (found_ && browser_->source().fileName() != contents_ &&
               !browser_->documentTitle().isEmpty()) {
        title += QStringLiteral(" - ") + browser_->documentTitle();
    }
    setWindowTitle(title);
}

// On the search page Back depends on pageShown_ alone; on a page, both buttons follow the
// browser's history.
void HelpViewer::updateButtons() {
    updateTitle();
    const bool search = onSearchPage();
    back_->setEnabled(search ? pageShown_ : browser_->isBackwardAvailable());
    forward_->setEnabled(!search && browser_->isForwardAvailable());
}

// The game widget is the connection's context, so the F1 handler runs only while the game window
// exists.
HelpDesk::HelpDesk(QWidget& game, WindowRules& rules, std::function<void()> contentsKey)
    : game_(game),
      rules_(rules),
      contentsKey_(std::make_unique<QShortcut>(QKeySequence(Qt::Key_F1), &game)) {
    // F1 opens the help's contents, as on every desktop.
    QObject::connect(contentsKey_.get(), &QShortcut::activated, &game, std::move(contentsKey));
}

HelpDesk::~HelpDesk() = default;

void HelpDesk::open(const QString& helpFile, int command, const QString& key) {
    // Made once, as a child of the game window, and reused by later commands.
    if (!viewer_) viewer_ = std::make_unique<HelpViewer>(&game_);
    viewer_->showCommand(helpFile, command, key);
    // The viewer is placed and shown only after showCommand has set its page.
    rules_.showBeside(*viewer_);
}

}  // namespace rw::qt
