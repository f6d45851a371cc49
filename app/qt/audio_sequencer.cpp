// The MIDI sequencer behind the game's music control, on FluidSynth.
//
// The synthesiser (with its SoundFont) is made at a Play and kept while pieces follow one
// another; a player and a sound-server stream exist only while a piece plays, so nothing runs
// between pieces. Positions are tenths of a quarter note: a place in the tune, whatever its
// tempo.
#include "app/qt/audio_sequencer.h"

#include <fluidsynth.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace rw::qt {

namespace {

constexpr const char* kSystemSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr int kEndWatchMs = 500;
constexpr int kFirstStartDelayMs = 250;
constexpr int kReleaseIdleSynthMs = 10000;
constexpr int kFallbackDivision = 480;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// FluidSynth reports through its own log; the game reports no sound failures at all.
void Quiet() {
    static const bool done = [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)done;
}

// The game names its title song in two letter cases ("Rillowen.mid" and, at a level's end,
// "rillowen.mid"), as on a file system that ignores case. Here a name that does not match
// exactly finds the one file of its folder that matches in any case.
QString ResolveCase(const QString& path) {
    if (QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Readable);
    QString found;
    for (const QString& name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) != 0) continue;
        if (!found.isEmpty()) return path;  // more than one: none is the right one
        found = name;
    }
    return found.isEmpty() ? path : folder.filePath(found);
}

struct PieceFacts {
    int division = 0;  // ticks per quarter note
    int length = 0;    // ticks up to the last event of the longest track
};

// Walks a Standard MIDI File's tracks to learn its resolution and length; nothing for bytes
// that are not a complete, well-formed file.
std::optional<PieceFacts> ReadFacts(const std::vector<char>& midi) {
    const auto byte = [&midi](std::size_t i) { return static_cast<unsigned char>(midi[i]); };
    const auto be32 = [&byte](std::size_t i) {
        return (std::uint32_t{byte(i)} << 24) | (std::uint32_t{byte(i + 1)} << 16) |
               (std::uint32_t{byte(i + 2)} << 8) | byte(i + 3);
    };
    if (midi.size() < 14 || std::string(midi.data(), 4) != "MThd" || be32(4) < 6) return {};
    PieceFacts facts;
    const int division = (byte(12) << 8) | byte(13);
    // Frame-based timing has no quarter note: count its ticks as if at a common resolution.
    facts.division = (division & 0x8000 || division == 0) ? kFallbackDivision : division;
    const int tracks = (byte(10) << 8) | byte(11);
    std::size_t at = 8 + be32(4);
    for (int t = 0; t < tracks; ++t) {
        if (at + 8 > midi.size() || std::string(midi.data() + at, 4) != "MTrk") return {};
        const std::size_t end = at + 8 + be32(at + 4);
        if (end > midi.size()) return {};
        at += 8;
        long long tick = 0;
        unsigned char status = 0;
        const auto varLen = [&](long long& v) {
            v = 0;
            for (int i = 0; i < 4; ++i) {
                if (at >= end) return false;
                const unsigned char c = byte(at++);
                v = (v << 7) | (c & 0x7F);
                if (!(c & 0x80)) return true;
            }
            return false;
        };
        while (at < end) {
            long long delta = 0;
            if (!varLen(delta) || at >= end) return {};
            tick += delta;
            if (byte(at) & 0x80) status = byte(at++);
            long long skip = 0;
            if (status == 0xFF) {
                if (at >= end) return {};
                ++at;  // the meta event's type
                if (!varLen(skip)) return {};
            } else if (status == 0xF0 || status == 0xF7) {
                if (!varLen(skip)) return {};
            } else if (status >= 0x80) {
                const int kind = status & 0xF0;
                skip = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            } else {
                return {};  // data with no status before it
            }
            if (skip > static_cast<long long>(end - at)) return {};
            at += static_cast<std::size_t>(skip);
        }
        facts.length = static_cast<int>(
            std::min<long long>(std::max<long long>(facts.length, tick), 0x7FFFFFFF));
    }
    return facts;
}

}  // namespace

