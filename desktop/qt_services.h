// The platform services of the game, provided by Qt: dialogs, programs, fonts, text, facts.
#pragma once

#include <QFont>
#include <QHash>
#include <QSet>
#include <QStaticText>
#include <functional>
#include <memory>

#include "audio/audio_module.h"
#include "desktop/single_instance.h"
#include "desktop/window_rules.h"
#include "toolkit/services.h"

class QMenu;
class QWidget;
class QWindow;

namespace rw::qt {

// The game's music command as the sound module names it.
MusicCommand ModuleCommand(MMCommand command);

class QtServices : public Services {
  public:
    explicit QtServices(std::unique_ptr<AudioBackend> audio);
    // The audio backend is made by `makeAudio` at the first sound call, not before.
    explicit QtServices(std::function<std::unique_ptr<AudioBackend>()> makeAudio);
    ~QtServices() override;
    // Ends every sound and lets the audio streams go (before the program exits).
    void shutdownAudio();

    int MsgBox(const std::string& prompt, int style, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
    std::string FindProgram(const std::string& name) override;
    void DoEvents() override;
    int WaveOutDeviceCount() override;
    void PlayWave(const std::string& path, int flags) override;
    void SequencerCommand(MMCommand command, const std::string& fileName,
                          std::int32_t from) override;
    std::int32_t SequencerPosition() override;
    double Rnd() override;
    void Randomize() override;
    std::string AppPath() override;
    std::string ProgramFolder() override;
    bool PrevInstance() override;
    void ActivatePrevInstance() override;
    [[noreturn]] void End() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void PrintText(Surface& surface, int x, int y, const std::string& text, const Font& font,
                   Rgb colour) override;
    void PopupMenu(MenuItem& menu) override;
    void ShowModal(Form& form) override;
    int textWidth(const std::string& text, const Font& font) override;
    std::string HelpFile() override;
    std::string ShowHelp(const std::string& helpFile, int command, const std::string& key) override;
    std::string Environment(const std::string& name) override;

    // The toolkit font of a form-model font: the application's sans-serif at its point size.
    QFont qfont(const Font& font);

    // Whose every window of the game is, where it opens and how it is modal.
    WindowRules& windows() { return rules_; }

    // Hooks the windows fill in.
    std::function<QMenu*(MenuItem&)> menuFor;  // the shown menu of a model menu
    std::function<void()> repaint;             // pushes changed pixels to the screen
    std::function<void()> bringToFront;        // run when a later copy asks for us
    // The help viewer: opens a help file on the page of a command beside the game window.
    std::function<void(const std::string&, int, const std::string&)> helpViewer;
    SingleInstance& instance() { return instance_; }
    // Each window of the game tells which widget shows it, so ShowModal can find it.
    void registerWindow(const Form& form, QWidget* widget) { windows_.insert(&form, widget); }

    // The data folder: installed share folder, else the build tree's data, else the exe's own.
    static std::string ChooseAppPath(const std::string& exeDir, const std::string& buildDataDir);

  private:
    AudioBackend& audio();
    // A text laid out once for a font, with the measures PrintText needs.
    struct PreparedText {
        QStaticText text;
        int ascent = 0, height = 0, advance = 0;
    };
    const PreparedText& prepared(const std::string& text, const Font& font);
    static constexpr int kPreparedTextLimit = 256;

    std::function<std::unique_ptr<AudioBackend>()> makeAudio_;
    std::unique_ptr<AudioBackend> audio_;
    ClassicRandom random_;
    SingleInstance instance_;
    QHash<int, QFont> fonts_;
    QHash<QPair<int, QString>, PreparedText> prepared_;
    QSet<const QWindow*> painted_;          // windows DoEvents has seen on screen once
    QHash<const Form*, QWidget*> windows_;  // the widget that shows each window of the game
    WindowRules rules_;
    std::string appPath_;
};

}  // namespace rw::qt
