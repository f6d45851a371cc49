// Wave effects through the sound server: each file decoded once and kept, one effect at a time on
// one connection, each cut by the next without a click.
#pragma once

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;

namespace rw::qt {

// The sample layout of a PCM wave file.
struct WaveFormat {
    enum SampleFormat { UInt8, Int16 };
    int rate = 0;
    int channels = 0;
    SampleFormat samples = Int16;

    int bytesPerFrame() const { return channels * (samples == UInt8 ? 1 : 2); }
    bool operator==(const WaveFormat&) const = default;
};

// The samples of a PCM wave file and their format.
struct WaveClip {
    WaveFormat format;
    QByteArray pcm;
    QByteArray playable;  // Playable(), made once
};

// Reads an uncompressed (PCM, 8 or 16 bits, mono or stereo) wave file from its bytes; nothing
// for anything else, including a file whose sizes do not add up.
std::optional<WaveClip> ParseWave(const QByteArray& bytes);
// The clip's samples as they are played: 16-bit, and followed by a little silence.
QByteArray Playable(const WaveClip& clip);

// How long the game's device count waits for the sound server: a server on the same machine
// answers within milliseconds; one that has not answered by then is stalled or stopped.
inline constexpr int kDeviceCountLimitMs = 300;

class EffectPlayer;

// The device count the game sees: the sound outputs of the server `player` connects to. A server
// that takes the connection but has not answered within kDeviceCountLimitMs counts as one output:
// it may only be slow, and its effects sound once it answers; the player is not told that there
// is no sound card.
int DeviceCount(EffectPlayer& player);

// Plays effects on one connection to the sound server, kept while the server lives: its client
// thread sleeps while nothing sounds. Nothing here waits for the server, except the device count
// (for at most the time it is given): a connection is made in the background, and made again
// after the server went away.
class EffectPlayer {
  public:
    EffectPlayer();
    ~EffectPlayer();
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    // The sound outputs the server offers, waiting at most `limitMs` for its answer: 0 when there
    // is no server; nothing when it took the connection but has not answered in time.
    std::optional<int> outputCount(int limitMs);
    // Plays the file at `path`; the effect still sounding fades out. A missing or unreadable file
    // plays nothing and ends nothing. Without a connection one is made, and the effect plays
    // once it stands, unless that is too late to belong to the moment it was asked for.
    void play(const std::string& path);
    // Ends every effect and the connection; a later effect connects again.
    void shutdown();

    // True while an effect sounds or waits for the connection.
    bool sounding() const;
    // True while the connection to the server stands.
    bool connected() const;
    // How many files have been read and decoded so far.
    int decodedCount() const { return decoded_; }

  private:
    using Clock = std::chrono::steady_clock;

    const WaveClip* clip(const std::string& path);
    bool startThread();
    // The rest with the server thread's lock held.
    bool readyLocked() const;
    void connectLocked();
    void dropConnectionLocked();
    void startLocked(const WaveClip& clip, Clock::time_point asked);
    // Lets the stream go once `afterUs` have passed, on the server's thread.
    void retireLocked(pa_stream* stream, std::uint64_t afterUs);
    void endLocked(pa_stream* stream);
    void freeTimerLocked(pa_time_event*& timer);
    static void OnContextState(pa_context* context, void* self);
    static void OnGiveUp(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);
    static void OnWaitOver(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);
    static void OnRetire(pa_mainloop_api*, pa_time_event* timer, const timeval*, void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);

    std::map<std::string, WaveClip> clips_;  // the game's thread only
    int decoded_ = 0;
    pa_threaded_mainloop* loop_ = nullptr;  // made at first use, ended by shutdown()

    // Everything below is shared with the server's thread and touched only with its lock held.
    pa_context* context_ = nullptr;
    pa_time_event* giveUp_ = nullptr;  // ends a connection attempt the server does not answer
    // The effect sounding now: what it plays (shared with the clip, not copied) and how much of
    // it the server has been given.
    pa_stream* stream_ = nullptr;
    QByteArray playing_;
    qsizetype written_ = 0;
    bool drained_ = true;
    Clock::time_point asked_;
    // An effect asked for while the connection is being made.
    const WaveClip* pending_ = nullptr;
    Clock::time_point pendingAsked_;
    // Streams on their way out: fading, played out, or no longer wanted.
    struct Retiring {
        pa_stream* stream;
        pa_time_event* timer;
    };
    std::vector<Retiring> retiring_;
    // The device count's wait and what the server has listed.
    pa_time_event* waitTimer_ = nullptr;
    bool waitOver_ = false;
    int sinks_ = 0;
    bool listed_ = false;
};

}  // namespace rw::qt
