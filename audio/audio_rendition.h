// Plays a rendition file. While it plays, the sound server's own client thread feeds it: the
// stream has a generous buffer and asks for the next chunk of the file only once a chunk's worth
// has played, so the thread wakes a few times a second. A piece started part-way in rises from
// silence over a few milliseconds, and a stop fades it out as quickly, so neither clicks. Without
// speakers (tests, measurements) nothing sounds, and the owner moves the piece on with advance().
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "audio/rendition_file.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;

namespace rw::qt {

class RenditionPlayer {
  public:
    enum class Output { Speakers, Manual };

    // `onChange` is called on the stream's thread once the last sample has been heard, once the
    // stream has failed, or once a stop's fade has been heard; the owner then asks ended(),
    // failed() or fading().
    RenditionPlayer(std::string path, const RenditionHeader& header, Output output,
                    std::function<void()> onChange = {});
    ~RenditionPlayer();
    RenditionPlayer(const RenditionPlayer&) = delete;
    RenditionPlayer& operator=(const RenditionPlayer&) = delete;

    // Plays from `frame` on.
    void start(std::uint64_t frame);
    // Ends the piece and returns the frame that was heard last: what is still buffered fades out
    // over a few milliseconds and is dropped, so no note hangs on. While the fade sounds (see
    // fading()) the stream and its thread stay; otherwise they are gone afterwards. A second
    // stop, or the player's end, ends a fade at once.
    std::uint64_t stop();
    // True from a stop until its fade has been heard.
    bool fading();
    // Waits for a stop's fade to be heard (a few tens of milliseconds), on the way out.
    void finishFade();
    // The frame being heard now; never moves backwards.
    std::uint64_t heardFrame();
    // True once every frame has been heard.
    bool ended();
    // True when no stream could be had (no sound server, an unreadable file): nothing sounds.
    bool failed();
    // True while the stream and its thread exist.
    bool streaming() const { return mainloop_ != nullptr; }
    // Without speakers: lets this many frames pass.
    void advance(std::uint64_t frames);

    std::uint64_t frames() const { return header_.frames; }
    std::uint32_t rate() const { return header_.rate; }

    // The stream's buffer, and the chunk read from the file each time the server asks for more.
    // A second of music in the server, a quarter of it asked for at a time: the thread wakes about
    // four times a second, and a busy machine has plenty of time to serve it.
    static constexpr int kBufferMs = 1000;
    static constexpr int kChunkMs = 250;

  private:
    // On the stream's thread, with the thread's lock held.
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);
    static void OnFaded(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);
    bool fadeOut();
    // Ends the stream and its thread at once.
    void end();
    void disconnect();
    std::size_t rampFrames() const;
    void connectStream();
    void fail();
    void feed(std::size_t bytes);
    std::uint64_t heardLocked();
    void release();

    std::string path_;
    RenditionHeader header_;
    Output output_;
    std::function<void()> onChange_;

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int fd_ = -1;
    // Under the stream thread's lock while it runs.
    std::uint64_t from_ = 0;
    std::uint64_t written_ = 0;  // frames handed to the server since from_
    std::uint64_t timedAt_ = 0;  // written_ when the stream's clock was last brought up to date
    bool draining_ = false;
    bool ended_ = false;
    bool failed_ = false;
    std::uint64_t lastHeard_ = 0;  // the largest frame reported
    bool stopped_ = false;
    pa_time_event* fadeEnd_ = nullptr;  // set from a stop until its fade has been heard
};

}  // namespace rw::qt
