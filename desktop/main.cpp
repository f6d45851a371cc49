// The program's entry: open the display, bind the windows, run Sub Main and the event loop.
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/sprites.h"
#include "desktop/about_window.h"
#include "desktop/command_line.h"
#include "desktop/desktop_shell.h"
#include "desktop/game_entry.h"
#include "desktop/help_viewer.h"
#include "desktop/high_window.h"
#include "desktop/keyboard_cursor.h"
#include "desktop/level_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_clock.h"
#include "desktop/qt_services.h"
#include "desktop/session_end.h"
#include "desktop/single_instance.h"
#include "desktop/sound_loader.h"
#include "desktop/splash_window.h"
#include "desktop/x11/display_check.h"
#include "desktop/x11/early_splash.h"
#include "desktop/x11/plain_images.h"
#include "game/module1.h"
#include "settings/folder_files.h"

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

[[noreturn]] void NoDisplay(const std::string& reason) {
    std::fprintf(stderr, "rillowen: cannot open a display: %s\n", reason.c_str());
    std::fflush(stderr);
    _exit(1);
}

// Until the application exists, Qt's messages are held back: if the platform cannot start,
// the player gets one clear line instead of a page about plugins.
struct StartupMessages {
    std::vector<std::pair<QtMsgType, QString>> held;
    QtMessageHandler previous = nullptr;
    bool holding = true;
};
StartupMessages startup;

void HoldMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!startup.holding) {
        startup.previous(type, context, message);
        return;
    }
    startup.held.emplace_back(type, message);
    if (type != QtFatalMsg) return;
    std::vector<std::string> lines;
    for (const auto& held : startup.held) lines.push_back(held.second.toStdString());
    const std::string reason = rw::qt::PlatformFailure(lines, Env("WAYLAND_DISPLAY"));
    NoDisplay(reason.empty() ? message.section(QLatin1Char('\n'), 0, 0).toStdString() : reason);
}

void ReleaseMessages() {
    startup.holding = false;
    for (const auto& [type, message] : startup.held)
        startup.previous(type, QMessageLogContext(), message);
    startup.held.clear();
}

// The game's windows besides the splash, made once the splash is on screen.
struct GameWindows {
    GameWindows(rw::Module1& module, rw::qt::QtServices& services)
        : main(module.main, services),
          level(module.level, services, &main),
          high(module.high, services, &main),
          about(module.main.aboutBox(), services, &main),
          help(main, services.windows(), [&module] {
              rw::qt::EnterGame([&module] { module.main.mnuHelpContents_Click(); });
          }) {
        services.registerWindow(module.level, &level);
        services.registerWindow(module.high, &high);
        services.registerWindow(module.main.aboutBox(), &about);
        services.menuFor = [this](rw::MenuItem& item) { return main.menuFor(item); };
        // Every way out runs the game's own shutdown: the close box, and the desktop ending the
        // program (a signal or the end of the session), which arrives through the event loop.
        main.onClose = [&module] { rw::qt::EnterGame([&module] { module.main.Unload(); }); };
        // The help stands beside the game window; About is one of its modal windows.
        services.helpViewer = [this](const std::string& file, int command, const std::string& key) {
            help.open(QString::fromStdString(file), command, QString::fromStdString(key));
        };
    }

    rw::qt::MainWindow main;
    rw::qt::LevelWindow level;
    rw::qt::HighWindow high;
    rw::qt::AboutWindow about;
    rw::qt::HelpDesk help;
};

}  // namespace

