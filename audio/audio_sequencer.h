// The music device: a MIDI sequencer that plays Standard MIDI Files through the sound server,
// driven by the four commands of the game's music control. A piece with a matching rendition
// beside it plays from that; any other is synthesised live by the synthesiser module.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_module.h"
#include "audio/midi_facts.h"
#include "audio/rendition_file.h"

namespace rw::qt {

class LiveSynth;
class RenditionPlayer;

class Sequencer : public QObject {
  public:
    enum class Mode {
        Speakers,  // a sound-server stream while a piece plays
        Manual,    // no output: the owner moves the piece on by calling render()
    };
    enum class State { Closed, Stopped, Playing };
    // How the open piece sounds.
    enum class Source { None, Rendition, Live };
    enum class Renditions { Use, Ignore };

    // The SoundFont named by RILLOWEN_SOUNDFONT, else the system's General MIDI one.
    static std::string DefaultSoundFont();
    // The SoundFont the build renders the songs with; renditions stand in for it alone.
    static std::string SystemSoundFont();

    explicit Sequencer(std::string soundFont = DefaultSoundFont(), Mode mode = Mode::Speakers,
                       Renditions renditions = Renditions::Use);
    ~Sequencer() override;
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // A command that makes no sense in the present state is ignored. `from` >= 0 starts a Play
    // there, in position units.
    void command(MusicCommand command, const std::string& fileName, std::int32_t from);
    // In tenths of a quarter note from the start of the piece; 0 while closed.
    std::int32_t position();

    State state();
    const std::string& openFile() const { return openFile_; }
    Source source() const;
    // True while a sound-server stream (and its thread) exists.
    bool streaming() const;

    // Manual mode: lets this many frames (at the synthesiser's rate) of the piece pass.
    void render(int frames);

    // Ends the piece and frees the synthesiser; the device is closed afterwards.
    void shutdown();

    // Position units per quarter note.
    static constexpr int kUnitsPerQuarter = kPositionUnitsPerQuarter;
    // The synthesiser's rate: plenty for the SoundFont's samples, and light on the processor.
    static constexpr int kSampleRateHz = 32000;

  protected:
    // The rendition's stream thread has posted word that the piece ended (see play): the one
    // event this object is sent.
    void customEvent(QEvent* event) override;

  private:
    void open(const std::string& fileName);
    void play(std::int32_t from);
    void startPlayer();
    void stop();
    void close();
    bool ensureSynth();
    void releaseSynth();
    // Ends the stream once the piece has played to its end: nothing sounds any more.
    void reapFinished();
    std::int32_t unitsOf(int ticks) const;
    int ticksOf(std::int32_t units) const;
    int renditionTick();
    void findRendition(const std::string& path);

    std::string soundFont_;
    Mode mode_;
    Renditions renditions_;
    State state_ = State::Closed;
    std::string openFile_;
    std::vector<char> midi_;  // the open piece, read once at Open
    PieceFacts facts_;
    int stoppedTick_ = 0;  // where a stopped piece stands

    // The open piece's rendition, when it has one that was made from these very bytes.
    std::string renditionPath_;
    RenditionHeader rendition_;
    std::unique_ptr<RenditionPlayer> renditionPlayer_;
    // A stopped piece's stream while its last milliseconds fade out.
    std::unique_ptr<RenditionPlayer> fadingPlayer_;

    std::unique_ptr<LiveSynth> synth_;
    bool livePlaying_ = false;
    bool synthFailed_ = false;
    bool synthMade_ = false;  // the first one is made only once the window is on screen
    QTimer endWatch_;
    QTimer idleRelease_;
};

}  // namespace rw::qt
