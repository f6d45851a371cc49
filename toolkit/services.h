// Every platform service the game uses, behind one interface: the program binds it to the
// desktop toolkit, tests to a scripted fake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/surface.h"

namespace rw {

// Message box style codes and answers, as the game's dialogs use them.
namespace mb {
constexpr int OK = 0;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int YesNo = 4;
constexpr int DefaultButton2 = 256;
constexpr int AnswerOK = 1;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;
}  // namespace mb

// Flags for playing a wave file: asynchronously, and no default sound when the file is missing.
constexpr int kSndAsync = 1;
constexpr int kSndNoDefault = 2;

// The commands of the MIDI sequencer behind MMControl1.
enum class MMCommand : std::uint8_t { Open, Play, Stop, Close };

class Services : public TextMetrics {
  public:
    // Dialogs. Both run modally: timers keep ticking while they are open.
    virtual int MsgBox(const std::string& prompt, int style, const std::string& title) = 0;
    // The text typed, or the empty text when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;

    // Starts a program (never through a shell) in a normal window. False when it cannot start.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
    // Finds an installed program by name on the search path; empty when there is none.
    virtual std::string FindProgram(const std::string& name) = 0;

    // Lets queued events run before the caller goes on.
    virtual void DoEvents() = 0;

    // Sound: the count of wave-output devices, and one effect played asynchronously; a new
    // effect ends the one still sounding.
    virtual int WaveOutDeviceCount() = 0;
    virtual void PlayWave(const std::string& path, int flags) = 0;

    // The MIDI sequencer behind MMControl1: one command with the file name and the start
    // position (-1: from the beginning) in force when it is sent.
    virtual void SequencerCommand(MMCommand command, const std::string& fileName,
                                  std::int32_t from) = 0;
    // The current position of the open piece; a number even when nothing is open.
    virtual std::int32_t SequencerPosition() = 0;

    // Random numbers: a uniform draw in [0, 1), and a seed from the clock.
    virtual double Rnd() = 0;
    virtual void Randomize() = 0;

    // Program facts.
    virtual std::string AppPath() = 0;  // the folder of the program's data (media, help)
    // The folder that holds the running program itself, as the system reports it; other
    // programs of the maker find the game through it.
    virtual std::string ProgramFolder() = 0;
    // True when another copy of the program is already running for this user.
    virtual bool PrevInstance() = 0;
    // Brings the running copy to the front, restored if minimised.
    virtual void ActivatePrevInstance() = 0;
    // Ends the program at once: no further handler of the game runs.
    virtual void End() = 0;

    // Screen facts in pixels.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // Prints text on a surface with its top-left at (x, y).
    virtual void PrintText(Surface& surface, int x, int y, const std::string& text,
                           const Font& font, Rgb colour) = 0;

    // Shows a menu as a pop-up at the pointer.
    virtual void PopupMenu(MenuItem& menu) = 0;

    // Shows one of the game's own windows (interlude, Top Ten, About, the game-over banner)
    // modally, owned by the game window. The window is made modal before it shows: this sets
    // its Visible, and returns once its handlers have set Visible to false again. Timers keep
    // ticking while it is open, as behind every other modal box.
    virtual void ShowModal(Form& form) = 0;

    // ---- Help and the companion programs ------------------------------------------------
    // The program's help file (the contents page of its help); empty when it has none.
    virtual std::string HelpFile() = 0;
    // Opens the help file in the help viewer with one of the kHelp* commands and its key, and
    // returns at once: the viewer is a window of its own beside the game, and play goes on
    // while it is open. The viewer reports a help file it cannot find itself; the result is the
    // description of an error of the request, else empty.
    virtual std::string ShowHelp(const std::string& helpFile, int command,
                                 const std::string& key) = 0;
    // The value of a variable of the desktop session's environment; empty when it is not set.
    virtual std::string Environment(const std::string& name) = 0;
};

// Help viewer commands.
constexpr int kHelpContents = 3;
constexpr int kHelpOnHelp = 4;
constexpr int kHelpPartialKey = 0x105;

// The music control of the main window: a sequencer driven by FileName, From and Command.
class MMControl {
  public:
    explicit MMControl(Services& services) : services_(services) {}
    // No start position: a piece plays from where it stands, a newly opened one from its
    // beginning.
    static constexpr std::int32_t kNoFrom = -1;

    std::string FileName;
    // The start position for the next command only (classic multimedia-control behaviour).
    std::int32_t From = kNoFrom;

    // Sends a command to the sequencer with the file name and the start position in force.
    void Command(MMCommand command) {
        services_.SequencerCommand(command, FileName, From);
        From = kNoFrom;
    }
    std::int32_t Position() const { return services_.SequencerPosition(); }

  private:
    Services& services_;
};

// The classic 24-bit linear congruential generator: reproducible from a seed.
class ClassicRandom {
  public:
    explicit ClassicRandom(std::uint32_t seed = 0x50000) : state_(seed & 0xFFFFFF) {}
    double next() {
        state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
        return static_cast<double>(state_) / 16777216.0;
    }
    void seed(std::uint32_t seed) { state_ = seed & 0xFFFFFF; }

  private:
    std::uint32_t state_;
};

}  // namespace rw
