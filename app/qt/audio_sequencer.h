// The music device: a MIDI sequencer on FluidSynth that plays Standard MIDI Files through the
// sound server, driven by the four commands of the game's music control.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct _fluid_audio_driver_t;

namespace rw::qt {

class Sequencer : public QObject {
  public:
    enum class Mode {
        Speakers,  // a sound-server stream while a piece plays
        Manual,    // no output: the owner renders by calling render() (tests, measurements)
    };
    enum class State { Closed, Stopped, Playing };

    // The SoundFont named by RILLOWEN_SOUNDFONT, else the system's General MIDI one.
    static std::string DefaultSoundFont();

    explicit Sequencer(std::string soundFont = DefaultSoundFont(), Mode mode = Mode::Speakers);
    ~Sequencer() override;
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // "Open", "Play", "Stop" or "Close" in any letter case; anything else is ignored, and so
    // is every command that makes no sense in the present state. `from` >= 0 starts a Play
    // there, in position units.
    void command(const std::string& name, const std::string& fileName, std::int32_t from);
    // In tenths of a quarter note from the start of the piece; 0 while closed.
    std::int32_t position();

    State state();
    const std::string& openFile() const { return openFile_; }
    // True while a sound-server stream (and its thread) exists.
    bool streaming() const { return driver_ != nullptr; }

    // Manual mode: synthesises this many frames, which moves the piece on.
    void render(int frames);

    // Ends the piece and frees the synthesiser; the device is closed afterwards.
    void shutdown();

    // Position units per quarter note.
    static constexpr int kUnitsPerQuarter = 10;
    // The synthesiser's rate: plenty for the SoundFont's samples, and light on the processor.
    static constexpr int kSampleRateHz = 32000;

  private:
    void open(const std::string& fileName);
    void play(std::int32_t from);
    void startPlayer();
    void stop();
    void close();
    bool ensureSynth();
    void releaseSynth();
    void startStream();
    void endStream();
    // Ends the stream once the piece has played to its end: nothing sounds any more.
    void reapFinished();
    std::int32_t unitsOf(int ticks) const;
    int ticksOf(std::int32_t units) const;

    std::string soundFont_;
    Mode mode_;
    State state_ = State::Closed;
    std::string openFile_;
    std::vector<char> midi_;  // the open piece, read once at Open
    int division_ = 480;      // ticks per quarter note of the open piece
    int length_ = 0;          // ticks up to its last event
    int stoppedTick_ = 0;     // where a stopped piece stands

    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    _fluid_audio_driver_t* driver_ = nullptr;
    bool synthFailed_ = false;
    bool synthMade_ = false;  // the first one is made only once the window is on screen
    QTimer endWatch_;
    QTimer idleRelease_;
};

}  // namespace rw::qt
