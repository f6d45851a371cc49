// The page's effects and music device; web/page/sound.js keeps its functions on
// window.rillowenSound.
#include "web/web_sound.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace rw::web {

namespace {

// clang-format off
EM_JS(int, rw_sound_available, (), { return window.rillowenSound.available() ? 1 : 0; });
EM_JS(void, rw_sound_effect, (const char* name), {
    window.rillowenSound.playEffect(UTF8ToString(name));
});
EM_JS(char*, rw_sound_timing, (const char* name), {
    const text = window.rillowenSound.songTiming(UTF8ToString(name));
    const bytes = lengthBytesUTF8(text) + 1;
    const out = _malloc(bytes);
    stringToUTF8(text, out, bytes);
    return out;
});
EM_JS(void, rw_sound_song_play, (const char* name, double seconds, int rise), {
    window.rillowenSound.playSong(UTF8ToString(name), seconds, !!rise);
});
EM_JS(double, rw_sound_song_stop, (), { return window.rillowenSound.stopSong(); });
EM_JS(double, rw_sound_song_heard, (), { return window.rillowenSound.songHeard(); });
EM_JS(int, rw_sound_song_ended, (), { return window.rillowenSound.songEnded() ? 1 : 0; });
// clang-format on

// The file name without its folder: the page keeps the sounds by name.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SongTiming SongTiming::Parse(const std::string& text) {
    SongTiming timing;
    std::istringstream in(text);
    long long atEnd = 0, pastEnd = 0;
    double endSeconds = 0;
    if (!(in >> atEnd >> pastEnd >> endSeconds) || atEnd < 0 || pastEnd < atEnd ||
        pastEnd > 10'000'000 || !(endSeconds >= 0))
        return {};
    std::vector<double> seconds(static_cast<std::size_t>(pastEnd));
    for (double& s : seconds) {
        if (!(in >> s)) return {};
    }
    if (seconds.empty() || !std::is_sorted(seconds.begin(), seconds.end())) return {};
    timing.unitSeconds_ = std::move(seconds);
    timing.unitsAtEnd_ = static_cast<std::int32_t>(atEnd);
    timing.endSeconds_ = endSeconds;
    return timing;
}

double SongTiming::secondsAt(std::int32_t units) const {
    if (units <= 0) return 0;
    const std::size_t at = std::min(static_cast<std::size_t>(units), unitSeconds_.size() - 1);
    return unitSeconds_[at];
}

std::int32_t SongTiming::unitsAt(double seconds) const {
    if (seconds >= endSeconds_) return unitsAtEnd_;
    // The last place that has started by then; a hair of tolerance, so the time of a place maps
    // back onto that place.
    const auto after = std::upper_bound(unitSeconds_.begin(), unitSeconds_.end(), seconds + 1e-6);
    return static_cast<std::int32_t>(std::max<std::ptrdiff_t>(after - unitSeconds_.begin() - 1, 0));
}

bool SongTiming::pastEnd(std::int32_t units) const {
    return units >= static_cast<std::int32_t>(unitSeconds_.size());
}

int WebSound::deviceCount() {
    return rw_sound_available();
}

void WebSound::playWave(const std::string& path) {
    rw_sound_effect(NameOf(path).c_str());
}

void WebSound::sequencerCommand(MMCommand command, const std::string& fileName, std::int32_t from) {
    switch (command) {
        case MMCommand::Open:
            open(fileName);
            break;
        case MMCommand::Play:
            play(from);
            break;
        case MMCommand::Stop:
            stop();
            break;
        case MMCommand::Close:
            close();
            break;
    }
}

void WebSound::open(const std::string& fileName) {
    // An open device stays with its song until it is closed.
    if (state_ != State::Closed) return;
    const std::string name = NameOf(fileName);
    char* text = rw_sound_timing(name.c_str());
    SongTiming timing = SongTiming::Parse(text);
    std::free(text);
    // A song the page does not have (or has not loaded yet): the device stays closed.
    if (!timing.usable()) return;
    song_ = name;
    timing_ = std::move(timing);
    standSeconds_ = 0;
    state_ = State::Stopped;
}

void WebSound::play(std::int32_t from) {
    if (state_ == State::Closed) return;
    if (state_ == State::Playing) {
        if (from < 0) return;
        stop();  // a new start on a playing song: play on from there
    }
    if (from >= 0) {
        if (timing_.pastEnd(from)) {
            // Nothing is left to play from there: the song stands at its end.
            standSeconds_ = timing_.endSeconds();
            return;
        }
        standSeconds_ = timing_.secondsAt(from);
    }
    if (standSeconds_ >= timing_.endSeconds()) return;
    state_ = State::Playing;
    // A song started part-way in rises from silence instead of starting with a step.
    rw_sound_song_play(song_.c_str(), standSeconds_, standSeconds_ > 0);
}

void WebSound::stop() {
    if (state_ != State::Playing) return;
    standSeconds_ = std::max(standSeconds_, rw_sound_song_stop());
    state_ = State::Stopped;
}

void WebSound::close() {
    if (state_ == State::Closed) return;
    stop();
    song_.clear();
    timing_ = {};
    standSeconds_ = 0;
    state_ = State::Closed;
}

void WebSound::noteEnd() {
    rw_sound_song_stop();
    standSeconds_ = timing_.endSeconds();
    state_ = State::Stopped;
}

std::int32_t WebSound::sequencerPosition() {
    if (state_ == State::Closed) return 0;
    double seconds = standSeconds_;
    if (state_ == State::Playing) {
        // The song's last notes ring on past its end; it stops once they have been heard.
        if (rw_sound_song_ended()) {
            noteEnd();
            seconds = standSeconds_;
        } else {
            seconds = std::max(seconds, rw_sound_song_heard());
        }
    }
    return timing_.unitsAt(seconds);
}

}  // namespace rw::web
