// The game's music sequences played on the real sequencer: the opening music, the start delay,
// the speed button's switch to the lively piece, the Music switch and the sing-along, with the
// piece, state and position checked after each.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_sequencer.h"
#include "desktop/qt_services.h"
#include "game/module1.h"
#include "support/fake_services.h"
#include "support/game_fixture.h"

namespace rw::test {
namespace {

using qt::Sequencer;

// The scripted platform, with the music commands sent on to a real sequencer.
class RealMusicServices : public FakeServices {
  public:
    RealMusicServices(VirtualClock* clock, Sequencer& sequencer)
        : FakeServices(clock), sequencer_(sequencer) {}
    void SequencerCommand(MMCommand command, const std::string& fileName,
                          std::int32_t from) override {
        FakeServices::SequencerCommand(command, fileName, from);
        sequencer_.command(qt::ModuleCommand(command), fileName, from);
    }
    std::int32_t SequencerPosition() override { return sequencer_.position(); }

  private:
    Sequencer& sequencer_;
};

class GameMusic : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QFile::exists(QString::fromStdString(Sequencer::DefaultSoundFont())))
            GTEST_SKIP() << "no SoundFont installed";
        services.appPath = RILLOWEN_BUILD_DATA_DIR;
        program = std::make_unique<Module1>(services, clock, files);
        program->SubMain();
        program->splash.Form_Click();
    }
    frmMain& main() { return program->main; }
    std::string media(const char* name) { return services.appPath + "/" + name; }
    // Lets the piece play on for `seconds` of synthesised sound.
    void listen(double seconds) {
        seq.render(static_cast<int>(seconds * Sequencer::kSampleRateHz));
    }
    // A level whose start delay has run out: its music plays from the beginning.
    void startLevelMusic() {
        main().mnuLevelChoice_Click(1);
        main().Timer2.handler = nullptr;  // no water: only the music is under test
        clock.advance(19000);
    }

    Sequencer seq{Sequencer::DefaultSoundFont(), Sequencer::Mode::Manual};
    MemoryFiles files;
    VirtualClock clock;
    RealMusicServices services{&clock, seq};
    std::unique_ptr<Module1> program;
};

TEST_F(GameMusic, TheOpeningMusicPlaysAndALevelChoiceClosesIt) {
    EXPECT_EQ(seq.state(), Sequencer::State::Playing);
    EXPECT_EQ(seq.openFile(), media("Rillowen.mid"));
    listen(2.0);
    EXPECT_GT(seq.position(), 30);

    main().mnuLevelChoice_Click(1);
    EXPECT_EQ(seq.state(), Sequencer::State::Closed);
    clock.advance(19000);
    EXPECT_EQ(seq.state(), Sequencer::State::Playing);
    EXPECT_EQ(seq.openFile(), media("Rillowen.mid"));
    EXPECT_EQ(seq.position(), 0) << "the level's music starts at its beginning";
}

TEST_F(GameMusic, TheSpeedButtonGoesOnInTheLivelyPieceAtTheSameSpotOfTheTune) {
    const struct {
        double seconds;  // how long the level's music has played
        bool shifted;    // read position above 321: the lively piece starts 320 earlier
    } cases[] = {{5.0, false}, {25.0, true}, {40.0, true}};
    for (const auto& c : cases) {
        startLevelMusic();
        listen(c.seconds);
        const std::int32_t read = seq.position();
        main().Command1_Click();
        EXPECT_EQ(seq.openFile(), media("giving.mid")) << c.seconds;
        EXPECT_EQ(seq.state(), Sequencer::State::Playing) << c.seconds;
        EXPECT_EQ(seq.position(), c.shifted ? read - 320 : read) << c.seconds;
        EXPECT_EQ(read > 321, c.shifted) << c.seconds;
        listen(1.0);
        EXPECT_GT(seq.position(), c.shifted ? read - 320 : read) << "plays on";
    }
}

