// Wave effects: a small reader for PCM wave files, and the effect player. The player's connection
// lives on the sound server's client thread, which feeds each effect's stream from the decoded
// clip; the game's thread only hands it work and never waits for the server, but for the device
// count at start-up, which waits a fraction of a second at most.
//
// What talking to the sound server directly buys, measured against Qt Multimedia under Xvfb with
// a null sink: 0.24 points of a core less while the water runs, 0.4 over a whole level, and
// 2 MiB less memory.
#include "audio/audio_effects.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "audio/audio_fade.h"
#include "audio/pulse_lock.h"

namespace rw::qt {

namespace {

constexpr qint64 kLargestEffectBytes = 32 * 1024 * 1024;
constexpr qint64 kSilentTailUs = 400000;
// A connection attempt the server has not answered by then is given up; the next effect tries
// again.
constexpr pa_usec_t kGiveUpUs = 5 * PA_USEC_PER_SEC;
// An effect that cannot start within this of being asked for belongs to a moment that is gone.
constexpr auto kLateEffect = std::chrono::milliseconds(1000);
// Streams on their way out beyond this many (a stalled server lets none go) are ended at once.
constexpr std::size_t kMostRetiring = 8;

std::uint32_t Le32(const QByteArray& b, qsizetype at) {
    const auto u = [&b](qsizetype i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i]));
    };
    return u(at) | (u(at + 1) << 8) | (u(at + 2) << 16) | (u(at + 3) << 24);
}

std::uint16_t Le16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

