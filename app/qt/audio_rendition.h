// Plays a rendition file: a thread feeds the samples to a sound-server stream with a generous
// buffer, a chunk at a time, so it wakes only a few times a second. Without speakers (tests,
// measurements) nothing sounds, and the owner moves the piece on with advance().
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/qt/rendition_file.h"

namespace rw::qt {

class RenditionPlayer {
  public:
    enum class Output { Speakers, Manual };

    // `onEnd` is called on the stream's thread once the last sample has been heard.
    RenditionPlayer(std::string path, const RenditionHeader& header, Output output,
                    std::function<void()> onEnd = {});
    ~RenditionPlayer();
    RenditionPlayer(const RenditionPlayer&) = delete;
    RenditionPlayer& operator=(const RenditionPlayer&) = delete;

    // Plays from `frame` on.
    void start(std::uint64_t frame);
    // Ends the stream at once (what is still buffered is dropped) and returns the frame that was
    // heard last.
    std::uint64_t stop();
    // The frame being heard now; never moves backwards while the piece plays.
    std::uint64_t heardFrame();
    // True once every frame has been heard.
    bool ended();
    // True while the stream's thread runs.
    bool streaming() const { return running_.load(); }
    // Without speakers: lets this many frames pass.
    void advance(std::uint64_t frames);

    std::uint64_t frames() const { return header_.frames; }
    std::uint32_t rate() const { return header_.rate; }

    // The stream's buffer, and the chunk read from the file each time the server asks for more.
    static constexpr int kBufferMs = 400;
    static constexpr int kChunkMs = 100;

  private:
    void run(std::uint64_t from);
    void join();

    std::string path_;
    RenditionHeader header_;
    Output output_;
    std::function<void()> onEnd_;

    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    // Under mutex_: where the stream stands.
    std::uint64_t from_ = 0;
    std::uint64_t written_ = 0;  // frames handed to the server since `from_`
    std::uint64_t latency_ = 0;  // frames written but not yet heard, when last measured
    std::chrono::steady_clock::time_point measuredAt_{};
    bool measured_ = false;
    bool ended_ = false;
    std::uint64_t endFrame_ = 0;
    std::uint64_t lastHeard_ = 0;  // the largest frame reported
};

}  // namespace rw::qt
