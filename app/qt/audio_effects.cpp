// Wave effects: a small reader for PCM wave files and one audio sink that plays them.
#include "app/qt/audio_effects.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <cstdint>

namespace rw::qt {

namespace {

constexpr qint64 kLargestEffectBytes = 32 * 1024 * 1024;
// Longer than the server's buffer: by then the last written sample has been heard.
constexpr int kReleaseAfterIdleMs = 1000;
constexpr qint64 kSilentTailUs = 400000;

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
    std::optional<QAudioFormat> format;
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
            QAudioFormat f;
            f.setSampleRate(rate);
            f.setChannelCount(channels);
            if (bits == 16) {
                f.setSampleFormat(QAudioFormat::Int16);
            } else if (bits == 8) {
                f.setSampleFormat(QAudioFormat::UInt8);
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

EffectPlayer::EffectPlayer() {
    release_.setSingleShot(true);
    release_.setInterval(kReleaseAfterIdleMs);
    QObject::connect(&release_, &QTimer::timeout, this, [this] {
        if (sink_ && sink_->state() == QAudio::IdleState) stopSink();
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
    const QByteArray silence(static_cast<qsizetype>(parsed->format.bytesForDuration(kSilentTailUs)),
                             parsed->format.sampleFormat() == QAudioFormat::UInt8 ? '\x80' : '\0');
    parsed->playable = parsed->pcm + silence;
    ++decoded_;
    return &clips_.emplace(path, std::move(*parsed)).first->second;
}

void EffectPlayer::stopSink() {
    release_.stop();
    if (sink_) sink_->stop();
    buffer_.close();
}

void EffectPlayer::play(const std::string& path) {
    const WaveClip* c = clip(path);
    if (!c) return;
    stopSink();
    if (!sink_ || sinkFormat_ != c->format) {
        sink_.reset();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return;
        sink_ = std::make_unique<QAudioSink>(device, c->format);
        sinkFormat_ = c->format;
        // All written is not all heard: the server still holds the tail of the effect. Once it
        // has surely played out, the stream goes, so nothing runs while no effect sounds.
        QObject::connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
            if (s == QAudio::IdleState) release_.start();
        });
    }
    buffer_.setData(c->playable);  // shared, not copied
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
}

bool EffectPlayer::sounding() const {
    return sink_ && sink_->state() == QAudio::ActiveState;
}

void EffectPlayer::shutdown() {
    stopSink();
    sink_.reset();
}

}  // namespace rw::qt