std::optional<WaveClip> ParseWave(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return {};
    // The chunks must lie inside the file and inside the size the RIFF header gives it.
    const qint64 riffEnd = std::min<qint64>(bytes.size(), 8 + static_cast<qint64>(Le32(bytes, 4)));
    std::optional<WaveFormat> format;
    qsizetype at = 12;
    while (at + 8 <= riffEnd) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = Le32(bytes, at + 4);
        const qint64 body = at + 8;
        if (body + size > riffEnd) return {};
        if (id == "fmt ") {
            if (size < 16) return {};
            const int tag = Le16(bytes, body);
            const int channels = Le16(bytes, body + 2);
            const auto rate = static_cast<int>(Le32(bytes, body + 4));
            const int bits = Le16(bytes, body + 14);
            if (tag != 1 || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return {};
            WaveFormat f;
            f.rate = rate;
            f.channels = channels;
            if (bits == 16) {
                f.samples = WaveFormat::Int16;
            } else if (bits == 8) {
                f.samples = WaveFormat::UInt8;
            } else {
                return {};
            }
            format = f;
        } else if (id == "data") {
            if (!format) return {};
            const int frame = format->bytesPerFrame();
            const qint64 whole = size - size % frame;
            if (whole == 0) return {};
            return WaveClip{*format, bytes.mid(body, whole), {}};
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return {};
}

QByteArray Playable(const WaveClip& clip) {
    const WaveFormat& f = clip.format;
    // Every fade works on 16-bit samples.
    QByteArray wide = clip.pcm;
    if (f.samples == WaveFormat::UInt8) {
        wide = QByteArray(clip.pcm.size() * 2, '\0');
        auto* out = reinterpret_cast<std::int16_t*>(wide.data());
        for (qsizetype i = 0; i < clip.pcm.size(); ++i)
            out[i] =
                static_cast<std::int16_t>((static_cast<unsigned char>(clip.pcm[i]) - 128) * 256);
    }
    // The server starts a stream only once it holds enough to play on: a very short effect is
    // followed by a little silence so that it is never left waiting there.
    const qsizetype tail =
        static_cast<qsizetype>(f.rate * kSilentTailUs / 1000000) * f.channels * 2;
    return wide + QByteArray(tail, '\0');
}

int DeviceCount(EffectPlayer& player) {
    return player.outputCount(kDeviceCountLimitMs).value_or(1);
}

EffectPlayer::EffectPlayer() = default;

EffectPlayer::~EffectPlayer() {
    shutdown();
}

const WaveClip* EffectPlayer::clip(const std::string& path) {
    const auto known = clips_.find(path);
    if (known != clips_.end()) return &known->second;
    // Only good files are kept: one that is missing now may be put in place later.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestEffectBytes) return nullptr;
    std::optional<WaveClip> parsed = ParseWave(file.readAll());
    if (!parsed) return nullptr;
    parsed->playable = Playable(*parsed);
    ++decoded_;
    return &clips_.emplace(path, std::move(*parsed)).first->second;
}

bool EffectPlayer::startThread() {
    if (loop_) return true;
    loop_ = pa_threaded_mainloop_new();
    if (loop_ && pa_threaded_mainloop_start(loop_) == 0) return true;
    if (loop_) pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    return false;
}

bool EffectPlayer::readyLocked() const {
    return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

void EffectPlayer::connectLocked() {
    dropConnectionLocked();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Rillowen");
    if (!context_) return;
    pa_context_set_state_callback(context_, &EffectPlayer::OnContextState, this);
    // No sound server is ever started on the game's behalf. The attempt goes on on the server's
    // thread; a server that takes the connection and never answers is given up on there.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropConnectionLocked();
        return;
    }
    giveUp_ = pa_context_rttime_new(context_, pa_rtclock_now() + kGiveUpUs, &EffectPlayer::OnGiveUp,
                                    this);
}

void EffectPlayer::freeTimerLocked(pa_time_event*& timer) {
    if (timer) pa_threaded_mainloop_get_api(loop_)->time_free(timer);
    timer = nullptr;
}

void EffectPlayer::dropConnectionLocked() {
    if (stream_) endLocked(stream_);
    stream_ = nullptr;
    playing_.clear();
    drained_ = true;
    for (Retiring& r : retiring_) {
        freeTimerLocked(r.timer);
        endLocked(r.stream);
    }
    retiring_.clear();
    pending_ = nullptr;
    freeTimerLocked(giveUp_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    context_ = nullptr;
}

void EffectPlayer::OnContextState(pa_context* context, void* self) {
    auto* p = static_cast<EffectPlayer*>(self);
    if (context != p->context_) return;
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
        p->freeTimerLocked(p->giveUp_);
        // The effect that waited for the connection plays now, if it still belongs here.
        const WaveClip* waiting = std::exchange(p->pending_, nullptr);
        if (state == PA_CONTEXT_READY && waiting && Clock::now() - p->pendingAsked_ <= kLateEffect)
            p->startLocked(*waiting, p->pendingAsked_);
    }
    if (!PA_CONTEXT_IS_GOOD(state) && p->stream_) {
        // The server went away: its effect is over. The connection is left as it is; the next
        // effect makes a new one, and until then nothing runs.
        p->retireLocked(std::exchange(p->stream_, nullptr), 0);
        p->drained_ = true;
    }
    pa_threaded_mainloop_signal(p->loop_, 0);
}

void EffectPlayer::OnGiveUp(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* p = static_cast<EffectPlayer*>(self);
    p->freeTimerLocked(p->giveUp_);
    // Disconnecting ends the attempt: the context reports itself terminated.
    if (p->context_ && !p->readyLocked()) pa_context_disconnect(p->context_);
}

std::optional<int> EffectPlayer::outputCount(int limitMs) {
    if (!startThread()) return 0;
    const PulseLock lock(loop_);
    if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) connectLocked();
    if (!context_) return 0;
    // The one wait on the server: a timer on its thread ends it at the limit.
    waitOver_ = false;
    waitTimer_ = pa_context_rttime_new(
        context_, pa_rtclock_now() + pa_usec_t(std::max(0, limitMs)) * PA_USEC_PER_MSEC,
        &EffectPlayer::OnWaitOver, this);
    if (!waitTimer_) return {};
    std::optional<int> count;
    while (!waitOver_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) && !readyLocked())
        pa_threaded_mainloop_wait(loop_);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
        count = 0;  // no server there
    } else if (readyLocked()) {
        sinks_ = 0;
        listed_ = false;
        pa_operation* op = pa_context_get_sink_info_list(
            context_,
            [](pa_context*, const pa_sink_info* info, int eol, void* self) {
                auto* p = static_cast<EffectPlayer*>(self);
                if (eol) {
                    p->listed_ = true;
                    pa_threaded_mainloop_signal(p->loop_, 0);
                } else if (info) {
                    ++p->sinks_;
                }
            },
            this);
        while (op && !listed_ && !waitOver_ && pa_operation_get_state(op) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop_);
        if (op) {
            pa_operation_cancel(op);  // an answer that comes later is not wanted
            pa_operation_unref(op);
        }
        if (listed_) count = sinks_;
    }
    freeTimerLocked(waitTimer_);
    return count;
}

void EffectPlayer::OnWaitOver(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* p = static_cast<EffectPlayer*>(self);
    p->waitOver_ = true;
    pa_threaded_mainloop_signal(p->loop_, 0);
}

void EffectPlayer::play(const std::string& path) {
    const WaveClip* c = clip(path);
    if (!c || !startThread()) return;
    const PulseLock lock(loop_);
    const Clock::time_point now = Clock::now();
    if (readyLocked()) {
        startLocked(*c, now);
        return;
    }
    // No connection (yet, or any more): the effect waits for one made in the background.
    if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) connectLocked();
    if (!context_) return;
    pending_ = c;
    pendingAsked_ = now;
}

