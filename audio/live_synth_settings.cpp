// The synthesiser's settings.
#include "audio/live_synth_settings.h"

#include <fluidsynth.h>

namespace rw::qt {

void ApplyLiveSynthSettings(fluid_settings_t* settings) {
    fluid_settings_setnum(settings, "synth.sample-rate", double{kSynthRateHz});
    // Two decibels under unity: the songs then peak at about half of full scale, which leaves the
    // effects room to sound over them without clipping or being squeezed.
    fluid_settings_setnum(settings, "synth.gain", 0.8);
    fluid_settings_setint(settings, "synth.polyphony", 128);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    // Never pin the samples in memory, and read only those the pieces use.
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setstr(settings, "audio.driver", "pulseaudio");
    fluid_settings_setint(settings, "audio.period-size", 2048);
    fluid_settings_setint(settings, "audio.periods", 3);
    fluid_settings_setint(settings, "audio.realtime-prio", 0);
    fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "game");
}

void QuietSynthLog() {
    static const bool done = [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)done;
}

}  // namespace rw::qt
