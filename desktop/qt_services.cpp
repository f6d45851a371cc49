// QtServices: every service of the game's platform interface, bound to Qt.
#include "desktop/qt_services.h"

#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTime>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "desktop/sound_loader.h"
#include "toolkit/message_box.h"

#ifndef RILLOWEN_BUILD_DATA_DIR
#define RILLOWEN_BUILD_DATA_DIR ""
#endif
// The installed data folder, relative to the program's folder.
#ifndef RILLOWEN_INSTALLED_DATA_DIR
#define RILLOWEN_INSTALLED_DATA_DIR "../share/rillowen"
#endif

namespace rw::qt {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The game writes line breaks as carriage return + line feed; Qt wants plain line feeds.
QString DialogText(const std::string& s) {
    QString t = Q(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

constexpr int kExposeWaitMs = 300;

// A title bar's text and what stands beside it. Qt's own frame, drawn where the compositor draws
// none (weston), writes the title at 14 pixels, centred on the frame, and cuts it where its three
// buttons begin, 77 pixels from the right edge; a window manager's bar on X11 is much alike.
// Centred, the title needs that room on both sides.
constexpr int kTitleFontPx = 14;
constexpr int kTitleBarSidePx = 80;

// Widens a box until its whole title shows in the title bar. Qt sizes a box by its text and
// leaves little room for the title; a frame then cuts it ("Vendel Games - Rillov").
void MakeRoomForTitle(QMessageBox& box) {
    // Measured bold, as many window managers draw titles, and never smaller than Qt's frame.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (QFontInfo(font).pixelSize() < kTitleFontPx) font.setPixelSize(kTitleFontPx);
    int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 2 * kTitleBarSidePx;
    // Never wider than the screen: a title that long is cut whatever the box does.
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width());
    // The box sets its own fixed size from its layout each time it shows, so the room is asked
    // of the row of buttons, which spans the whole box.
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!buttons || !box.layout()) return;
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(std::max(0, width - margins.left() - margins.right()));
}

// The desktop's standard button for each of the game's buttons.
QMessageBox::StandardButton StandardButtonOf(mb::Button button) {
    switch (button) {
        case mb::Button::Ok:
            return QMessageBox::Ok;
        case mb::Button::Cancel:
            return QMessageBox::Cancel;
        case mb::Button::Abort:
            return QMessageBox::Abort;
        case mb::Button::Retry:
            return QMessageBox::Retry;
        case mb::Button::Ignore:
            return QMessageBox::Ignore;
        case mb::Button::Yes:
            return QMessageBox::Yes;
        case mb::Button::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// One number for each font the game can ask for: its size, pitch and weight. It names the font in
// both caches, the fonts and the texts laid out in them.
int FontKey(const Font& font) {
    return font.sizePt10 * 4 + (font.fixedPitch ? 2 : 0) + (font.bold ? 1 : 0);
}

// Closes a one-button box at the first key pressed: not on a modifier alone, and not on the
// repeats of a key still held from before the box opened.
class AnyKeyCloses : public QObject {
  public:
    explicit AnyKeyCloses(QMessageBox* box) : box_(box) {}
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || (widget != box_ && !box_->isAncestorOf(widget))) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) return false;
        switch (key->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
            case Qt::Key_CapsLock:
            case Qt::Key_NumLock:
                return false;
            default:
                break;
        }
        if (QAbstractButton* ok = box_->buttons().value(0)) ok->click();
        return true;
    }

  private:
    QMessageBox* box_;
};

}  // namespace

QtServices::QtServices(std::unique_ptr<AudioBackend> audio) : audio_(std::move(audio)) {
    instance_.onActivate = [this](const std::string& token) {
        // Qt's Wayland backend brings a window forward with the token it finds here, once.
        if (!token.empty() && OnWayland()) qputenv("XDG_ACTIVATION_TOKEN", token.c_str());
        if (bringToFront) bringToFront();
    };
}

QtServices::QtServices(std::function<std::unique_ptr<AudioBackend>()> makeAudio)
    : QtServices(std::unique_ptr<AudioBackend>()) {
    makeAudio_ = std::move(makeAudio);
}

AudioBackend& QtServices::audio() {
    if (!audio_) {
        if (makeAudio_) audio_ = makeAudio_();
        // Without a maker, or when it made nothing, the game plays on without sound.
        if (!audio_) audio_ = std::make_unique<NoAudio>();
        makeAudio_ = nullptr;
    }
    return *audio_;
}

QtServices::~QtServices() {
    shutdownAudio();
}

void QtServices::shutdownAudio() {
    // Only what was made is ended: the audio stack is not started just to stop it.
    if (audio_) audio_->shutdown();
}