void EffectPlayer::startLocked(const WaveClip& clip, Clock::time_point asked) {
    if (stream_) {
        // The effect still sounding fades out while the next one starts.
        pa_stream* old = std::exchange(stream_, nullptr);
        pa_stream_set_write_callback(old, nullptr, nullptr);
        const std::optional<std::uint64_t> fade =
            FadeOut(old, static_cast<std::uint64_t>(written_),
                    [this](std::uint64_t at, std::size_t bytes, char* out) {
                        std::copy_n(playing_.constData() + at, bytes, out);
                    });
        retireLocked(old, fade ? *fade + kFadeHeardMarginMs * PA_USEC_PER_MSEC : 0);
    }
    pa_sample_spec layout{};
    layout.format = PA_SAMPLE_S16LE;
    layout.rate = static_cast<std::uint32_t>(clip.format.rate);
    layout.channels = static_cast<std::uint8_t>(clip.format.channels);
    stream_ = pa_stream_new(context_, "Effect", &layout, nullptr);
    playing_ = clip.playable;  // shared, not copied
    written_ = 0;
    drained_ = false;
    asked_ = asked;
    if (!stream_) {
        drained_ = true;
        return;
    }
    pa_stream_set_write_callback(stream_, &EffectPlayer::OnWritable, this);
    // The whole effect fits in the server's buffer: it is handed over at once, and the stream
    // needs nothing more until it has played out. The stream keeps its clock, so that a cut can
    // find the sample being heard.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(playing_.size());
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        endLocked(std::exchange(stream_, nullptr));
        drained_ = true;
    }
}

void EffectPlayer::OnWritable(pa_stream* stream, std::size_t bytes, void* self) {
    auto* p = static_cast<EffectPlayer*>(self);
    if (stream != p->stream_) return;
    if (p->written_ == 0 && Clock::now() - p->asked_ > kLateEffect) {
        // The server answers only now (it was stalled): the moment of this effect is gone.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        p->stream_ = nullptr;
        p->drained_ = true;
        p->retireLocked(stream, 0);
        return;
    }
    const qsizetype left = p->playing_.size() - p->written_;
    const qsizetype n = std::min<qsizetype>(left, static_cast<qsizetype>(bytes));
    if (n > 0) {
        pa_stream_write(stream, p->playing_.constData() + p->written_, static_cast<std::size_t>(n),
                        nullptr, 0, PA_SEEK_RELATIVE);
        p->written_ += n;
    }
    if (p->written_ >= p->playing_.size()) {
        // All of it is with the server: it tells once the last of it has been heard.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        if (pa_operation* op = pa_stream_drain(stream, &EffectPlayer::OnDrained, p))
            pa_operation_unref(op);
    }
}

void EffectPlayer::OnDrained(pa_stream* stream, int, void* self) {
    auto* p = static_cast<EffectPlayer*>(self);
    if (stream != p->stream_) return;
    // Played out: the stream goes, and with it its clock's updates; the thread sleeps.
    p->stream_ = nullptr;
    p->drained_ = true;
    p->retireLocked(stream, 0);
}

void EffectPlayer::retireLocked(pa_stream* stream, std::uint64_t afterUs) {
    // Ended from a timer on the server's thread, never from inside one of the stream's own
    // callbacks.
    pa_time_event* timer = context_ ? pa_context_rttime_new(context_, pa_rtclock_now() + afterUs,
                                                            &EffectPlayer::OnRetire, this)
                                    : nullptr;
    if (!timer) {
        endLocked(stream);
        return;
    }
    retiring_.push_back({stream, timer});
    if (retiring_.size() > kMostRetiring) {
        freeTimerLocked(retiring_.front().timer);
        endLocked(retiring_.front().stream);
        retiring_.erase(retiring_.begin());
    }
}

void EffectPlayer::OnRetire(pa_mainloop_api*, pa_time_event* timer, const timeval*, void* self) {
    auto* p = static_cast<EffectPlayer*>(self);
    const auto found = std::find_if(p->retiring_.begin(), p->retiring_.end(),
                                    [timer](const Retiring& r) { return r.timer == timer; });
    if (found == p->retiring_.end()) return;
    p->freeTimerLocked(found->timer);
    p->endLocked(found->stream);
    p->retiring_.erase(found);
}

void EffectPlayer::endLocked(pa_stream* stream) {
    // Disconnecting drops what the server still holds: whatever is left of it ends here.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

bool EffectPlayer::sounding() const {
    if (!loop_) return false;
    const PulseLock lock(loop_);
    return (stream_ && !drained_) || pending_;
}

bool EffectPlayer::connected() const {
    if (!loop_) return false;
    const PulseLock lock(loop_);
    return readyLocked();
}

void EffectPlayer::shutdown() {
    if (!loop_) return;
    {
        const PulseLock lock(loop_);
        dropConnectionLocked();
    }
    pa_threaded_mainloop_stop(loop_);  // joins the thread
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

}  // namespace rw::qt