std::string Sequencer::DefaultSoundFont() {
    const char* chosen = std::getenv("RILLOWEN_SOUNDFONT");
    return chosen && *chosen ? chosen : kSystemSoundFont;
}

Sequencer::Sequencer(std::string soundFont, Mode mode)
    : soundFont_(std::move(soundFont)), mode_(mode) {
    Quiet();
    endWatch_.setInterval(kEndWatchMs);
    QObject::connect(&endWatch_, &QTimer::timeout, this, [this] { reapFinished(); });
    idleRelease_.setSingleShot(true);
    idleRelease_.setInterval(kReleaseIdleSynthMs);
    QObject::connect(&idleRelease_, &QTimer::timeout, this, [this] {
        if (state_ == State::Closed) releaseSynth();
    });
}

Sequencer::~Sequencer() {
    shutdown();
}

void Sequencer::command(const std::string& name, const std::string& fileName, std::int32_t from) {
    const std::string c = Lower(name);
    if (c == "open") {
        open(fileName);
    } else if (c == "play") {
        play(from);
    } else if (c == "stop") {
        stop();
    } else if (c == "close") {
        close();
    }
}

void Sequencer::open(const std::string& fileName) {
    // An open device stays with its piece until it is closed, as a classic sequencer does.
    if (state_ != State::Closed) return;
    idleRelease_.stop();
    const QString path = ResolveCase(QString::fromStdString(fileName));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.read(16 * 1024 * 1024);
    std::vector<char> midi(bytes.begin(), bytes.end());
    const std::optional<PieceFacts> facts = ReadFacts(midi);
    if (!facts) return;  // not a MIDI file, or a damaged one: the device stays closed
    midi_ = std::move(midi);
    division_ = facts->division;
    length_ = facts->length;
    openFile_ = path.toStdString();
    stoppedTick_ = 0;
    state_ = State::Stopped;
}

bool Sequencer::ensureSynth() {
    if (synth_) return true;
    if (synthFailed_) return false;
    settings_ = new_fluid_settings();
    if (!settings_) {
        synthFailed_ = true;
        return false;
    }
    fluid_settings_setnum(settings_, "synth.sample-rate", double{kSampleRateHz});
    fluid_settings_setnum(settings_, "synth.gain", 1.0);
    fluid_settings_setint(settings_, "synth.polyphony", 128);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setint(settings_, "synth.reverb.active", 1);
    // Never pin the samples in memory, and read only those the pieces use.
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setstr(settings_, "audio.driver", "pulseaudio");
    fluid_settings_setint(settings_, "audio.period-size", 2048);
    fluid_settings_setint(settings_, "audio.periods", 3);
    fluid_settings_setint(settings_, "audio.realtime-prio", 0);
    fluid_settings_setstr(settings_, "audio.pulseaudio.media-role", "game");
    synth_ = new_fluid_synth(settings_);
    synthMade_ = true;
    if (!synth_ || fluid_synth_sfload(synth_, soundFont_.c_str(), 1) == FLUID_FAILED) {
        if (synth_) delete_fluid_synth(synth_);
        synth_ = nullptr;
        delete_fluid_settings(settings_);
        settings_ = nullptr;
        synthFailed_ = true;  // no SoundFont: the music stays silent for the rest of the run
        return false;
    }
    return true;
}