int QtServices::MsgBox(const std::string& prompt, int style, const std::string& title) {
    const mb::BoxLayout layout = mb::LayoutOfStyle(style);
    QMessageBox box(rules_.ownerOf(nullptr));
    box.setWindowTitle(Q(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(DialogText(prompt));
    switch (layout.icon) {
        case mb::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case mb::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case mb::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case mb::Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    QMessageBox::StandardButtons buttons;
    for (const mb::Choice& c : layout.choices) buttons |= StandardButtonOf(c.button);
    box.setStandardButtons(buttons);
    box.setDefaultButton(StandardButtonOf(layout.choices[layout.defaultIndex].button));
    // A question dismissed without an answer (Escape, the close box) is answered No, never
    // taken for a Yes that quits the game or clears the scores.
    if (layout.escapeAnswer == mb::AnswerNo) box.setEscapeButton(QMessageBox::No);
    MakeRoomForTitle(box);
    // A box with only OK says "press any key": any key that types or moves closes it.
    AnyKeyCloses anyKey(&box);
    if (layout.anyKeyCloses()) qApp->installEventFilter(&anyKey);
    if (repaint) repaint();
    rules_.exec(box);
    qApp->removeEventFilter(&anyKey);
    QAbstractButton* clicked = box.clickedButton();
    for (const mb::Choice& c : layout.choices)
        if (clicked == box.button(StandardButtonOf(c.button))) return c.answer;
    // Closed without a button (Escape on a box with Cancel, or the close box).
    return layout.escapeAnswer;
}

std::string QtServices::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
    if (repaint) repaint();
    QInputDialog box(rules_.ownerOf(nullptr));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(Q(title));
    box.setLabelText(DialogText(prompt));
    box.setTextValue(Q(defaultText));
    const bool ok = rules_.exec(box) == QDialog::Accepted;
    return ok ? box.textValue().toStdString() : std::string();
}

bool QtServices::StartProgram(const std::string& program, const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << Q(a);
    // Straight to the program, never through a shell: no text of ours is ever interpreted.
    return QProcess::startDetached(Q(program), list);
}

std::string QtServices::FindProgram(const std::string& name) {
    return QStandardPaths::findExecutable(Q(name)).toStdString();
}

void QtServices::DoEvents() {
    if (repaint) repaint();
    QCoreApplication::processEvents();
    // A window shown just before is painted only once the display server has mapped it; wait
    // for that briefly, once per window, so that "let it paint" really puts it on screen.
    const QDeadlineTimer deadline(kExposeWaitMs);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QWindow* window = w->windowHandle();
        if (!w->isVisible() || !window || painted_.contains(window)) continue;
        while (!window->isExposed() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (window->isExposed()) {
            w->repaint();
            painted_.insert(window);
        }
    }
    QCoreApplication::processEvents();
}

int QtServices::WaveOutDeviceCount() {
    return audio().waveOutDeviceCount();
}

void QtServices::PlayWave(const std::string& path, int flags) {
    audio().playWave(path, flags);
}

MusicCommand ModuleCommand(MMCommand command) {
    // Every command has its case, so the compiler flags one added to the game's set alone.
    switch (command) {
        case MMCommand::Open:
            return MusicCommand::Open;
        case MMCommand::Play:
            return MusicCommand::Play;
        case MMCommand::Stop:
            return MusicCommand::Stop;
        case MMCommand::Close:
            break;
    }
    return MusicCommand::Close;
}

void QtServices::SequencerCommand(MMCommand command, const std::string& fileName,
                                  std::int32_t from) {
    audio().sequencerCommand(ModuleCommand(command), fileName, from);
}

std::int32_t QtServices::SequencerPosition() {
    return audio().sequencerPosition();
}

double QtServices::Rnd() {
    return random_.next();
}

void QtServices::Randomize() {
    // Milliseconds since midnight, folded into the generator's 24 bits.
    const auto ms = static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay());
    random_.seed(ms ^ (ms >> 24) ^ static_cast<std::uint32_t>(getpid()));
}

std::string QtServices::ChooseAppPath(const std::string& exeDir, const std::string& buildDataDir) {
    const QString installed =
        QDir::cleanPath(Q(exeDir) + QStringLiteral("/" RILLOWEN_INSTALLED_DATA_DIR));
    if (QFileInfo(installed).isDir()) return installed.toStdString();
    if (!buildDataDir.empty() && QFileInfo(Q(buildDataDir)).isDir())
        return QDir::cleanPath(Q(buildDataDir)).toStdString();
    return QDir::cleanPath(Q(exeDir)).toStdString();
}

std::string QtServices::AppPath() {
    if (appPath_.empty())
        appPath_ = ChooseAppPath(QCoreApplication::applicationDirPath().toStdString(),
                                 RILLOWEN_BUILD_DATA_DIR);
    return appPath_;
}

std::string QtServices::ProgramFolder() {
    // Qt reads the running program's path from the system (/proc/self/exe on Linux), so a
    // moved tree or a start through a link still names the real folder.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()).toStdString();
}

bool QtServices::PrevInstance() {
    return instance_.otherCopyRunning();
}

void QtServices::ActivatePrevInstance() {
    const std::string token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString();
    instance_.activateOther(token);
    // Without a launcher's token a Wayland compositor keeps the other copy where it is, and this
    // launch would seem to do nothing: say so.
    if (OnWayland() && !SingleInstance::ValidToken(token)) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Rillowen"),
                        QStringLiteral("Rillowen is already running."), QMessageBox::Ok);
        MakeRoomForTitle(box);
        rules_.exec(box);
    }
}

