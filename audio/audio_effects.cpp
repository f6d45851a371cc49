// Wave effects: a small reader for PCM wave files, and one stream to the sound server at a time
// that plays them. The server's own client thread feeds the stream from the decoded clip; the
// program's thread only looks in once a second, to let the connection go once all is quiet.
#include "audio/audio_effects.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>
#include <cstdint>

#include "audio/pulse_lock.h"

namespace rw::qt {

namespace {

constexpr qint64 kLargestEffectBytes = 32 * 1024 * 1024;
// Longer than the server's buffer: by then the last written sample has been heard.
constexpr int kReleaseAfterIdleMs = 1000;
constexpr qint64 kSilentTailUs = 400000;
// How long the device count waits for the sound server to answer.
constexpr int kServerAnswerMs = 3000;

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

// Connects `context` on `loop` and waits (with the lock held) until it is ready or has failed.
bool ConnectAndWait(pa_threaded_mainloop* loop, pa_context* context) {
    pa_context_set_state_callback(
        context,
        [](pa_context*, void* l) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
        },
        loop);
    // No sound server is ever started on the game's behalf.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    if (pa_threaded_mainloop_start(loop) < 0) return false;
    const PulseLock lock(loop);
    const QDeadlineTimer deadline(kServerAnswerMs);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) return true;
        if (!PA_CONTEXT_IS_GOOD(state) || deadline.hasExpired()) return false;
        pa_threaded_mainloop_wait(loop);
    }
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

int SoundOutputCount() {
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) return 0;
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Rillowen");
    int count = 0;
    if (context && ConnectAndWait(loop, context)) {
        struct Listing {
            pa_threaded_mainloop* loop;
            int sinks = 0;
            bool done = false;
        } listing{loop};
        const PulseLock lock(loop);
        pa_operation* op = pa_context_get_sink_info_list(
            context,
            [](pa_context*, const pa_sink_info* info, int eol, void* data) {
                auto* l = static_cast<Listing*>(data);
                if (eol) {
                    l->done = true;
                    pa_threaded_mainloop_signal(l->loop, 0);
                } else if (info) {
                    ++l->sinks;
                }
            },
            &listing);
        const QDeadlineTimer deadline(kServerAnswerMs);
        while (op && !listing.done && !deadline.hasExpired() &&
               pa_operation_get_state(op) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop);
        if (op) pa_operation_unref(op);
        count = listing.sinks;
    }
    if (context) {
        {
            const PulseLock lock(loop);
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
        }
        pa_threaded_mainloop_stop(loop);
        pa_context_unref(context);
    }
    pa_threaded_mainloop_free(loop);
    return count;
}

EffectPlayer::EffectPlayer() {
    release_.setSingleShot(true);
    QObject::connect(&release_, &QTimer::timeout, this, [this] {
        if (sounding()) {
            release_.start(kReleaseAfterIdleMs);
            return;
        }
        release();
    });
}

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
    // The server starts a stream only once it holds enough to play on: a very short effect is
    // followed by a little silence so that it is never left waiting there.
    const WaveFormat& f = parsed->format;
    const qsizetype tail =
        static_cast<qsizetype>(f.rate * kSilentTailUs / 1000000) * f.bytesPerFrame();
    const QByteArray silence(tail, f.samples == WaveFormat::UInt8 ? '\x80' : '\0');
    parsed->playable = parsed->pcm + silence;
    ++decoded_;
    return &clips_.emplace(path, std::move(*parsed)).first->second;
}

bool EffectPlayer::connectServer() {
    if (context_) return pa_context_get_state(context_) == PA_CONTEXT_READY;
    mainloop_ = pa_threaded_mainloop_new();
    if (mainloop_) context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Rillowen");
    if (!context_ || !ConnectAndWait(mainloop_, context_)) {
        release();
        return false;
    }
    return true;
}

void EffectPlayer::play(const std::string& path) {
    const WaveClip* c = clip(path);
    if (!c) return;
    if (!connectServer()) return;
    const PulseLock lock(mainloop_);
    endStream();
    pa_sample_spec layout{};
    layout.format = c->format.samples == WaveFormat::UInt8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    layout.rate = static_cast<std::uint32_t>(c->format.rate);
    layout.channels = static_cast<std::uint8_t>(c->format.channels);
    stream_ = pa_stream_new(context_, "Effect", &layout, nullptr);
    if (!stream_) return;
    playing_ = c->playable;  // shared, not copied
    written_ = 0;
    drained_ = false;
    pa_stream_set_write_callback(stream_, &EffectPlayer::OnWritable, this);
    // The whole effect fits in the server's buffer: it is handed over at once, and the stream
    // needs nothing more until it has played out.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(playing_.size());
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) <
        0) {
        endStream();
        return;
    }
    release_.start(kReleaseAfterIdleMs);
}

void EffectPlayer::OnWritable(pa_stream* stream, std::size_t bytes, void* self) {
    auto* p = static_cast<EffectPlayer*>(self);
    if (stream != p->stream_) return;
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
    if (stream == p->stream_) p->drained_ = true;
}

void EffectPlayer::endStream() {
    if (!stream_) return;
    // Disconnecting drops what the server still holds: the effect ends here.
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    drained_ = true;
}

bool EffectPlayer::sounding() const {
    const PulseLock lock(mainloop_);
    return stream_ && !drained_;
}

void EffectPlayer::release() {
    release_.stop();
    if (mainloop_) {
        {
            const PulseLock lock(mainloop_);
            endStream();
            if (context_) {
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
            }
        }
        pa_threaded_mainloop_stop(mainloop_);  // joins the thread
    }
    if (context_) pa_context_unref(context_);
    context_ = nullptr;
    if (mainloop_) pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
    playing_.clear();
}

void EffectPlayer::shutdown() {
    release();
}

}  // namespace rw::qt