int main(int argc, char** argv) {
    // The usage and the version need no display, and open none.
    if (const rw::qt::CommandLineAnswer answer = rw::qt::AnswerCommandLine(argc, argv);
        answer.answered) {
        std::fputs(answer.text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const std::string reason = rw::qt::MissingDisplayReason(Env("QT_QPA_PLATFORM"), Env("DISPLAY"),
                                                            Env("WAYLAND_DISPLAY"));
    if (!reason.empty()) NoDisplay(reason);

    // The board changes a few pixels 40 times a second: see plain_images.h.
    rw::qt::PlainImages plainImages;

    // The splash's picture is drawn beside the toolkit's start-up, and shown at once where the
    // splash window will be: on a plain X connection of its own, while the toolkit is still
    // starting. A second copy shows nothing at all.
    rw::sprites::PrepareSplashPicture();
    std::unique_ptr<rw::qt::EarlySplash> early;
    if (rw::qt::EarlySplash::Fits(
            Env, std::vector<std::string>(argv + std::min(argc, 1), argv + argc)) &&
        !rw::qt::SingleInstance::Answers(rw::qt::SingleInstance::DefaultName()))
        early = std::make_unique<rw::qt::EarlySplash>(rw::sprites::PreparedSplashPicture());

    startup.previous = qInstallMessageHandler(HoldMessages);
    QApplication app(argc, argv);
    ReleaseMessages();
    plainImages.connected();
    QApplication::setApplicationName(QStringLiteral("Rillowen"));
    QApplication::setDesktopFileName(QStringLiteral("rillowen"));

    // The sound module is loaded at the first sound call, which Form_Load makes once the splash
    // is on screen: its libraries, devices and sound server stay off the first frame's path.
    rw::qt::QtServices services(rw::qt::LoadAudioModule);
    rw::qt::QtClock clock;
    rw::FolderFiles settingsFiles(rw::UserConfigFolder());
    rw::Module1 module(services, clock, settingsFiles);

    // Only the splash is made before the first frame; the other windows are made once it is on
    // screen, before the main window loads, so they still see every change of its set-up.
    rw::qt::SplashWindow splash(module.splash, services);
    services.registerWindow(module.splash, &splash);
    services.repaint = rw::qt::ShowGameChanges;
    std::unique_ptr<GameWindows> windows;
    // Every other window belongs to the game window; at start-up, a box belongs to the splash.
    services.windows().gameWindow = [&]() -> QWidget* {
        if (windows && windows->main.isVisible()) return &windows->main;
        if (splash.isVisible()) return &splash;
        return nullptr;
    };
    services.bringToFront = [&] {
        if (windows) windows->main.bringToFront();
        splash.bringToFront();
    };

    rw::qt::EnterGame([&] {
        module.SubMain([&] {
            splash.waitUntilOnScreen();
            // The splash window is on screen over the picture shown early, with the same pixels.
            if (early) {
                auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
                early->close(x11 ? x11->connection() : nullptr);
            }
            windows = std::make_unique<GameWindows>(module, services);
        });
    });
    rw::qt::MainWindow& window = windows->main;
    // Only once the window has read its settings is there anything to save; until then an
    // ending signal simply ends the program.
    rw::qt::SessionEnd sessionEnd;
    sessionEnd.onEnd = [&module] { rw::qt::EnterGame([&module] { module.main.Unload(); }); };
    // The main window's widgets are built while the splash is up, not before it shows.
    // Desktop-only choices (window place, Auto Pause) are kept in Qt's own settings.
    QSettings desktopSettings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("rillowen"), QStringLiteral("rillowen"));
    std::unique_ptr<rw::qt::DesktopShell> shell;
    std::unique_ptr<rw::qt::KeyboardPlay> keyboard;
    QTimer::singleShot(0, &window, [&] {
        window.build();
        shell = std::make_unique<rw::qt::DesktopShell>(window, module.main, desktopSettings);
        shell->watchOwnWindows(services.windows());
        window.setPlaced(shell->restoreGeometry());
        keyboard = std::make_unique<rw::qt::KeyboardPlay>(module.main, *window.board());
    });
    QApplication::exec();
    // The loop only ends through the shutdown, which ends the program itself; should it end
    // any other way, the switches and the level's best score are still saved.
    module.main.Unload();
    // The sound streams and their threads end while the application still stands.
    services.shutdownAudio();
    return 0;
}
