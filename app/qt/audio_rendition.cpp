// The rendition player. The stream's thread reads the file in chunks (read(), so the file's pages
// stay in the page cache and are not counted as the program's memory) and hands each chunk to
// the sound server, which asks for the next one once a chunk's worth of its buffer has played.
#include "app/qt/audio_rendition.h"

#include <fcntl.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace rw::qt {

namespace {

// Reads up to `size` bytes, through interruptions; what was read.
std::size_t ReadFully(int fd, char* buffer, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

RenditionPlayer::RenditionPlayer(std::string path, const RenditionHeader& header, Output output,
                                 std::function<void()> onEnd)
    : path_(std::move(path)), header_(header), output_(output), onEnd_(std::move(onEnd)) {}

RenditionPlayer::~RenditionPlayer() {
    stop();
}

void RenditionPlayer::start(std::uint64_t frame) {
    stop();
    frame = std::min(frame, header_.frames);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = false;
        from_ = frame;
        written_ = 0;
        latency_ = 0;
        measured_ = false;
        ended_ = frame >= header_.frames;
        endFrame_ = header_.frames;
        lastHeard_ = frame;
    }
    if (output_ == Output::Speakers && frame < header_.frames) {
        running_ = true;
        thread_ = std::thread([this, frame] { run(frame); });
    }
}

void RenditionPlayer::join() {
    if (thread_.joinable()) thread_.join();
}

std::uint64_t RenditionPlayer::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    // The thread is at most one chunk's wait away from seeing the request.
    const std::uint64_t heard = heardFrame();
    join();
    return heard;
}

std::uint64_t RenditionPlayer::heardFrame() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::uint64_t heard = lastHeard_;
    if (ended_) {
        heard = endFrame_;
    } else if (output_ == Output::Speakers && measured_) {
        // Between measurements the stream plays on at its rate: count that time too, up to what
        // has been handed over.
        const auto since = std::chrono::steady_clock::now() - measuredAt_;
        const auto sinceMs = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        const std::uint64_t elapsed =
            std::uint64_t(std::clamp<long long>(sinceMs, 0, kChunkMs * 2)) * header_.rate / 1000;
        const std::uint64_t inFlight = latency_ > elapsed ? latency_ - elapsed : 0;
        heard = from_ + (written_ > inFlight ? written_ - inFlight : 0);
    }
    lastHeard_ = std::max(lastHeard_, std::min(heard, header_.frames));
    return lastHeard_;
}

bool RenditionPlayer::ended() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

void RenditionPlayer::advance(std::uint64_t frames) {
    if (output_ != Output::Manual) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ended_ || stopRequested_) return;
    lastHeard_ = std::min(header_.frames, lastHeard_ + frames);
    if (lastHeard_ >= header_.frames) ended_ = true;
}

void RenditionPlayer::run(std::uint64_t from) {
    const std::size_t frameBytes = std::size_t{header_.channels} * 2;
    const auto bytesOf = [&](int ms) {
        return static_cast<std::uint32_t>(std::uint64_t{header_.rate} * ms / 1000 * frameBytes);
    };
    bool finished = false;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    pa_simple* stream = nullptr;
    if (fd >= 0 &&
        ::lseek(fd, static_cast<off_t>(kRenditionHeaderBytes + from * frameBytes), SEEK_SET) >= 0) {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = header_.rate;
        spec.channels = static_cast<std::uint8_t>(header_.channels);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = bytesOf(kBufferMs);
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = bytesOf(kChunkMs);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        int error = 0;
        stream = pa_simple_new(nullptr, "Rillowen", PA_STREAM_PLAYBACK, nullptr, "Music", &spec,
                               nullptr, &attr, &error);
    }
    if (stream) {
        std::vector<char> chunk(bytesOf(kChunkMs));
        std::uint64_t written = 0;
        const std::uint64_t left = header_.frames - from;
        for (;;) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (stopRequested_) break;
            }
            const std::size_t want = static_cast<std::size_t>(
                std::min<std::uint64_t>(chunk.size() / frameBytes, left - written) * frameBytes);
            const std::size_t got =
                want ? ReadFully(fd, chunk.data(), want) / frameBytes * frameBytes : 0;
            if (got == 0) {
                finished = true;
                break;
            }
            int error = 0;
            // Returns once the server has room for the chunk: at most a chunk's time.
            if (pa_simple_write(stream, chunk.data(), got, &error) < 0) break;
            written += got / frameBytes;
            const pa_usec_t latency = pa_simple_get_latency(stream, &error);
            const std::lock_guard<std::mutex> lock(mutex_);
            written_ = written;
            latency_ = std::min<std::uint64_t>(written, latency * header_.rate / 1000000);
            measuredAt_ = std::chrono::steady_clock::now();
            measured_ = true;
        }
        if (finished) {
            // Everything is with the server: wait until it has been heard, ready to stop at once.
            std::unique_lock<std::mutex> lock(mutex_);
            endFrame_ = from + written;
            for (;;) {
                if (stopRequested_) {
                    finished = false;
                    break;
                }
                lock.unlock();
                int error = 0;
                const pa_usec_t latency = pa_simple_get_latency(stream, &error);
                lock.lock();
                latency_ = std::min<std::uint64_t>(written, latency * header_.rate / 1000000);
                measuredAt_ = std::chrono::steady_clock::now();
                if (latency < 5000 || error != 0) break;
                const auto wait = std::chrono::microseconds(
                    std::min<pa_usec_t>(latency, pa_usec_t{kChunkMs} * 1000));
                wake_.wait_for(lock, wait, [this] { return stopRequested_; });
            }
        }
        if (!finished) {
            int error = 0;
            pa_simple_flush(stream, &error);  // what is still buffered is never heard
        }
        pa_simple_free(stream);
    }
    if (fd >= 0) ::close(fd);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (finished) ended_ = true;
    }
    running_ = false;
    if (finished && onEnd_) onEnd_();
}

}  // namespace rw::qt
