// Wave effects through Qt Multimedia: each file decoded once and kept, one effect at a time.
#pragma once

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAudioSink;

namespace rw::qt {

// The samples of a PCM wave file and their format.
struct WaveClip {
    QAudioFormat format;
    QByteArray pcm;
    QByteArray playable;  // the samples and a little silence after them, as played
};

// Reads an uncompressed (PCM, 8 or 16 bits, mono or stereo) wave file from its bytes; nothing
// for anything else, including a file whose sizes do not add up.
std::optional<WaveClip> ParseWave(const QByteArray& bytes);

class EffectPlayer : public QObject {
  public:
    EffectPlayer();
    ~EffectPlayer() override;

    // Plays the file at `path`, ending the effect still sounding. A missing or unreadable file
    // plays nothing and ends nothing.
    void play(const std::string& path);
    // Ends the effect and lets the audio stream go.
    void shutdown();

    // True while an effect sounds.
    bool sounding() const;
    // How many files have been read and decoded so far.
    int decodedCount() const { return decoded_; }

  private:
    const WaveClip* clip(const std::string& path);
    void stopSink();

    std::map<std::string, WaveClip> clips_;
    std::unique_ptr<QAudioSink> sink_;
    QAudioFormat sinkFormat_;
    QBuffer buffer_;
    QTimer release_;
    int decoded_ = 0;
};

}  // namespace rw::qt
