// Tests of the real sound backend: the wave reader, the effect cache, the fades, the effect
// player against a sound server that is not there or never answers, and the FluidSynth
// sequencer's file, state and position after each sequence of music commands.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_effects.h"
#include "audio/audio_fade.h"
#include "audio/audio_sequencer.h"
#include "tests/support/scoped_env.h"

namespace rw::qt {
namespace {

// ---- Wave files -----------------------------------------------------------------------------

QByteArray Le(std::uint32_t v, int n) {
    // Appends the n lowest bytes of v, least significant first, so Le(0x1234, 2) gives 0x34 then
    // 0x12, the byte order that RIFF length and format fields use.
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray Chunk(const char* id, const QByteArray& body) {
    // The length field counts the body only; a body of odd length gets one padding byte after it,
    // so a 5-byte LIST chunk takes 4 + 4 + 5 + 1 = 14 bytes and the next chunk still starts on an
    // even offset.
    QByteArray c = QByteArray(id, 4) + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2) c.append('\0');
    return c;
}

QByteArray Fmt(int tag, int channels, int rate, int bits) {
    // One frame holds a sample for each channel: 2 channels of 16 bits make 4 bytes, so at 22050
    // Hz the byte-rate field is 88200 and the block-align field is 4.
    const int frame = channels * bits / 8;
    return Chunk("fmt ", Le(static_cast<std::uint32_t>(tag), 2) +
                             Le(static_cast<std::uint32_t>(channels), 2) +
                             Le(static_cast<std::uint32_t>(rate), 4) +
                             Le(static_cast<std::uint32_t>(rate * frame), 4) +
                             Le(static_cast<std::uint32_t>(frame), 2) +
                             Le(static_cast<std::uint32_t>(bits), 2));
}

QByteArray Riff(const QByteArray& chunks) {
    // The RIFF size counts the "WAVE" tag and the chunks but not the 8 bytes of "RIFF" and the
    // size field itself.
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST(WaveReader, ReadsPcmAndRefusesEverythingElse) {
    const QByteArray pcm16(400, '\x11');
    const struct {
        const char* what;
        QByteArray bytes;
        int wantBytes;  // -1: refused
    } cases[] = {
        {"16-bit mono", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", pcm16)), 400},
        {"8-bit stereo", Riff(Fmt(1, 2, 11025, 8) + Chunk("data", pcm16)), 400},
        {"a list chunk of odd length first",
         Riff(Chunk("LIST", QByteArray(5, 'x')) + Fmt(1, 1, 22050, 16) + Chunk("data", pcm16)),
         400},
        {"half a frame at the end", Riff(Fmt(1, 2, 22050, 16) + Chunk("data", pcm16 + "ab")), 400},
        {"float samples", Riff(Fmt(3, 1, 22050, 32) + Chunk("data", pcm16)), -1},
        {"24-bit samples", Riff(Fmt(1, 1, 22050, 24) + Chunk("data", pcm16)), -1},
        {"six channels", Riff(Fmt(1, 6, 22050, 16) + Chunk("data", pcm16)), -1},
        {"data before fmt", Riff(Chunk("data", pcm16) + Fmt(1, 1, 22050, 16)), -1},
        {"no data", Riff(Fmt(1, 1, 22050, 16)), -1},
        {"empty data", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", {})), -1},
        {"data longer than the file", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", pcm16)).left(200),
         -1},
        {"not RIFF", QByteArray("MThd") + QByteArray(60, '\0'), -1},
        {"nothing", QByteArray(), -1},
    };
    // In "half a frame at the end", 402 bytes of 4-byte stereo frames keep 100 whole frames, which
    // is 400 bytes. In "data longer than the file", left(200) cuts the file while the data chunk
    // still claims 400 bytes.
    for (const auto& c : cases) {
        const std::optional<WaveClip> clip = ParseWave(c.bytes);
        // A negative wantBytes means ParseWave must return no clip at all, not an empty one.
        if (c.wantBytes < 0) {
            EXPECT_FALSE(clip.has_value()) << c.what;
        } else {
            ASSERT_TRUE(clip.has_value()) << c.what;
            EXPECT_EQ(clip->pcm.size(), c.wantBytes) << c.what;
        }
    }
}

TEST(EffectPlayer, DecodesEachGoodFileOnceAndPlaysNothingForABadOne) {
    QTemporaryDir dir;
    const std::string good = (dir.path() + "/good.wav").toStdString();
    const std::string bad = (dir.path() + "/bad.wav").toStdString();
    QFile g(QString::fromStdString(good));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(Riff(Fmt(1, 1, 22050, 16) + Chunk("data", QByteArray(2000, '\x20'))));
    g.close();
    QFile b(QString::fromStdString(bad));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("not a wave file at all");
    b.close();

    EffectPlayer player;
    // A missing file and a file that is not a wave are both skipped without being counted as
    // decoded and without leaving anything sounding.
    player.play(dir.path().toStdString() + "/missing.wav");
    player.play(bad);
    EXPECT_EQ(player.decodedCount(), 0);
    EXPECT_FALSE(player.sounding());
    player.play(good);
    player.play(good);
    player.play(good);
    // Three plays of the same good path decode it once, so decoded clips are kept by path and
    // reused.
    EXPECT_EQ(player.decodedCount(), 1);
    // After shutdown nothing is left sounding, even though good.wav was just started three times.
    player.shutdown();
    EXPECT_FALSE(player.sounding());
}

TEST(WaveReader, EffectsArePlayedAsSixteenBitSamplesFollowedBySilence) {
    // The silence lasts 0.4 s at the file's own rate, on each of its channels: its length shows
    // that the rate and the channel count were read, as the samples show their width.
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<std::int16_t> want;  // the first samples played
        int silentSamples;               // 0.4 s of every channel
    } cases[] = {
        {"8-bit",
         Riff(Fmt(1, 1, 10000, 8) + Chunk("data", QByteArray("\x80\xFF\x00\x81", 4))),
         {0, 32512, -32768, 256},
         4000},
        {"16-bit",
         Riff(Fmt(1, 1, 10000, 16) + Chunk("data", QByteArray("\x01\x00\x00\x80", 4))),
         {1, -32768},
         4000},
        {"8-bit stereo at 11025",
         Riff(Fmt(1, 2, 11025, 8) + Chunk("data", QByteArray("\x80\xFF\x00\x81", 4))),
         {0, 32512, -32768, 256},
         2 * 4410},
    };
    // 8-bit samples are unsigned and centred on 0x80, so 0x80 becomes 0, 0xFF becomes (255 - 128)
    // * 256 = 32512, 0x00 becomes -32768 and 0x81 becomes 256. The silence is 0.4 s * 10000 = 4000
    // samples, or 2 * 4410 = 8820 for stereo at 11025.
    for (const auto& c : cases) {
        const std::optional<WaveClip> clip = ParseWave(c.bytes);
        ASSERT_TRUE(clip) << c.what;
        const QByteArray played = Playable(*clip);
        const auto* samples = reinterpret_cast<const std::int16_t*>(played.constData());
        EXPECT_EQ(std::vector<std::int16_t>(samples, samples + c.want.size()), c.want) << c.what;
        // Everything after the converted samples must be exactly the silence, at 2 bytes a sample,
        // so any extra or missing byte also fails.
        EXPECT_EQ(played.mid(qsizetype(2 * c.want.size())), QByteArray(2 * c.silentSamples, '\0'))
            << c.what;
    }
}

// ---- Fades
// ---------------------------------------------------------------------------------------

std::vector<std::int16_t> Constant(std::size_t frames, int channels, std::int16_t value) {
    // Samples are interleaved, one value for each channel in every frame, so there are frames *
    // channels entries in all.
    return std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), value);
}

TEST(Fade, RampsFallToSilenceAndRiseToFullWithoutAStep) {
    constexpr std::int16_t kFull = 20000;
    constexpr std::size_t kRamp = 110;  // 5 ms at 22050 frames a second
    for (const int channels : {1, 2}) {
        for (const bool rising : {false, true}) {
            std::vector<std::int16_t> s = Constant(300, channels, kFull);
            // The arguments are the buffer, its frame count, the channel count, the buffer's first
            // frame within the ramp, the ramp length and the direction. Frames past the ramp take
            // its end level.
            ApplyRamp(s.data(), 300, channels, 0, kRamp, rising);
            const auto at = [&](std::size_t frame, int c) {
                return s[frame * static_cast<std::size_t>(channels) + c];
            };
            int largest = 0;
            for (std::size_t f = 1; f < 300; ++f) {
                for (int c = 0; c < channels; ++c) {
                    EXPECT_EQ(at(f, c), at(f, 0)) << "channels move together";
                    // The largest change between neighbouring frames is the step the ear would
                    // hear. Against the limit below, 20000 * 1.58 / 110 is about 287.
                    largest = std::max(largest, std::abs(at(f, c) - at(f - 1, c)));
                    if (rising) {
                        EXPECT_GE(at(f, c), at(f - 1, c)) << f;
                    } else {
                        EXPECT_LE(at(f, c), at(f - 1, c)) << f;
                    }
                }
            }
            // A raised cosine's steepest step over 110 frames: full * pi / 2 / 110.
            EXPECT_LE(largest, kFull * 1.58 / kRamp) << channels << rising;
            // The first frame sits within 1% of its starting level, which is 200 units at full
            // scale 20000.
            EXPECT_LT(std::abs(at(0, 0) - (rising ? 0 : kFull)), kFull / 100) << "starts there";
            // The ramp is over by frame kRamp, which already holds the exact end value, and every
            // frame after it keeps that value.
            EXPECT_EQ(at(kRamp, 0), rising ? kFull : 0) << "ends there";
            EXPECT_EQ(at(299, 0), rising ? kFull : 0) << "and stays";
        }
    }
}

TEST(Fade, ARampSpreadOverChunksIsTheSameRamp) {
    // The stream is fed in chunks of whatever size the server asks for.
    std::vector<std::int16_t> whole = Constant(200, 2, -15000);
    ApplyRamp(whole.data(), 200, 2, 0, 160, true);
    std::vector<std::int16_t> pieces = Constant(200, 2, -15000);
    // The pieces cover 1 + 37 + 100 + 62 = 200 frames, starting at frames 0, 1, 38 and 138, so the
    // 160-frame ramp ends inside the last piece. The pointer moves done * 2 samples because the
    // stream is stereo.
    std::size_t done = 0;
    for (const std::size_t n : {1, 37, 100, 62}) {
        ApplyRamp(pieces.data() + done * 2, n, 2, done, 160, true);
        done += n;
    }
    // Only a ramp computed from the frame's place in the whole ramp, passed here as done, gives
    // the same samples as a ramp applied in one call.
    EXPECT_EQ(pieces, whole);
}

// ---- The sound server
// ----------------------------------------------------------------------------

// A sound server that takes every connection and never says a word, as a stalled or stopped one
// does: the socket listens, and nothing accepts.
class StalledServer {
  public:
    explicit StalledServer(const QString& path) {
        // The socket listens and never accepts, so clients connect into the backlog and then wait
        // for a reply that never comes.
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toUtf8();
        // The path is cut short enough to leave the final byte of the zeroed address as its
        // terminator.
        std::memcpy(address.sun_path, name.constData(),
                    std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
        // This is true only if socket, bind and listen all succeed. A failed socket leaves fd_ at
        // -1, and the && skips bind and listen.
        listening_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 64) == 0;
    }
    ~StalledServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Copies are forbidden because two copies would close the same descriptor.
    StalledServer(const StalledServer&) = delete;
    StalledServer& operator=(const StalledServer&) = delete;
    bool listening() const { return listening_; }