void QtServices::End() {
    // At once: no destructor, no event, no handler of the game may run after this.
    instance_.close();
    shutdownAudio();
    std::fflush(nullptr);
    _exit(0);
}

int QtServices::ScreenWidth() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size().width() : 0;
}

int QtServices::ScreenHeight() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size().height() : 0;
}

QFont QtServices::qfont(const Font& font) {
    const int key = FontKey(font);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return *it;
    // Built from the family alone, never from the application's font: that one is resolved
    // before the screen exists, and on Wayland it measures a pixel taller (14 px for 10-point
    // bold), which pushes the High Score's sixth digit out of its label.
    QFont f(font.fixedPitch ? QStringLiteral("Monospace") : QStringLiteral("Sans Serif"));
    f.setStyleHint(font.fixedPitch ? QFont::Monospace : QFont::SansSerif);
    if (font.fixedPitch) f.setFixedPitch(true);
    f.setPointSizeF(font.sizePt10 / 10.0);
    f.setBold(font.bold);
    fonts_.insert(key, f);
    return f;
}

int QtServices::textWidth(const std::string& text, const Font& font) {
    return QFontMetrics(qfont(font)).horizontalAdvance(Q(text));
}

const QtServices::PreparedText& QtServices::prepared(const std::string& text, const Font& font) {
    const QFont f = qfont(font);
    const auto key = qMakePair(FontKey(font), Q(text));
    auto it = prepared_.find(key);
    if (it != prepared_.end()) return *it;
    // The status bar shows a handful of messages over and over: each is laid out once.
    if (prepared_.size() >= kPreparedTextLimit) prepared_.clear();
    const QFontMetrics metrics(f);
    PreparedText p;
    p.text = QStaticText(key.second);
    p.text.setTextFormat(Qt::PlainText);
    p.text.prepare(QTransform(), f);
    p.ascent = metrics.ascent();
    p.height = metrics.height();
    p.advance = metrics.horizontalAdvance(key.second);
    return *prepared_.insert(key, p);
}

void QtServices::PrintText(Surface& surface, int x, int y, const std::string& text,
                           const Font& font, Rgb colour) {
    const int w = surface.width(), h = surface.height();
    if (w <= 0 || h <= 0 || text.empty()) return;
    const PreparedText& p = prepared(text, font);
    // Paints straight into the surface's buffer: the image borrows it, nothing is copied.
    QImage image(reinterpret_cast<uchar*>(surface.bits()), w, h, w * 4, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setFont(qfont(font));
        painter.setPen(QColor::fromRgb(colour & 0xFFFFFFu));
        // A prepared text is placed by its top-left corner; its baseline falls at y + ascent.
        painter.drawStaticText(QPoint(x, y), p.text);
    }
    surface.markDirty(x - 1, y, x + p.advance + 2, y + p.height + 1);
}

void QtServices::PopupMenu(MenuItem& menu) {
    QMenu* shown = menuFor ? menuFor(menu) : nullptr;
    if (!shown) return;
    if (repaint) repaint();
    shown->exec(QCursor::pos());
}

void QtServices::ShowModal(Form& form) {
    QWidget* widget = windows_.value(&form);
    if (!widget) return;
    if (repaint) repaint();
    rules_.runModal(*widget, [&form] { form.Visible = true; });
}

std::string QtServices::HelpFile() {
    // The help pages are installed with the game's data.
    return AppPath() + "/help/index.html";
}

std::string QtServices::ShowHelp(const std::string& helpFile, int command, const std::string& key) {
    if (!helpViewer) return "The help viewer is not available.";
    if (repaint) repaint();
    helpViewer(helpFile, command, key);
    return {};
}

std::string QtServices::Environment(const std::string& name) {
    return qEnvironmentVariable(name.c_str()).toStdString();
}

}  // namespace rw::qt
