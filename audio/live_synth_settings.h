// The synthesiser's settings, shared by the live music and the build's song renderer so that a
// rendition sounds exactly like the live synthesis.
#pragma once

struct _fluid_hashtable_t;

namespace rw::qt {

// The synthesiser's rate: plenty for the SoundFont's samples, and light on the processor.
inline constexpr int kSynthRateHz = 32000;

void ApplyLiveSynthSettings(_fluid_hashtable_t* settings);
// FluidSynth reports through its own log; the game reports no sound failures at all.
void QuietSynthLog();

}  // namespace rw::qt
