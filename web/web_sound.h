// The game's sound in the page: its effects, and a music device that plays the songs' renditions
// (web/page/sound.js plays both through the browser's Web Audio). The device keeps the desktop
// sequencer's ways: Open, Play (from a place), Stop and Close, positions in tenths of a quarter
// note, a command that makes no sense in the present state ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/services.h"

namespace rw::web {

// Where each place of a song falls in time, as the build wrote it beside the song.
class SongTiming {
  public:
    // Nothing usable when `text` is not such a table.
    static SongTiming Parse(const std::string& text);

    bool usable() const { return !unitSeconds_.empty(); }
    // Seconds from the start of the song to the place `units`, which is before its end.
    double secondsAt(std::int32_t units) const;
    // The place reached after `seconds`; the end's place from the end on.
    std::int32_t unitsAt(double seconds) const;
    // True when nothing of the song is left to play from `units`.
    bool pastEnd(std::int32_t units) const;
    double endSeconds() const { return endSeconds_; }

  private:
    std::vector<double> unitSeconds_;  // where each place before the end starts
    std::int32_t unitsAtEnd_ = 0;
    double endSeconds_ = 0;
};

class WebSound {
  public:
    // 0 when the browser has no Web Audio: the game then says it has no sound card.
    int deviceCount();
    // Plays an effect from the start, ending the one that sounds.
    void playWave(const std::string& path);
    void sequencerCommand(MMCommand command, const std::string& fileName, std::int32_t from);
    // Where the open song stands (or plays); 0 while closed.
    std::int32_t sequencerPosition();

  private:
    enum class State { Closed, Stopped, Playing };
    void open(const std::string& fileName);
    void play(std::int32_t from);
    void stop();
    void close();
    // The playing song has been heard to its end, ringing out included: it stands at its end.
    void noteEnd();

    State state_ = State::Closed;
    std::string song_;  // the open song's file name
    SongTiming timing_;
    double standSeconds_ = 0;  // where the song stands, or started playing from
};

}  // namespace rw::web
