// The live synthesiser module: a FluidSynth synthesiser with its SoundFont, a player for the
// piece, and a sound-server stream only while the piece plays.
#include "audio/live_synth.h"

#include <fluidsynth.h>

#include <cstdint>

#include "audio/live_synth_settings.h"

namespace rw::qt {
namespace {

// FluidLiveSynth owns one FluidSynth settings object and one synthesiser from the factory for its
// whole life, while the player and the audio driver exist only between start and stop. Each start
// rebuilds the player from the piece's bytes in memory, seeks it and sets it playing. With
// speakers it also opens a driver whose own thread pulls the sound; without one, render pulls it
// instead and so moves the piece on. The exported factory builds the settings, applies the shared
// settings, loads the SoundFont and returns null when any of these fails.
class FluidLiveSynth : public LiveSynth {
  public:
    FluidLiveSynth(fluid_settings_t* settings, fluid_synth_t* synth)
        : settings_(settings), synth_(synth) {}
    // stop runs first so that the driver and player, which both use the synthesiser, are gone
    // before it and its settings are deleted.
    ~FluidLiveSynth() override {
        stop();
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    FluidLiveSynth(const FluidLiveSynth&) = delete;
    FluidLiveSynth& operator=(const FluidLiveSynth&) = delete;

    bool start(const char* midi, std::size_t size, int tick, bool speakers) override {
        // Ends any piece still playing, so each start begins with a new player and a reset
        // synthesiser.
        stop();
        player_ = new_fluid_player(synth_);
        if (!player_) return false;
        if (fluid_player_add_mem(player_, midi, size) != FLUID_OK) {
            delete_fluid_player(player_);
            player_ = nullptr;
            return false;
        }
        // A tick of 0 needs no seek: a new player already stands at the start.
        if (tick > 0) fluid_player_seek(player_, tick);
        fluid_player_play(player_);
        // If no driver can be made, start still returns true and streaming() stays false.
        if (speakers) driver_ = new_fluid_audio_driver(settings_, synth_);
        return true;
    }

    int tick() override { return player_ ? fluid_player_get_current_tick(player_) : 0; }

    bool done() override {
        return player_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE;
    }

    void stop() override {
        if (driver_) {
            // The driver goes first because its thread renders the synthesiser that the player
            // feeds.
            delete_fluid_audio_driver(driver_);  // joins the stream's thread
            driver_ = nullptr;
        }
        if (player_) {
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
        }
        fluid_synth_system_reset(synth_);  // no note left hanging for the next piece
    }

    bool streaming() const override { return driver_ != nullptr; }

    void render(int frames) override {
        // With a driver, its thread advances the piece, so a manual render would play it on twice
        // as fast.
        if (driver_) return;
        std::int16_t buffer[1024 * 2];
        while (frames > 0) {
            // The work is done in blocks of at most 1024 stereo frames, and the samples are thrown
            // away. For example, 2500 frames are written as 1024, 1024 and 452.
            const int n = frames < 1024 ? frames : 1024;
            fluid_synth_write_s16(synth_, n, buffer, 0, 2, buffer, 1, 2);
            frames -= n;
        }
    }

  private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    fluid_player_t* player_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace
}  // namespace rw::qt

extern "C" __attribute__((visibility("default"))) rw::qt::LiveSynth* rillowen_make_live_synth(
    const char* soundFont) {
    rw::qt::QuietSynthLog();
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    rw::qt::ApplyLiveSynthSettings(settings);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // The final 1 asks FluidSynth to reset the presets after loading. A failed load frees what was
    // made so far.
    if (!synth || fluid_synth_sfload(synth, soundFont, 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return nullptr;
    }
    return new rw::qt::FluidLiveSynth(settings, synth);
}