void Sequencer::play(std::int32_t from) {
    if (state_ == State::Closed) return;
    if (state_ == State::Playing) {
        if (from < 0) return;
        stop();  // a new start position on a playing piece: play on from there
    }
    if (from >= 0) stoppedTick_ = ticksOf(from);
    if (stoppedTick_ >= length_) {
        // Nothing is left to play from there: the piece stands at its end.
        stoppedTick_ = length_;
        return;
    }
    state_ = State::Playing;
    if (!synthMade_ && !synthFailed_ && mode_ == Mode::Speakers) {
        // The very first piece starts once the window is on screen: reading the SoundFont and
        // opening a stream stay off the path of the first frame.
        QTimer::singleShot(kFirstStartDelayMs, this, [this] {
            if (state_ == State::Playing && !player_) startPlayer();
        });
        return;
    }
    startPlayer();
}

void Sequencer::startPlayer() {
    if (!ensureSynth()) return;
    player_ = new_fluid_player(synth_);
    if (!player_) return;
    if (fluid_player_add_mem(player_, midi_.data(), midi_.size()) != FLUID_OK) {
        delete_fluid_player(player_);
        player_ = nullptr;
        return;
    }
    if (stoppedTick_ > 0) fluid_player_seek(player_, stoppedTick_);
    fluid_player_play(player_);
    startStream();
}

void Sequencer::startStream() {
    if (mode_ != Mode::Speakers || driver_) return;
    driver_ = new_fluid_audio_driver(settings_, synth_);
    if (driver_) endWatch_.start();
}

void Sequencer::endStream() {
    endWatch_.stop();
    if (driver_) {
        delete_fluid_audio_driver(driver_);  // joins the stream's thread
        driver_ = nullptr;
    }
}

void Sequencer::stop() {
    if (state_ != State::Playing) return;
    stoppedTick_ = std::max(stoppedTick_, player_ ? fluid_player_get_current_tick(player_) : 0);
    endStream();
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (synth_) fluid_synth_system_reset(synth_);  // no note left hanging for the next piece
    state_ = State::Stopped;
}

void Sequencer::close() {
    if (state_ == State::Closed) return;
    stop();
    midi_.clear();
    openFile_.clear();
    stoppedTick_ = 0;
    state_ = State::Closed;
    // The music may be off for a long while: the synthesiser and its samples go once the device
    // has stayed closed for some seconds (a piece that follows at once keeps them).
    if (synth_ && mode_ == Mode::Speakers) idleRelease_.start();
}

void Sequencer::releaseSynth() {
    idleRelease_.stop();
    if (synth_) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    if (settings_) {
        delete_fluid_settings(settings_);
        settings_ = nullptr;
    }
}

void Sequencer::reapFinished() {
    if (state_ != State::Playing || !player_) return;
    if (fluid_player_get_status(player_) != FLUID_PLAYER_DONE) return;
    // Played to the end: the piece stands at its end, and the stream goes.
    stop();
}

Sequencer::State Sequencer::state() {
    reapFinished();
    return state_;
}

std::int32_t Sequencer::position() {
    reapFinished();
    if (state_ == State::Closed) return 0;
    int tick = stoppedTick_;
    // A seek is carried out by the first block synthesised after it: until then the player
    // still reports where it stood.
    if (state_ == State::Playing && player_)
        tick = std::max(tick, fluid_player_get_current_tick(player_));
    return unitsOf(tick);
}

void Sequencer::render(int frames) {
    if (mode_ != Mode::Manual || !synth_) return;
    std::vector<std::int16_t> buffer(1024 * 2);
    while (frames > 0) {
        const int n = std::min(frames, 1024);
        fluid_synth_write_s16(synth_, n, buffer.data(), 0, 2, buffer.data(), 1, 2);
        frames -= n;
    }
}

void Sequencer::shutdown() {
    close();
    releaseSynth();
}

std::int32_t Sequencer::unitsOf(int ticks) const {
    return static_cast<std::int32_t>(static_cast<long long>(ticks) * kUnitsPerQuarter / division_);
}

int Sequencer::ticksOf(std::int32_t units) const {
    const long long ticks = static_cast<long long>(units) * division_ / kUnitsPerQuarter;
    return static_cast<int>(std::min<long long>(ticks, 0x7FFFFFFF));
}

}  // namespace rw::qt
