// Wave effects through the sound server: each file decoded once and kept, one effect at a time.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace rw::qt {

// The sample layout of a PCM wave file.
struct WaveFormat {
    enum SampleFormat { UInt8, Int16 };
    int rate = 0;
    int channels = 0;
    SampleFormat samples = Int16;

    int sampleRate() const { return rate; }
    int channelCount() const { return channels; }
    SampleFormat sampleFormat() const { return samples; }
    int bytesPerFrame() const { return channels * (samples == UInt8 ? 1 : 2); }
    bool operator==(const WaveFormat&) const = default;
};

// The samples of a PCM wave file and their format.
struct WaveClip {
    WaveFormat format;
    QByteArray pcm;
    QByteArray playable;  // the samples and a little silence after them, as played
};

// Reads an uncompressed (PCM, 8 or 16 bits, mono or stereo) wave file from its bytes; nothing
// for anything else, including a file whose sizes do not add up.
std::optional<WaveClip> ParseWave(const QByteArray& bytes);

// How many sound outputs the sound server offers; 0 without a server.
int SoundOutputCount();

class EffectPlayer : public QObject {
  public:
    EffectPlayer();
    ~EffectPlayer() override;

    // Plays the file at `path`, ending the effect still sounding. A missing or unreadable file
    // plays nothing and ends nothing.
    void play(const std::string& path);
    // Ends the effect and lets the connection to the sound server go.
    void shutdown();

    // True while an effect sounds.
    bool sounding() const;
    // How many files have been read and decoded so far.
    int decodedCount() const { return decoded_; }

  private:
    const WaveClip* clip(const std::string& path);
    bool connectServer();
    void endStream();  // with the server thread's lock held
    void release();
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);

    std::map<std::string, WaveClip> clips_;
    // The connection, kept while effects follow one another and let go once none has sounded
    // for a while, so that no thread runs while the game is silent.
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    QByteArray playing_;     // what the stream plays (shared with the clip, not copied)
    qsizetype written_ = 0;  // bytes of it handed to the server
    bool drained_ = true;
    QTimer release_;
    int decoded_ = 0;
};

}  // namespace rw::qt
