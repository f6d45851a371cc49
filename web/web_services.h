// The platform services of the game, provided by the page: in-page boxes and windows run the
// game loop nested, text is measured and drawn with the page's copy of the game's font.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "toolkit/services.h"
#include "web/web_sound.h"

namespace rw::web {

class GameLoop;

// What ShowModal needs of a window's view: the page window that shows it.
class WindowView {
  public:
    virtual ~WindowView() = default;
    virtual int windowId() const = 0;
};

class WebServices : public Services {
  public:
    explicit WebServices(GameLoop& loop);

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
    void End() override;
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

    // Each window of the game tells which view shows it, so ShowModal can find it.
    void registerWindow(const Form& form, WindowView& view) { windows_[&form] = &view; }
    // The page's number of a menu, for pop-ups; set by the game window's view.
    std::function<int(const MenuItem&)> menuFor;

  private:
    // Runs the loop with `window` modal until `done()`.
    void runModal(int window, const std::function<bool()>& done);

    GameLoop& loop_;
    ClassicRandom random_;
    WebSound sound_;
    std::map<const Form*, WindowView*> windows_;
};

}  // namespace rw::web
