// The live synthesiser for pieces that have no rendition: FluidSynth, kept in a module of its own
// (rillowen-synth.so) that the music device loads only when such a piece plays, so the
// program itself starts without the synthesiser and the many libraries it brings.
#pragma once

#include <cstddef>

namespace rw::qt {

class LiveSynth {
  public:
    virtual ~LiveSynth() = default;
    // Starts `midi` at `tick`; with `speakers`, through a sound-server stream on a thread of its
    // own. False when the piece cannot be played.
    virtual bool start(const char* midi, std::size_t size, int tick, bool speakers) = 0;
    // Where the playing piece stands, in ticks.
    virtual int tick() = 0;
    // True once the piece has played to its end.
    virtual bool done() = 0;
    // Ends the stream and the piece, and lets every note go.
    virtual void stop() = 0;
    virtual bool streaming() const = 0;
    // Without speakers: synthesises this many frames, which moves the piece on.
    virtual void render(int frames) = 0;
};

// The module's one entry point: a synthesiser with the SoundFont loaded, or null when that
// cannot be had. The caller owns the result.
using MakeLiveSynthFn = LiveSynth* (*)(const char* soundFont);
inline constexpr const char* kLiveSynthEntry = "rillowen_make_live_synth";
inline constexpr const char* kLiveSynthModule = "rillowen-synth.so";

}  // namespace rw::qt
