// The rendition player, on the sound server's threaded main loop. Its thread sleeps until the
// server asks for more; then it reads that much of the file (read(), so the file's pages stay in
// the page cache and are not counted as the program's memory) and hands it over.
#include "audio/audio_rendition.h"

#include <fcntl.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "audio/audio_fade.h"
#include "audio/pulse_lock.h"

namespace rw::qt {

namespace {

// Reads up to `size` bytes, through interruptions, at the file's offset or (`at` >= 0) at `at`;
// what was read.
std::size_t ReadFully(int fd, char* buffer, std::size_t size, off_t at = -1) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = at < 0
                              ? ::read(fd, buffer + got, size - got)
                              : ::pread(fd, buffer + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

RenditionPlayer::RenditionPlayer(std::string path, const RenditionHeader& header, Output output,
                                 std::function<void()> onChange)
    : path_(std::move(path)), header_(header), output_(output), onChange_(std::move(onChange)) {}

RenditionPlayer::~RenditionPlayer() {
    end();
}

void RenditionPlayer::start(std::uint64_t frame) {
    end();
    frame = std::min(frame, header_.frames);
    from_ = frame;
    written_ = 0;
    timedAt_ = 0;
    draining_ = false;
    ended_ = frame >= header_.frames;
    failed_ = false;
    stopped_ = false;
    lastHeard_ = frame;
    if (output_ != Output::Speakers || ended_) return;

    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    const std::size_t frameBytes = std::size_t{header_.channels} * 2;
    if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(kRenditionHeaderBytes + frame * frameBytes),
                           SEEK_SET) < 0) {
        failed_ = true;
        release();
        return;
    }
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_) {
        failed_ = true;
        release();
        return;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Rillowen");
    if (!context_) {
        failed_ = true;
        release();
        return;
    }
    pa_context_set_state_callback(context_, &RenditionPlayer::OnContextState, this);
    // No sound server is ever started on the game's behalf.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(mainloop_) < 0) {
        failed_ = true;
        release();
    }
}

void RenditionPlayer::OnContextState(pa_context* context, void* self) {
    auto* player = static_cast<RenditionPlayer*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            player->connectStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            player->fail();
            break;
        default:
            break;
    }
}

void RenditionPlayer::connectStream() {
    if (stream_) return;
    pa_sample_spec layout{};
    layout.format = PA_SAMPLE_S16LE;
    layout.rate = header_.rate;
    layout.channels = static_cast<std::uint8_t>(header_.channels);
    stream_ = pa_stream_new(context_, "Music", &layout, nullptr);
    if (!stream_) {
        fail();
        return;
    }
    pa_stream_set_state_callback(stream_, &RenditionPlayer::OnStreamState, this);
    pa_stream_set_write_callback(stream_, &RenditionPlayer::OnWritable, this);
    const auto bytesOf = [this](int ms) {
        return static_cast<std::uint32_t>(std::uint64_t{header_.rate} * ms / 1000 *
                                          header_.channels * 2);
    };
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesOf(kBufferMs);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = bytesOf(kChunkMs);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    // The whole buffer is the stream's latency (no lower latency is asked of the server), and
    // the stream's clock is brought up to date from feed(), never by a timer of its own.
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_INTERPOLATE_TIMING, nullptr,
                                   nullptr) < 0)
        fail();
}

void RenditionPlayer::OnStreamState(pa_stream* stream, void* self) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED) static_cast<RenditionPlayer*>(self)->fail();
}

void RenditionPlayer::fail() {
    if (failed_ || ended_) return;
    failed_ = true;
    if (onChange_) onChange_();
}

void RenditionPlayer::OnWritable(pa_stream*, std::size_t bytes, void* self) {
    static_cast<RenditionPlayer*>(self)->feed(bytes);
}