  private:
    int fd_ = -1;
    bool listening_ = false;
};

class EffectServer : public ::testing::Test {
  protected:
    void SetUp() override {
        QFile g(dir.filePath("good.wav"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        // good.wav holds 2000 bytes of 16-bit mono samples, a clip that ParseWave accepts.
        g.write(Riff(Fmt(1, 1, 22050, 16) + Chunk("data", QByteArray(2000, '\x20'))));
    }
    std::string good() const { return dir.filePath("good.wav").toStdString(); }
    std::string server(const char* name) const {
        // PULSE_SERVER is given the socket path with the "unix:" prefix, naming a local socket
        // inside the test's temporary directory.
        return "unix:" + dir.filePath(name).toStdString();
    }
    // Waits, at most a few seconds, until the effect no longer waits for a connection.
    static void settle(const EffectPlayer& player) {
        // Polls every 10 ms, at most 300 times, which gives up after about 3 s.
        for (int i = 0; i < 300 && player.sounding(); ++i) QThread::msleep(10);
    }

    QTemporaryDir dir;
};

TEST_F(EffectServer, WithoutAServerThereIsNoOutputAndEffectsAreSilent) {
    const std::string nowhere = server("none");
    // The variable holds for this test's scope only and names a socket file that does not exist,
    // so every connection is refused.
    const ScopedEnv env("PULSE_SERVER", nowhere.c_str());
    EffectPlayer player;
    // The argument is the longest wait allowed. A refused connection answers at once, with 0
    // outputs.
    EXPECT_EQ(player.outputCount(5000), 0);
    EXPECT_EQ(DeviceCount(player), 0);
    player.play(good());
    settle(player);
    EXPECT_FALSE(player.sounding()) << "the refused connection lets the effect go";
    EXPECT_FALSE(player.connected());
}

TEST_F(EffectServer, AServerThatNeverAnswersHoldsNothingUp) {
    StalledServer stalled(dir.filePath("stalled"));
    // Without a listening socket the test would measure a refused server rather than a silent one.
    ASSERT_TRUE(stalled.listening());
    const std::string there = server("stalled");
    const ScopedEnv env("PULSE_SERVER", there.c_str());
    EffectPlayer player;
    // The count waits only as long as it is given, and a server that is there counts as one
    // output: sound is not switched off for a server that may yet answer.
    EXPECT_EQ(player.outputCount(50), std::nullopt);
    // DeviceCount counts the server as present here, while outputCount, given only 50 ms, has no
    // answer yet.
    EXPECT_EQ(DeviceCount(player), 1);
    // Effects are handed over and wait for the connection on the server's thread.
    for (int i = 0; i < 3; ++i) player.play(good());
    // The three effects are still waiting for the connection, so the player reports them as
    // sounding.
    EXPECT_TRUE(player.sounding());
    EXPECT_FALSE(player.connected());
    // Shutdown must return even though the server never answers, and it drops the waiting effects.
    player.shutdown();
    EXPECT_FALSE(player.sounding());
    EXPECT_FALSE(player.connected());
}

// ---- The sequencer ----------------------------------------------------------------------------

std::string Media(const char* name) {
    return std::string(RILLOWEN_BUILD_DATA_DIR) + "/" + name;
}

class SequencerTest : public ::testing::Test {
  public:
    void SetUp() override {
        if (!QFile::exists(QString::fromStdString(Sequencer::DefaultSoundFont())))
            GTEST_SKIP() << "no SoundFont installed";
    }
    // Synthesises `seconds` of music, which moves the piece on.
    void run(double seconds) { seq->render(static_cast<int>(seconds * Sequencer::kSampleRateHz)); }
    void send(MusicCommand command, const std::string& file = {}, std::int32_t from = -1) {
        seq->command(command, file, from);
    }

    static std::unique_ptr<Sequencer> Make() {
        // Manual mode moves the piece on only through render, which run calls, so positions depend
        // on the seconds synthesised and not on wall time.
        return std::make_unique<Sequencer>(Sequencer::DefaultSoundFont(), Sequencer::Mode::Manual);
    }
    std::unique_ptr<Sequencer> seq = Make();
    // Holds the cut MIDI file that the damaged-file case writes.
    QTemporaryDir dir;
    const std::string title = Media("Rillowen.mid");
    const std::string giving = Media("giving.mid");
    // The title song moves 112 quarter notes a minute: 18.7 position units a second.
    static constexpr double kTitleUnitsPerSecond = 112.0 / 60 * 10;
};

TEST_F(SequencerTest, CommandSequencesLeaveTheDeviceInTheExpectedState) {
    using S = Sequencer::State;
    const struct {
        const char* what;
        std::function<void(SequencerTest&)> act;
        S state;
        const char* file;  // "title", "giving" or ""
        // Both bounds are inclusive. Each range is the expected position with room for rounding.
        int minPosition, maxPosition;
    } cases[] = {
        {"nothing yet", [](SequencerTest&) {}, S::Closed, "", 0, 0},
        {"stop and close on a closed device",
         [](SequencerTest& t) {
             // Stop and close on a device with nothing open must leave it closed and at position
             // 0.
             t.send(MusicCommand::Stop), t.send(MusicCommand::Close), t.send(MusicCommand::Stop);
         },
         S::Closed, "", 0, 0},
        {"play on a closed device", [](SequencerTest& t) { t.send(MusicCommand::Play, t.title); },
         S::Closed, "", 0, 0},
        {"open a missing file",
         [](SequencerTest& t) { t.send(MusicCommand::Open, Media("no-such-piece.mid")); },
         S::Closed, "", 0, 0},
        {"open a file that is no MIDI file",
         [](SequencerTest& t) { t.send(MusicCommand::Open, Media("click.wav")); }, S::Closed, "", 0,
         0},
        {"open a damaged MIDI file",
         [](SequencerTest& t) {
             QFile whole(QString::fromStdString(t.title));
             ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
             const QString cut = t.dir.path() + "/cut.mid";
             QFile part(cut);
             ASSERT_TRUE(part.open(QIODevice::WriteOnly));
             // The first 3000 bytes of the title song make a MIDI file that starts properly and
             // then breaks off.
             part.write(whole.readAll().left(3000));
             part.close();
             t.send(MusicCommand::Open, cut.toStdString());
         },
         S::Closed, "", 0, 0},
        {"open", [](SequencerTest& t) { t.send(MusicCommand::Open, t.title); }, S::Stopped, "title",
         0, 0},
        {"play from the beginning",
         [](SequencerTest& t) {
             // One second at 18.7 units a second gives about 19, inside 16 to 21.
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play, t.title), t.run(1.0);
         },
         S::Playing, "title", 16, 21},
        {"a name in another letter case finds the piece",
         [](SequencerTest& t) { t.send(MusicCommand::Open, Media("rillowen.mid")); }, S::Stopped,
         "title", 0, 0},
        {"a second open keeps the first piece",
         [](SequencerTest& t) {
             // The second open, made while a piece is still open, is ignored.
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Open, t.giving);
         },
         S::Stopped, "title", 0, 0},
        {"play from 510 is there at once",
         [](SequencerTest& t) {
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play, t.title, 510);
         },
         S::Playing, "title", 510, 510},
        {"play from 510 moves on from there",
         [](SequencerTest& t) {
             // 510 + 18.7 gives about 529, inside 526 to 531.
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play, t.title, 510),
                 t.run(1.0);
         },
         S::Playing, "title", 526, 531},
        {"stop holds the position",
         [](SequencerTest& t) {
             // Two seconds of play give about 37. The two seconds rendered after stop do not move
             // the position.
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play), t.run(2.0),
                 t.send(MusicCommand::Stop), t.run(2.0);
         },
         S::Stopped, "title", 34, 40},
        {"play after stop goes on from there",
         [](SequencerTest& t) {
             // Two seconds, a stopped second and one more second of play give 3 * 18.7, about 56,
             // inside 53 to 59.
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play), t.run(2.0),
                 t.send(MusicCommand::Stop), t.run(1.0), t.send(MusicCommand::Play), t.run(1.0);
         },
         S::Playing, "title", 53, 59},
        {"close forgets the piece",
         [](SequencerTest& t) {
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play), t.run(1.0),
                 t.send(MusicCommand::Close);
         },
         S::Closed, "", 0, 0},
        {"nothing plays after close",
         [](SequencerTest& t) {
             // Play after close finds nothing open, so the device stays closed.
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Close),
                 t.send(MusicCommand::Play), t.run(1.0);
         },
         S::Closed, "", 0, 0},
        {"another piece after close",
         [](SequencerTest& t) {
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play), t.run(1.0),
                 t.send(MusicCommand::Stop), t.send(MusicCommand::Close),
                 t.send(MusicCommand::Open, t.giving), t.send(MusicCommand::Play, t.giving, 200);
         },
         S::Playing, "giving", 200, 200},
        {"played to the end: stopped there",
         [](SequencerTest& t) {
             // Six seconds from 1700 would pass 1800 at this tempo, so the piece ends first and
             // the device stops, holding a position no greater than 1800.
             t.send(MusicCommand::Open, t.title), t.send(MusicCommand::Play, t.title, 1700),
                 t.run(6);
         },
         S::Stopped, "title", 1700, 1800},
        {"a start beyond the end",
         [](SequencerTest& t) {
             // A start far past the lively piece's end leaves it stopped, and the wide bound only
             // asks for a position that is not negative.
             t.send(MusicCommand::Open, t.giving), t.send(MusicCommand::Play, t.giving, 32767),
                 t.run(1);
         },
         S::Stopped, "giving", 0, 40000},
    };
    for (const auto& c : cases) {
        // Every case starts on a new sequencer, so no state carries over from the case before. The
        // temporary directory is shared.
        seq = Make();
        c.act(*this);
        EXPECT_EQ(seq->state(), c.state) << c.what;
        const std::string want = std::string(c.file) == "title"    ? title
                                 : std::string(c.file) == "giving" ? giving
                                                                   : "";
        EXPECT_EQ(seq->openFile(), want) << c.what;
        const std::int32_t p = seq->position();
        EXPECT_GE(p, c.minPosition) << c.what;
        EXPECT_LE(p, c.maxPosition) << c.what;
        // No case may leave the sequencer streaming.
        EXPECT_FALSE(seq->streaming()) << c.what;
    }
}

