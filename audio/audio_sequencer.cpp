// The MIDI sequencer behind the game's music control.
//
// A piece whose rendition (made by the build from these very bytes) sits beside it plays from
// that file: a thread hands its samples to the sound server while it plays, and nothing else
// runs. Any other piece is synthesised live by the synthesiser module, loaded at its first use;
// that synthesiser (with its SoundFont) is kept while pieces follow one another, and its player
// and stream exist only while a piece plays. Either way nothing runs between pieces. Positions
// are tenths of a quarter note: a place in the tune, whatever its tempo.
#include "audio/audio_sequencer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/audio_module.h"
#include "audio/audio_rendition.h"
#include "audio/live_synth.h"

namespace rw::qt {

namespace {

constexpr const char* kSystemSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr int kEndWatchMs = 500;
constexpr int kFirstStartDelayMs = 250;
constexpr int kReleaseIdleSynthMs = 10000;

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

}  // namespace

std::string Sequencer::DefaultSoundFont() {
    const char* chosen = std::getenv("RILLOWEN_SOUNDFONT");
    return chosen && *chosen ? chosen : kSystemSoundFont;
}

std::string Sequencer::SystemSoundFont() {
    return kSystemSoundFont;
}

Sequencer::Sequencer(std::string soundFont, Mode mode, Renditions renditions)
    : soundFont_(std::move(soundFont)), mode_(mode), renditions_(renditions) {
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

void Sequencer::command(MusicCommand command, const std::string& fileName, std::int32_t from) {
    switch (command) {
        case MusicCommand::Open:
            open(fileName);
            break;
        case MusicCommand::Play:
            play(from);
            break;
        case MusicCommand::Stop:
            stop();
            break;
        case MusicCommand::Close:
            close();
            break;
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
    std::optional<PieceFacts> facts = ReadPieceFacts(midi);
    if (!facts) return;  // not a MIDI file, or a damaged one: the device stays closed
    midi_ = std::move(midi);
    facts_ = std::move(*facts);
    openFile_ = path.toStdString();
    stoppedTick_ = 0;
    state_ = State::Stopped;
    findRendition(openFile_);
}

void Sequencer::findRendition(const std::string& path) {
    renditionPath_.clear();
    // A rendition was made with the system's SoundFont: another one chosen for the run, or a
    // piece timed in frames, is synthesised live.
    if (renditions_ != Renditions::Use || soundFont_ != kSystemSoundFont || facts_.frameTimed)
        return;
    const std::string candidate = RenditionPathFor(path);
    QFile file(QString::fromStdString(candidate));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray head = file.read(kRenditionHeaderBytes);
    const std::optional<RenditionHeader> header =
        DecodeRenditionHeader(head.constData(), static_cast<std::size_t>(head.size()),
                              static_cast<std::uint64_t>(file.size()));
    if (!header || header->midiHash != Fnv1a64(midi_.data(), midi_.size())) return;
    rendition_ = *header;
    renditionPath_ = candidate;
}

Sequencer::Source Sequencer::source() const {
    if (state_ == State::Closed) return Source::None;
    return renditionPath_.empty() ? Source::Live : Source::Rendition;
}

bool Sequencer::streaming() const {
    if (renditionPlayer_ && renditionPlayer_->streaming()) return true;
    if (fadingPlayer_ && fadingPlayer_->streaming()) return true;
    return synth_ && synth_->streaming();
}

bool Sequencer::ensureSynth() {
    if (synth_) return true;
    if (synthFailed_) return false;
    synthMade_ = true;
    // Loaded at its first use; a missing or broken module leaves the music silent.
    static const auto make = reinterpret_cast<MakeLiveSynthFn>(
        ModuleEntry(QString::fromLatin1(kLiveSynthModule), kLiveSynthEntry));
    synth_.reset(make ? make(soundFont_.c_str()) : nullptr);
    // No module or no SoundFont: the live music stays silent for the rest of the run.
    if (!synth_) synthFailed_ = true;
    return synth_ != nullptr;
}

void Sequencer::play(std::int32_t from) {
    if (state_ == State::Closed) return;
    if (state_ == State::Playing) {
        if (from < 0) return;
        stop();  // a new start position on a playing piece: play on from there
    }
    if (from >= 0) stoppedTick_ = ticksOf(from);
    if (stoppedTick_ >= facts_.length) {
        // Nothing is left to play from there: the piece stands at its end.
        stoppedTick_ = facts_.length;
        return;
    }
    state_ = State::Playing;
    if (!renditionPath_.empty()) {
        const auto output = mode_ == Mode::Speakers ? RenditionPlayer::Output::Speakers
                                                    : RenditionPlayer::Output::Manual;
        // The stream's thread reports the end of the piece (or a failed stream); the device acts
        // on it on its own thread. A bare event carries nothing across: the thread sanitizer
        // cannot see Qt's own lock over its event queue, so nothing written on the stream's
        // thread may be read on the other.
        renditionPlayer_ = std::make_unique<RenditionPlayer>(
            renditionPath_, rendition_, output,
            [this] { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); });
        const double seconds = facts_.secondsAt(stoppedTick_);
        renditionPlayer_->start(
            static_cast<std::uint64_t>(std::llround(seconds * rendition_.rate)));
        return;
    }
    if (!synthMade_ && !synthFailed_ && mode_ == Mode::Speakers) {
        // The very first piece starts once the window is on screen: loading the synthesiser and
        // opening a stream stay off the path of the first frame.
        QTimer::singleShot(kFirstStartDelayMs, this, [this] {
            if (state_ == State::Playing && !livePlaying_ && renditionPath_.empty()) startPlayer();
        });
        return;
    }
    startPlayer();
}

void Sequencer::startPlayer() {
    if (!ensureSynth()) return;
    livePlaying_ = synth_->start(midi_.data(), midi_.size(), stoppedTick_, mode_ == Mode::Speakers);
    if (livePlaying_ && synth_->streaming()) endWatch_.start();
}

int Sequencer::renditionTick() {
    const std::uint64_t frame = renditionPlayer_->heardFrame();
    const int tick = facts_.tickAt(double(frame) / rendition_.rate);
    return std::max(stoppedTick_, tick);
}

void Sequencer::stop() {
    if (state_ != State::Playing) return;
    if (renditionPlayer_) {
        const bool ended = renditionPlayer_->ended();
        const std::uint64_t frame = renditionPlayer_->stop();
        const int tick = facts_.tickAt(double(frame) / rendition_.rate);
        stoppedTick_ = ended ? facts_.length : std::max(stoppedTick_, tick);
        // Its last milliseconds fade out on their own; it goes once they have been heard.
        if (renditionPlayer_->fading()) fadingPlayer_ = std::move(renditionPlayer_);
        renditionPlayer_.reset();
    }
    endWatch_.stop();
    if (livePlaying_) {
        // The player counts on for a moment after the last event: the piece ends there.
        stoppedTick_ = std::max(stoppedTick_, std::min(synth_->tick(), facts_.length));
        synth_->stop();
        livePlaying_ = false;
    }
    state_ = State::Stopped;
}

void Sequencer::close() {
    if (state_ == State::Closed) return;
    stop();
    midi_.clear();
    openFile_.clear();
    renditionPath_.clear();
    stoppedTick_ = 0;
    state_ = State::Closed;
    // The music may be off for a long while: the synthesiser and its samples go once the device
    // has stayed closed for some seconds (a piece that follows at once keeps them).
    if (synth_ && mode_ == Mode::Speakers) idleRelease_.start();
}

void Sequencer::releaseSynth() {
    idleRelease_.stop();
    synth_.reset();
}

void Sequencer::customEvent(QEvent*) {
    reapFinished();
}

void Sequencer::reapFinished() {
    if (fadingPlayer_ && !fadingPlayer_->fading()) fadingPlayer_.reset();
    if (state_ != State::Playing) return;
    if (renditionPlayer_ && renditionPlayer_->failed()) {
        // No stream could be had: the piece stays where it stood, in silence, and no thread
        // waits on a server that is not there.
        renditionPlayer_->stop();
        return;
    }
    if (renditionPlayer_ ? !renditionPlayer_->ended() : !(livePlaying_ && synth_->done())) return;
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
    if (state_ == State::Playing) {
        if (renditionPlayer_) {
            tick = std::min(renditionTick(), facts_.length);
        } else if (livePlaying_) {
            // A seek is carried out by the first block synthesised after it: until then the
            // player still reports where it stood.
            tick = std::max(tick, std::min(synth_->tick(), facts_.length));
        }
    }
    return unitsOf(tick);
}

void Sequencer::render(int frames) {
    if (mode_ != Mode::Manual || frames <= 0) return;
    if (renditionPlayer_) {
        // The rendition's own rate may differ from the synthesiser's.
        renditionPlayer_->advance(std::uint64_t(frames) * rendition_.rate / kSampleRateHz);
    } else if (synth_) {
        synth_->render(frames);
    }
}

void Sequencer::shutdown() {
    close();
    // On the way out too the music fades rather than stops with a click.
    if (fadingPlayer_) fadingPlayer_->finishFade();
    fadingPlayer_.reset();
    releaseSynth();
}

std::int32_t Sequencer::unitsOf(int ticks) const {
    return static_cast<std::int32_t>(static_cast<long long>(ticks) * kUnitsPerQuarter /
                                     facts_.division);
}

int Sequencer::ticksOf(std::int32_t units) const {
    const long long ticks = static_cast<long long>(units) * facts_.division / kUnitsPerQuarter;
    return static_cast<int>(std::min<long long>(ticks, 0x7FFFFFFF));
}

}  // namespace rw::qt