void RenditionPlayer::feed(std::size_t bytes) {
    const std::size_t frameBytes = std::size_t{header_.channels} * 2;
    while (!draining_ && bytes >= frameBytes) {
        const std::uint64_t left = header_.frames - from_ - written_;
        void* data = nullptr;
        std::size_t size = static_cast<std::size_t>(-1);
        if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data) break;
        size = std::min<std::uint64_t>({size, bytes, left * frameBytes}) / frameBytes * frameBytes;
        const std::size_t got =
            size ? ReadFully(fd_, static_cast<char*>(data), size) / frameBytes * frameBytes : 0;
        if (got == 0) {
            pa_stream_cancel_write(stream_);
            // The whole file is with the server: it reports once the last of it has been heard.
            draining_ = true;
            if (pa_operation* op = pa_stream_drain(stream_, &RenditionPlayer::OnDrained, this))
                pa_operation_unref(op);
            break;
        }
        // A piece started part-way in rises from silence instead of starting with a step.
        if (from_ > 0)
            ApplyRamp(static_cast<std::int16_t*>(data), got / frameBytes, header_.channels,
                      written_, rampFrames(), true);
        if (pa_stream_write(stream_, data, got, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
        written_ += got / frameBytes;
        bytes -= got;
    }
    // The stream's clock runs on between the server's reports; one every half a second of music
    // keeps it true without waking the thread any more often.
    if (written_ >= timedAt_ + header_.rate / 2 || draining_) {
        timedAt_ = written_;
        if (pa_operation* op = pa_stream_update_timing_info(stream_, nullptr, nullptr))
            pa_operation_unref(op);
    }
}

void RenditionPlayer::OnDrained(pa_stream*, int success, void* self) {
    auto* player = static_cast<RenditionPlayer*>(self);
    if (!success || player->ended_) return;
    player->ended_ = true;
    player->lastHeard_ = std::max(player->lastHeard_, player->from_ + player->written_);
    if (player->onChange_) player->onChange_();
}

std::uint64_t RenditionPlayer::heardLocked() {
    std::uint64_t heard = lastHeard_;
    if (!ended_ && stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
        pa_usec_t played = 0;
        // The stream's clock: how long it has sounded, between the server's reports too.
        if (pa_stream_get_time(stream_, &played) == 0) {
            heard = from_ + std::min<std::uint64_t>(written_, played * header_.rate / 1000000);
        }
    }
    lastHeard_ = std::max(lastHeard_, std::min(heard, header_.frames));
    return lastHeard_;
}

std::uint64_t RenditionPlayer::heardFrame() {
    const PulseLock lock(mainloop_);
    return heardLocked();
}

bool RenditionPlayer::ended() {
    const PulseLock lock(mainloop_);
    return ended_;
}

bool RenditionPlayer::failed() {
    const PulseLock lock(mainloop_);
    return failed_;
}

std::uint64_t RenditionPlayer::stop() {
    std::uint64_t heard = 0;
    bool fading = false;
    {
        const PulseLock lock(mainloop_);
        heard = heardLocked();
        // The first stop fades; a second one, or one with nothing playing, ends it all now.
        if (!stopped_ && stream_) fading = fadeOut();
        stopped_ = true;
    }
    if (!fading) end();
    return heard;
}

void RenditionPlayer::end() {
    {
        const PulseLock lock(mainloop_);
        disconnect();
    }
    release();
}

bool RenditionPlayer::fadeOut() {
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    const std::size_t frameBytes = std::size_t{header_.channels} * 2;
    const std::optional<std::uint64_t> left = FadeOut(
        stream_, written_ * frameBytes,
        [this, frameBytes](std::uint64_t at, std::size_t bytes, char* out) {
            const auto where = static_cast<off_t>(kRenditionHeaderBytes + from_ * frameBytes + at);
            const std::size_t got = ReadFully(fd_, out, bytes, where);
            std::fill(out + got, out + bytes, 0);
            // Exactly as it was given: with the rise of a piece started part-way in.
            if (from_ > 0)
                ApplyRamp(reinterpret_cast<std::int16_t*>(out), bytes / frameBytes,
                          header_.channels, at / frameBytes, rampFrames(), true);
        });
    if (!left) return false;
    fadeEnd_ = pa_context_rttime_new(
        context_, pa_rtclock_now() + *left + pa_usec_t{kFadeHeardMarginMs} * PA_USEC_PER_MSEC,
        &RenditionPlayer::OnFaded, this);
    return fadeEnd_ != nullptr;
}

void RenditionPlayer::OnFaded(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* player = static_cast<RenditionPlayer*>(self);
    player->disconnect();
    pa_threaded_mainloop_signal(player->mainloop_, 0);
    if (player->onChange_) player->onChange_();
}

bool RenditionPlayer::fading() {
    const PulseLock lock(mainloop_);
    return fadeEnd_ != nullptr;
}

void RenditionPlayer::finishFade() {
    // The fade's end is a timer on the stream's own thread, which no server can hold up.
    const PulseLock lock(mainloop_);
    while (fadeEnd_) pa_threaded_mainloop_wait(mainloop_);
}

void RenditionPlayer::disconnect() {
    if (fadeEnd_) pa_threaded_mainloop_get_api(mainloop_)->time_free(fadeEnd_);
    fadeEnd_ = nullptr;
    if (stream_) {
        // Disconnecting drops what the server still holds: the music ends here.
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
    }
}

std::size_t RenditionPlayer::rampFrames() const {
    return std::size_t{header_.rate} * kFadeMs / 1000;
}

void RenditionPlayer::release() {
    if (mainloop_) pa_threaded_mainloop_stop(mainloop_);  // joins the thread
    if (stream_) pa_stream_unref(stream_);
    stream_ = nullptr;
    if (context_) pa_context_unref(context_);
    context_ = nullptr;
    if (mainloop_) pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void RenditionPlayer::advance(std::uint64_t frames) {
    if (output_ != Output::Manual || ended_) return;
    lastHeard_ = std::min(header_.frames, lastHeard_ + frames);
    if (lastHeard_ >= header_.frames) ended_ = true;
}

}  // namespace rw::qt
