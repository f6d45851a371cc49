// Tests of the sound rule, the Sound and Music switches, the start-delay music and the volume
// control command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

// Fixture for the sound tests. Each test starts the game, drops the flow timer's handler and
// clears the music commands sent during start-up, so that only what the test itself triggers is
// recorded.
class Sound : public GameFixture {
  protected:
    void SetUp() override {
        start();
        main().Timer2.handler = nullptr;  // the flow itself is not under test here
        services.music.clear();
    }
    // Expected effect paths are the program folder joined to the effect name, so "/click.wav" is
    // checked as appPath followed by "/click.wav".
    std::string file(const std::string& name) { return services.appPath + name; }
};

TEST_F(Sound, AnEffectIsTheProgramFolderFilePlayedAsynchronouslyWithoutDefault) {
    main().PlayEffect("/click.wav");
    EXPECT_EQ(services.sounds, std::vector<std::string>{file("/click.wav")});
    // The effect is recorded once, with the flag value 3 sent alongside it.
    EXPECT_EQ(services.soundFlags, std::vector<int>{3});

    // With the Sound switch unchecked the second effect is dropped, so the list still holds only
    // the click.
    main().mnuSound.Checked = false;
    main().PlayEffect("/bird.wav");
    EXPECT_EQ(services.sounds.size(), 1u);
}

TEST_F(Sound, NoHandlerPlaysAnEffectWithSoundSwitchedOff) {
    const struct {
        const char* what;
        const char* effect;
        std::function<void(frmMain&)> act;
    } cases[] = {
        // The top-left cell is never the source's: a piece is laid there.
        {"lay a piece", "/click.wav", [](frmMain& m) { m.Form_MouseDown(1, 0, 100, 55); }},
        {"super speed", "/flower.wav", [](frmMain& m) { m.Command1_Click(); }},
        {"spill", "/water.wav", [](frmMain& m) { m.SpillWater(); }},
    };
    // Each action runs twice, with Sound on and with it off. Before each run, level 1 is started
    // afresh and the flow handler is removed, so the piece is laid and the water spilled on a new
    // board.
    for (const auto& c : cases)
        for (bool on : {true, false}) {
            main().mnuSound.Checked = on;
            main().mnuLevelChoice_Click(1);
            main().Timer2.handler = nullptr;
            // Cleared after the level start, so any sound the start itself makes is not counted
            // against the action.
            services.sounds.clear();
            c.act(main());
            if (on) {
                EXPECT_EQ(services.sounds, std::vector<std::string>{file(c.effect)}) << c.what;
            } else {
                EXPECT_TRUE(services.sounds.empty()) << c.what;
            }
        }
}

TEST_F(Sound, TheSoundSwitchTogglesItsCheckAndPicture) {
    frmMain& m = main();
    // Each click flips Checked and sets the picture index: 5 when switched off, 4 when switched
    // on.
    m.mnuSound_Click();
    EXPECT_FALSE(m.mnuSound.Checked);
    EXPECT_EQ(m.mnuSound.PictureIndex.get(), 5);
    m.mnuSound_Click();
    EXPECT_TRUE(m.mnuSound.Checked);
    EXPECT_EQ(m.mnuSound.PictureIndex.get(), 4);
    EXPECT_TRUE(services.music.empty());
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_TRUE(m.mnuMusic.Checked);  // the other switch is not touched
}

TEST_F(Sound, MusicOffStopsAtOnceAndOnWaitsForTheNextStartDelay) {
    frmMain& m = main();
    m.mnuLevelChoice_Click(1);  // start delay 19 s
    m.Timer2.handler = nullptr;
    services.music.clear();

    // Switching Music off during the start delay stops and then closes the level's piece at once.
    // Both commands carry -1 as their third value.
    m.mnuMusic_Click();
    EXPECT_FALSE(m.mnuMusic.Checked);
    EXPECT_EQ(m.mnuMusic.PictureIndex.get(), 7);
    const std::string piece = file("/Rillowen.mid");
    const std::vector<FakeServices::MusicCommand> stopped = {{MMCommand::Stop, piece, -1},
                                                             {MMCommand::Close, piece, -1}};
    EXPECT_EQ(services.music, stopped);

    // Switching Music on again sends nothing by itself. The piece is opened and played only when
    // the 19000 ms start delay runs out.
    services.music.clear();
    m.mnuMusic_Click();
    EXPECT_TRUE(m.mnuMusic.Checked);
    EXPECT_EQ(m.mnuMusic.PictureIndex.get(), 6);
    EXPECT_TRUE(services.music.empty());
    EXPECT_TRUE(m.mnuSound.Checked);  // the other switch is not touched

    clock.advance(19000);
    const std::vector<FakeServices::MusicCommand> played = {{MMCommand::Open, piece, -1},
                                                            {MMCommand::Play, piece, -1}};
    EXPECT_EQ(services.music, played);
}

// With Music off before the level starts, the start delay still runs out and enables Timer2, but
// no music command is sent.
TEST_F(Sound, StartDelayWithMusicOffSendsNothing) {
    frmMain& m = main();
    m.mnuMusic_Click();
    m.mnuLevelChoice_Click(1);
    m.Timer2.handler = nullptr;
    services.music.clear();
    clock.advance(19000);
    EXPECT_TRUE(m.Timer2.Enabled());
    EXPECT_TRUE(services.music.empty());
}

// A mixer is started by its full path under /usr/bin, as an argument list holding that path alone.
TEST_F(Sound, VolumeControlStartsAnInstalledMixerDirectly) {
    frmMain& m = main();
    services.installedPrograms = {"pavucontrol"};
    m.mnuVol_Click();
    ASSERT_EQ(services.started.size(), 1u);
    EXPECT_EQ(services.started[0], std::vector<std::string>{"/usr/bin/pavucontrol"});

    // With several installed, one of them starts, never through a shell.
    services.started.clear();
    // sh and bash are listed as installed too, yet the started program must be one of the two
    // mixers, and no argument may be "-c".
    services.installedPrograms = {"kmix", "pavucontrol", "sh", "bash"};
    m.mnuVol_Click();
    ASSERT_EQ(services.started.size(), 1u);
    const std::string& program = services.started[0][0];
    EXPECT_TRUE(program == "/usr/bin/kmix" || program == "/usr/bin/pavucontrol") << program;
    for (const std::string& arg : services.started[0]) EXPECT_NE(arg, "-c");
    EXPECT_TRUE(services.dialogs.empty());
}

TEST_F(Sound, VolumeControlIsSilentWhenNothingCanStart) {
    frmMain& m = main();
    // No mixer installed: nothing is started and nothing is said.
    services.installedPrograms.clear();
    m.mnuVol_Click();
    EXPECT_TRUE(services.started.empty());
    EXPECT_TRUE(services.dialogs.empty());

    // A mixer that will not start is tried once, and its failure is not reported either.
    services.installedPrograms = {"pavucontrol"};
    // With startFails set, the one start attempt is still recorded in started, and no dialog
    // follows it.
    services.startFails = true;
    m.mnuVol_Click();
    const std::vector<std::vector<std::string>> tried = {{"/usr/bin/pavucontrol"}};
    EXPECT_EQ(services.started, tried);
    EXPECT_TRUE(services.dialogs.empty());
}

}  // namespace
}  // namespace rw::test