TEST_F(SequencerTest, PositionFollowsTheTuneAtItsOwnTempo) {
    send(MusicCommand::Open, title);
    send(MusicCommand::Play);
    run(3.0);
    const double titleUnits = seq->position();
    // 3 s * 18.67 units a second gives about 56, within 3.
    EXPECT_NEAR(titleUnits, 3.0 * kTitleUnitsPerSecond, 3);
    send(MusicCommand::Stop);
    // The title song is closed first because a second open would keep it.
    send(MusicCommand::Close);
    // The lively piece runs at 150 quarter notes a minute: more units in the same time.
    send(MusicCommand::Open, giving);
    send(MusicCommand::Play);
    run(3.0);
    // At 150 quarter notes a minute: 150 / 60 * 10 = 25 units a second, so about 75 after 3 s.
    EXPECT_NEAR(seq->position(), 3.0 * 150 / 60 * 10, 3);
}

TEST(SequencerSoundFont, AMissingSoundFontLeavesTheMusicSilentAndTheDeviceWorking) {
    Sequencer seq{"/nonexistent/none.sf2", Sequencer::Mode::Manual};
    seq.command(MusicCommand::Open, Media("Rillowen.mid"), -1);
    // Play keeps its from argument of 300 even though no sound font could be loaded.
    seq.command(MusicCommand::Play, "", 300);
    seq.render(Sequencer::kSampleRateHz);
    EXPECT_EQ(seq.state(), Sequencer::State::Playing);
    // Without a sound font, a second of rendering leaves the position where play put it, though
    // the device reports Playing.
    EXPECT_EQ(seq.position(), 300);
    seq.command(MusicCommand::Stop, "", -1);
    seq.command(MusicCommand::Close, "", -1);
    EXPECT_EQ(seq.state(), Sequencer::State::Closed);
    // Close returns the position to 0 whatever was played.
    EXPECT_EQ(seq.position(), 0);
}

TEST(SequencerSoundFont, TheEnvironmentMayNameAnotherSoundFont) {
    {
        // The inner block restores the variable's earlier value when chosen goes out of scope.
        const ScopedEnv chosen("RILLOWEN_SOUNDFONT", "/srv/fonts/other.sf2");
        EXPECT_EQ(Sequencer::DefaultSoundFont(), "/srv/fonts/other.sf2");
    }
    // An empty value counts as unset, and the default path is used.
    const ScopedEnv empty("RILLOWEN_SOUNDFONT", "");
    EXPECT_EQ(Sequencer::DefaultSoundFont(), "/usr/share/sounds/sf2/default-GM.sf2");
}

}  // namespace
}  // namespace rw::qt

int main(int argc, char** argv) {
    // A Qt application object exists for the whole run, before any test builds Qt objects.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