TEST_F(GameMusic, MusicOffEndsThePieceAndTheSingAlongPlaysTheSongFromItsStart) {
    startLevelMusic();
    listen(3.0);
    main().mnuMusic_Click();
    EXPECT_EQ(seq.state(), Sequencer::State::Closed);
    EXPECT_EQ(seq.position(), 0);
    main().mnuMusic_Click();
    EXPECT_EQ(seq.state(), Sequencer::State::Closed) << "nothing plays until the next sequence";

    main().Command1_Click();  // the speed button names the lively piece and plays it
    listen(1.0);
    main().mnuSing_Click();  // the box is answered at once; the song played and was closed
    EXPECT_EQ(seq.state(), Sequencer::State::Closed);
    const auto& sent = services.music;
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[sent.size() - 3].command, MMCommand::Play);
    EXPECT_EQ(sent[sent.size() - 3].fileName, media("Rillowen.mid"));
    EXPECT_EQ(sent[sent.size() - 3].from, -1);
}

// The same game sequences on a device that plays the build's renditions and on one that
// synthesises live: the game's positions (the level end's 510, the speed button's P - 320) land
// on the same spots of the tune either way.
class GameMusicBothWays : public ::testing::Test {
  protected:
    struct Run {
        explicit Run(Sequencer::Renditions use)
            : seq(Sequencer::SystemSoundFont(), Sequencer::Mode::Manual, use) {
            services.appPath = RILLOWEN_BUILD_DATA_DIR;
            program = std::make_unique<Module1>(services, clock, files);
            program->SubMain();
            program->splash.Form_Click();
        }
        void listen(double seconds) {
            seq.render(static_cast<int>(seconds * Sequencer::kSampleRateHz));
        }
        Sequencer seq;
        MemoryFiles files;
        VirtualClock clock;
        RealMusicServices services{&clock, seq};
        std::unique_ptr<Module1> program;
    };
    void SetUp() override {
        if (!QFile::exists(QString::fromStdString(Sequencer::SystemSoundFont())))
            GTEST_SKIP() << "no SoundFont installed";
        if (!QFile::exists(QStringLiteral(RILLOWEN_BUILD_DATA_DIR "/Rillowen.mid.pcm")))
            GTEST_SKIP() << "the build made no renditions";
    }
};

TEST_F(GameMusicBothWays, TheGamesPositionsLandOnTheSameSpotsOfTheTune) {
    std::vector<std::int32_t> heard[2];
    const Sequencer::Renditions ways[] = {Sequencer::Renditions::Use,
                                          Sequencer::Renditions::Ignore};
    for (int w = 0; w < 2; ++w) {
        Run run(ways[w]);
        auto& log = heard[w];
        frmMain& main = run.program->main;
        EXPECT_EQ(run.seq.source(),
                  w == 0 ? Sequencer::Source::Rendition : Sequencer::Source::Live);
        // A level's music, then the speed button past the shifted spot and before it.
        for (const double seconds : {25.0, 5.0}) {
            main.mnuLevelChoice_Click(1);
            main.Timer2.handler = nullptr;
            run.clock.advance(19000);
            run.listen(seconds);
            log.push_back(run.seq.position());
            main.Command1_Click();
            EXPECT_EQ(run.seq.openFile(), std::string(RILLOWEN_BUILD_DATA_DIR) + "/giving.mid");
            log.push_back(run.seq.position());
            run.listen(2.0);
            log.push_back(run.seq.position());
        }
        // The level end's place in the title song, and on from there.
        run.seq.command(qt::MusicCommand::Stop, "", -1);
        run.seq.command(qt::MusicCommand::Close, "", -1);
        run.seq.command(qt::MusicCommand::Open,
                        std::string(RILLOWEN_BUILD_DATA_DIR) + "/rillowen.mid", -1);
        run.seq.command(qt::MusicCommand::Play, "", 510);
        log.push_back(run.seq.position());
        for (int i = 0; i < 4; ++i) {
            run.listen(1.7);
            log.push_back(run.seq.position());
        }
    }
    ASSERT_EQ(heard[0].size(), heard[1].size());
    for (std::size_t i = 0; i < heard[0].size(); ++i)
        EXPECT_NEAR(heard[0][i], heard[1][i], 1) << "reading " << i;
    EXPECT_EQ(heard[0][1], heard[0][0] - 320) << "the lively piece starts 320 earlier";
    EXPECT_EQ(heard[0][6], 510);
}

}  // namespace
}  // namespace rw::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
