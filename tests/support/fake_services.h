// A scripted stand-in for the platform: answers dialogs from a script, records every sound,
// music command and started program, and can let virtual time pass while a dialog is open.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/services.h"
#include "toolkit/timer.h"

namespace rw {

// A music command by its name in the message of a failed expectation.
inline void PrintTo(MMCommand command, std::ostream* os) {
    switch (command) {
        case MMCommand::Open:
            *os << "Open";
            return;
        case MMCommand::Play:
            *os << "Play";
            return;
        case MMCommand::Stop:
            *os << "Stop";
            return;
        case MMCommand::Close:
            *os << "Close";
            return;
    }
}

}  // namespace rw

namespace rw::test {

// Thrown by End(): the program ends at once, so nothing after the call may run.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

class FakeServices : public Services {
  public:
    explicit FakeServices(VirtualClock* clock = nullptr, std::uint32_t seed = 12345)
        : clock_(clock), random_(seed) {}

    struct Dialog {
        std::string kind;  // "MsgBox" or "InputBox"
        std::string prompt;
        int style = 0;
        std::string title;
        std::string defaultText;
    };
    struct Answer {
        int code = mb::AnswerOK;  // message boxes
        std::string text;         // input boxes
        std::int64_t openMs = 0;  // virtual time that passes while the dialog is open
    };
    struct MusicCommand {
        MMCommand command;
        std::string fileName;
        std::int32_t from;
        bool operator==(const MusicCommand&) const = default;
        friend void PrintTo(const MusicCommand& c, std::ostream* os) {
            PrintTo(c.command, os);
            *os << " \"" << c.fileName << "\" from " << c.from;
        }
    };

    // Script and record.
    std::deque<Answer> answers;  // taken in order; when empty, OK / empty text
    std::vector<Dialog> dialogs;
    std::vector<std::string> sounds;  // wave files played, in order
    std::vector<int> soundFlags;
    std::vector<MusicCommand> music;
    std::vector<std::vector<std::string>> started;  // program followed by its arguments
    std::vector<std::string> printed;               // texts printed on surfaces
    int popups = 0;
    int doEvents = 0;
    // Windows shown modally, in order; each is "open" while its scripted action runs, which
    // typically lets virtual time pass and then clicks the window away. Without a script the
    // window is left as the game showed it.
    std::vector<const Control*> modals;
    std::deque<std::function<void(Control&)>> modalActions;
    // Windows that were already showing when asked to show modally: on the desktop such a
    // window would stay modeless, since a window becomes modal only before it shows.
    std::vector<const Control*> shownBeforeModal;
    // What the player does during the next pending-event passes, one action per pass in order
    // (a menu command, a click): the game's handler goes on after it.
    std::deque<std::function<void()>> doEventsActions;

    // Facts the test can change.
    int waveDevices = 1;
    std::int32_t sequencerPosition = 0;
    bool prevInstance = false;
    bool activated = false;
    std::string appPath = "/opt/rillowen";
    std::string programFolder = "/opt/rillowen/bin";
    std::vector<std::string> installedPrograms;  // names FindProgram finds (as /usr/bin/<name>)
    bool startFails = false;

    int MsgBox(const std::string& prompt, int style, const std::string& title) override {
        dialogs.push_back({"MsgBox", prompt, style, title, {}});
        Answer a = next();
        return a.code;
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        dialogs.push_back({"InputBox", prompt, 0, title, defaultText});
        Answer a = next();
        return a.text;
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
        std::vector<std::string> call{program};
        call.insert(call.end(), args.begin(), args.end());
        started.push_back(call);
        return !startFails;
    }
    std::string FindProgram(const std::string& name) override {
        for (const auto& p : installedPrograms)
            if (p == name) return "/usr/bin/" + name;
        return {};
    }
    void DoEvents() override {
        ++doEvents;
        if (doEventsActions.empty()) return;
        auto action = std::move(doEventsActions.front());
        doEventsActions.pop_front();
        action();
    }
    int WaveOutDeviceCount() override { return waveDevices; }
    void PlayWave(const std::string& path, int flags) override {
        sounds.push_back(path);
        soundFlags.push_back(flags);
    }
    void SequencerCommand(MMCommand command, const std::string& fileName,
                          std::int32_t from) override {
        music.push_back({command, fileName, from});
    }
    std::int32_t SequencerPosition() override { return sequencerPosition; }
    double Rnd() override { return random_.next(); }
    void Randomize() override {}  // tests keep the seed they chose
    std::string AppPath() override { return appPath; }
    std::string ProgramFolder() override { return programFolder; }
    bool PrevInstance() override { return prevInstance; }
    void ActivatePrevInstance() override { activated = true; }
    void End() override { throw ProgramEnded(); }
    int ScreenWidth() override { return 1024; }
    int ScreenHeight() override { return 768; }
    // Every character is as wide as a tenth of the font's point size times seven pixels.
    int textWidth(const std::string& text, const Font& font) override {
        return static_cast<int>(text.size()) * font.sizePt10 * 7 / 100;
    }
    void PrintText(Surface&, int, int, const std::string& text, const Font&, Rgb) override {
        printed.push_back(text);
    }
    void PopupMenu(MenuItem&) override { ++popups; }
    void ShowModal(Form& form) override {
        if (form.Visible) shownBeforeModal.push_back(&form);
        form.Visible = true;
        modals.push_back(&form);
        if (modalActions.empty()) return;
        auto action = std::move(modalActions.front());
        modalActions.pop_front();
        action(form);
    }

    // Help and the companion programs.
    struct HelpRequest {
        std::string file;
        int command;
        std::string key;
        bool operator==(const HelpRequest&) const = default;
    };
    std::string helpFile = "/opt/rillowen/help/index.html";
    std::string helpError;                // what ShowHelp reports as the request's error
    std::vector<HelpRequest> helps;       // viewer requests, in order
    std::function<void()> whileHelpOpen;  // runs while the viewer is "open"
    std::map<std::string, std::string> environment;
    std::string HelpFile() override { return helpFile; }
    std::string ShowHelp(const std::string& file, int command, const std::string& key) override {
        helps.push_back({file, command, key});
        if (whileHelpOpen) whileHelpOpen();
        return helpError;
    }
    std::string Environment(const std::string& name) override {
        auto it = environment.find(name);
        return it == environment.end() ? std::string() : it->second;
    }

    void seed(std::uint32_t s) { random_.seed(s); }

  private:
    Answer next() {
        if (answers.empty()) return {};
        Answer a = answers.front();
        answers.pop_front();
        if (a.openMs > 0 && clock_) clock_->advance(a.openMs);
        return a;
    }

    VirtualClock* clock_;
    ClassicRandom random_;
};

}  // namespace rw::test
