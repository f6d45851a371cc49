// Tests of the songs' renditions: the tempo map, the rendition file's header, which pieces play
// from a rendition and which live, and positions while a rendition plays.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_sequencer.h"
#include "audio/midi_facts.h"
#include "audio/rendition_file.h"
#include "tests/support/scoped_env.h"

namespace rw::qt {
namespace {

// ---- A small piece with a tempo change ------------------------------------------------------
//
// 96 ticks a quarter note; 120 quarter notes a minute up to tick 192 (one second), then twice as
// fast (a quarter note every 0.25 s) to its end at tick 960: three seconds in all.

constexpr int kDivision = 96;
constexpr int kLength = 960;
// The piece's length in seconds: 192 ticks at half a second per 96 make one second, and the other
// 768 ticks at a quarter second per 96 make two more.
constexpr double kPieceSeconds = 3.0;
constexpr std::size_t kVelocityByte = 62;  // the note's velocity: changes the sound, not the form

// Writes the low n bytes of v, most significant first, as MIDI and the rendition tests expect;
// Be(96, 2) gives the two bytes 0x00 0x60.
std::string Be(std::uint32_t v, int n) {
    std::string b;
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

std::string Track(const std::string& events) {
    // Each track chunk carries its event bytes' count as a four-byte big-endian length after the
    // tag, so a wrong count would make the reader misplace the next chunk.
    return "MTrk" + Be(static_cast<std::uint32_t>(events.size()), 4) + events;
}

std::string Piece() {
    const std::string tempo = Track(std::string("\x00\xFF\x51\x03", 4) + Be(500000, 3) +
                                    std::string("\x81\x40\xFF\x51\x03", 5) + Be(250000, 3) +
                                    std::string("\x86\x00\xFF\x2F\x00", 5));
    const std::string notes = Track(std::string("\x00\xC0\x00\x00\x90\x3C\x50", 7) +
                                    std::string("\x87\x40\x80\x3C\x00\x00\xFF\x2F\x00", 9));
    // The MIDI header chunk: six bytes of data holding format 1, two tracks and the division,
    // followed by the tempo track and then the note track.
    return "MThd" + Be(6, 4) + Be(1, 2) + Be(2, 2) + Be(kDivision, 2) + tempo + notes;
}

std::vector<char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Worked case: tick 288 lies 96 ticks past the change at tick 192, so it is 1.0 s plus 96 ×
// 0.25/96 s, which is 1.25 s. Each case is checked in both directions.
TEST(PieceFacts, TheTempoMapTurnsTicksIntoSecondsAndBack) {
    const std::optional<PieceFacts> facts = ReadPieceFacts(Bytes(Piece()));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->division, kDivision);
    EXPECT_EQ(facts->length, kLength);
    ASSERT_EQ(facts->tempos.size(), 2u);
    const struct {
        int tick;
        double seconds;
    } cases[] = {{0, 0.0},    {96, 0.5},  {191, 191 / 192.0}, {192, 1.0},
                 {288, 1.25}, {384, 1.5}, {960, 3.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(facts->secondsAt(c.tick), c.seconds) << c.tick;
        // Only the exact tick values listed are required to come back; the sweep below covers
        // every tick in between.
        EXPECT_EQ(facts->tickAt(c.seconds), c.tick) << c.seconds;
    }
    // Every tick maps onto itself, on both sides of the change; time never runs backwards.
    for (int tick = 1; tick <= kLength; ++tick) {
        // The round trip has to be exact for every tick from 1 to 960, which is stricter than
        // being close.
        ASSERT_EQ(facts->tickAt(facts->secondsAt(tick)), tick);
        // Strictly greater, so no two neighbouring ticks may share a time.
        ASSERT_GT(facts->secondsAt(tick), facts->secondsAt(tick - 1));
    }
    // At 192 ticks a second, 0.9999 s is 191.98 ticks; expecting 191 means tickAt rounds down, not
    // to nearest.
    EXPECT_EQ(facts->tickAt(1.0 - 1e-4), 191) << "just before the change";
    // Times past the end clamp to the last tick, and negative times clamp to tick 0.
    EXPECT_EQ(facts->tickAt(60.0), kLength) << "never beyond the end";
    EXPECT_EQ(facts->tickAt(-1.0), 0);
}

TEST(PieceFacts, APieceWithoutTempoRunsAtTheStandardTempoAndALaterTrackWinsATie) {
    // No tempo at all: 120 quarter notes a minute.
    const std::string plain =
        "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(kDivision, 2) +
        Track(std::string("\x00\x90\x3C\x50\x83\x00\x80\x3C\x00\x00\xFF\x2F\x00", 13));
    const std::optional<PieceFacts> facts = ReadPieceFacts(Bytes(plain));
    ASSERT_TRUE(facts);
    // The note track alone sets the length, and at the standard pace its 384 ticks last 2.0 s.
    EXPECT_EQ(facts->length, 384);
    EXPECT_DOUBLE_EQ(facts->secondsAt(384), 2.0);
    // Two tracks set the tempo at tick 0: the second one counts, as in the player.
    const std::string twice = "MThd" + Be(6, 4) + Be(1, 2) + Be(2, 2) + Be(kDivision, 2) +
                              Track(std::string("\x00\xFF\x51\x03", 4) + Be(1000000, 3) +
                                    std::string("\x00\xFF\x2F\x00", 4)) +
                              Track(std::string("\x00\xFF\x51\x03", 4) + Be(250000, 3) +
                                    std::string("\x83\x00\xFF\x2F\x00", 5));
    const std::optional<PieceFacts> tie = ReadPieceFacts(Bytes(twice));
    ASSERT_TRUE(tie);
    // Both tempo events sit at tick 0, yet only one entry is kept.
    ASSERT_EQ(tie->tempos.size(), 1u);
    // 384 ticks is four quarter notes; at the second track's 0.25 s each that makes 1.0 s, where
    // the first track's tempo would give 4.0 s.
    EXPECT_DOUBLE_EQ(tie->secondsAt(384), 1.0);
}

TEST(Fnv1a64, MatchesTheKnownValuesAndSeesEveryByte) {
    EXPECT_EQ(Fnv1a64("", 0), 0xcbf29ce484222325ULL);
    EXPECT_EQ(Fnv1a64("a", 1), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(Fnv1a64("foobar", 6), 0x85944171f73967e8ULL);
    // Changing one byte in the middle of the piece must change the hash; the rendition sequencer
    // test relies on this to turn down a rendition of a slightly changed file.
    std::string piece = Piece();
    const std::uint64_t before = Fnv1a64(piece.data(), piece.size());
    piece[kVelocityByte] = '\x51';
    EXPECT_NE(Fnv1a64(piece.data(), piece.size()), before);
}

// ---- The rendition file -----------------------------------------------------------------------

std::string Rendition(const std::string& midi, std::uint32_t rate, std::uint16_t channels,
                      double seconds) {
    RenditionHeader header;
    // The header binds the rendition to the exact MIDI bytes through their hash.
    header.midiHash = Fnv1a64(midi.data(), midi.size());
    header.rate = rate;
    header.channels = channels;
    // The cast truncates: 0.25 s at 32000 Hz gives 8000 frames, and 3.5 s gives 112000.
    header.frames = static_cast<std::uint64_t>(seconds * rate);
    // After the header come silent 16-bit samples, two bytes per channel per frame, so a 0.25 s
    // stereo body is 32000 bytes. The decoder checks this total against the frame count.
    return EncodeRenditionHeader(header) + std::string(header.frames * channels * 2, '\0');
}

TEST(RenditionHeader, ReadsWhatWasWrittenAndRefusesDamage) {
    const std::string good = Rendition(Piece(), 32000, 2, 0.25);
    const auto decode = [](const std::string& bytes) {
        return DecodeRenditionHeader(bytes.data(), bytes.size(), bytes.size());
    };
    const std::optional<RenditionHeader> header = decode(good);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->rate, 32000u);
    EXPECT_EQ(header->channels, 2);
    EXPECT_EQ(header->frames, 8000u);
    EXPECT_EQ(header->midiHash, Fnv1a64(Piece().data(), Piece().size()));

    // Copies the good file with a single byte replaced, so each damaged case differs from a valid
    // file in one place only.
    const auto with = [&good](std::size_t at, char c) {
        std::string bytes = good;
        bytes[at] = c;
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"the header alone", good.substr(0, kRenditionHeaderBytes)},
        {"a byte short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + '\0'},
        {"another magic", with(0, 'X')},
        {"no rate", Rendition(Piece(), 0, 2, 0)},
        {"three channels", with(20, '\x03')},
        {"8-bit samples", with(22, '\x08')},
        {"no frames", Rendition(Piece(), 32000, 2, 0)},
        {"more frames than a day", with(31, '\x7F')},
    };
    // Every damaged form has to be refused outright; none may decode into a header.
    for (const auto& d : damaged) EXPECT_FALSE(decode(d.bytes)) << d.what;
}

// ---- The sequencer with a rendition -------------------------------------------------------------

using S = Sequencer::State;

class RenditionSequencer : public ::testing::Test {
  protected:
    // The piece in the folder, with or without its rendition (as given), and a device on it.
    void write(const std::string& midi, const std::string& rendition) {
        // The rendition is looked up as a file beside the piece, named after it with ".pcm" added.
        QFile m(dir.filePath("piece.mid"));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write(midi.data(), static_cast<qint64>(midi.size()));
        m.close();
        QFile r(dir.filePath("piece.mid.pcm"));
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        // An empty string still writes an empty rendition file, and each case overwrites the files
        // left by the one before.
        r.write(rendition.data(), static_cast<qint64>(rendition.size()));
    }
    void openPiece(Sequencer::Renditions use = Sequencer::Renditions::Use,
                   std::string soundFont = Sequencer::SystemSoundFont()) {
        // Each call replaces the previous sequencer, so every case begins with fresh state. Manual
        // mode lets run() drive the sound by a count of samples.
        seq = std::make_unique<Sequencer>(std::move(soundFont), Sequencer::Mode::Manual, use);
        seq->command(MusicCommand::Open, path(), -1);
    }
    std::string path() const { return dir.filePath("piece.mid").toStdString(); }
    void play(std::int32_t from = -1) { seq->command(MusicCommand::Play, "", from); }
    void run(double seconds) {
        // The seconds are turned into output samples at the sequencer's own rate, rounded to the
        // nearest sample, whatever rate the rendition was written at.
        seq->render(static_cast<int>(seconds * Sequencer::kSampleRateHz + 0.5));
    }

    QTemporaryDir dir;
    std::unique_ptr<Sequencer> seq;
};

TEST_F(RenditionSequencer, OnlyARenditionOfTheVeryBytesOpenedIsPlayed) {
    std::string changed = Piece();
    changed[kVelocityByte] = '\x51';  // one byte more loudly: the rendition no longer matches
    const std::string good = Rendition(Piece(), 32000, 2, 3.5);
    std::string otherHash = good;
    // Flips one bit of byte 8, a byte the damaged-header case keeps, so the header stays well
    // formed but no longer matches this piece.
    otherHash[8] = static_cast<char>(otherHash[8] ^ 1);
    const struct {
        const char* what;
        std::string midi, rendition;
        Sequencer::Renditions use;
        std::string soundFont;
        Sequencer::Source want;
    } cases[] = {
        {"a matching rendition", Piece(), good, Sequencer::Renditions::Use,
         Sequencer::SystemSoundFont(), Sequencer::Source::Rendition},
        {"a mono rendition at another rate", Piece(), Rendition(Piece(), 22050, 1, 3.5),
         Sequencer::Renditions::Use, Sequencer::SystemSoundFont(), Sequencer::Source::Rendition},
        {"a piece changed by one byte", changed, good, Sequencer::Renditions::Use,
         Sequencer::SystemSoundFont(), Sequencer::Source::Live},
        {"a rendition of other bytes", Piece(), otherHash, Sequencer::Renditions::Use,
         Sequencer::SystemSoundFont(), Sequencer::Source::Live},
        {"a truncated rendition", Piece(), good.substr(0, good.size() / 2),
         Sequencer::Renditions::Use, Sequencer::SystemSoundFont(), Sequencer::Source::Live},
        {"an empty rendition", Piece(), "", Sequencer::Renditions::Use,
         Sequencer::SystemSoundFont(), Sequencer::Source::Live},
        {"a damaged header", Piece(), "RWSONG02" + good.substr(8), Sequencer::Renditions::Use,
         Sequencer::SystemSoundFont(), Sequencer::Source::Live},
        {"renditions not wanted", Piece(), good, Sequencer::Renditions::Ignore,
         Sequencer::SystemSoundFont(), Sequencer::Source::Live},
        {"another SoundFont chosen", Piece(), good, Sequencer::Renditions::Use,
         "/nonexistent/other.sf2", Sequencer::Source::Live},
    };
    for (const auto& c : cases) {
        write(c.midi, c.rendition);
        openPiece(c.use, c.soundFont);
        // Opening leaves the piece stopped whichever source was picked.
        EXPECT_EQ(seq->state(), S::Stopped) << c.what;
        EXPECT_EQ(seq->source(), c.want) << c.what;
        // Either way it plays, and closes, without a fault.
        play();
        run(0.5);
        EXPECT_EQ(seq->state(), S::Playing) << c.what;
        seq->command(MusicCommand::Close, "", -1);
        // Closing forgets the source and returns the position to 0.
        EXPECT_EQ(seq->source(), Sequencer::Source::None) << c.what;
        EXPECT_EQ(seq->position(), 0) << c.what;
    }
}

TEST_F(RenditionSequencer, PositionsFollowTheTempoMapAtAnyRenditionRate) {
    const struct {
        std::uint32_t rate;
        std::uint16_t channels;
    } formats[] = {{32000, 2}, {22050, 1}, {48000, 2}};
    for (const auto& f : formats) {
        write(Piece(), Rendition(Piece(), f.rate, f.channels, kPieceSeconds + 0.5));
        openPiece();
        ASSERT_EQ(seq->source(), Sequencer::Source::Rendition);
        play();
        const struct {
            double seconds;  // to let pass
            std::int32_t position;
        } steps[] = {{0, 0}, {0.5, 10}, {0.5, 20}, {0.5, 40}, {1.0, 80}, {0.5, 100}};
        for (const auto& s : steps) {
            run(s.seconds);
            EXPECT_EQ(seq->position(), s.position) << f.rate << " Hz, after " << s.seconds;
        }
        // The release after the last event still sounds; the piece stands at its end.
        EXPECT_EQ(seq->state(), S::Playing) << f.rate;
        run(0.5);
        // The rendition runs 0.5 s past the 3.0 s piece, so it stops only once that extra half
        // second has played.
        EXPECT_EQ(seq->state(), S::Stopped) << f.rate;
        EXPECT_EQ(seq->position(), 100) << f.rate;
        play();
        // Play at the end does not start the piece over.
        EXPECT_EQ(seq->state(), S::Stopped) << "nothing is left to play";
        EXPECT_EQ(seq->position(), 100);
    }
}

TEST_F(RenditionSequencer, PlayFromStopAndPlayAgainGoOnWhereThePieceStood) {
    write(Piece(), Rendition(Piece(), 32000, 2, kPieceSeconds + 0.5));
    openPiece();
    ASSERT_EQ(seq->source(), Sequencer::Source::Rendition);
    // 288/960 is 30 hundredths.
    play(30);  // tick 288, a quarter note after the change
    EXPECT_EQ(seq->position(), 30) << "there at once";
    run(0.25);
    // From 1.25 s, a quarter second more reaches 1.5 s, which is tick 384, or 40.
    EXPECT_EQ(seq->position(), 40);
    seq->command(MusicCommand::Stop, "", -1);
    run(1.0);
    EXPECT_EQ(seq->state(), S::Stopped);
    EXPECT_EQ(seq->position(), 40) << "a stopped piece stands still";
    play();
    EXPECT_EQ(seq->position(), 40);
    run(0.5);
    // From 1.5 s, half a second more reaches 2.0 s, which is tick 576, or 60.
    EXPECT_EQ(seq->position(), 60);
    play(5);  // a new start on a playing piece, back before the change
    // 5 hundredths is tick 48, or 0.25 s. A quarter second later the piece is at 0.5 s, tick 96,
    // which reads as 10 below.
    EXPECT_EQ(seq->position(), 5);
    run(0.25);
    EXPECT_EQ(seq->position(), 10);

    // Small steps to the end: the position never runs backwards and ends at the end.
    std::int32_t last = seq->position();
    // The loop is capped at 400 steps so that a piece which never stops makes the test fail rather
    // than hang.
    for (int i = 0; i < 400 && seq->state() == S::Playing; ++i) {
        seq->render(331);
        const std::int32_t now = seq->position();
        ASSERT_GE(now, last) << "step " << i;
        last = now;
    }
    EXPECT_EQ(seq->state(), S::Stopped);
    EXPECT_EQ(last, 100);
    EXPECT_EQ(seq->position(), 100);
}

// The live synthesiser on the same piece lands on the same positions (it needs the SoundFont).
TEST_F(RenditionSequencer, TheLiveSynthesiserAgreesWithTheRendition) {
    // This test runs only where the system SoundFont file exists.
    if (!QFile::exists(QString::fromStdString(Sequencer::SystemSoundFont())))
        GTEST_SKIP() << "no SoundFont installed";
    write(Piece(), Rendition(Piece(), 32000, 2, kPieceSeconds + 0.5));
    std::vector<std::int32_t> heard[2];
    const Sequencer::Renditions ways[] = {Sequencer::Renditions::Use,
                                          Sequencer::Renditions::Ignore};
    for (int w = 0; w < 2; ++w) {
        openPiece(ways[w]);
        // The first pass plays from the rendition and the second synthesises live.
        ASSERT_EQ(seq->source(), w == 0 ? Sequencer::Source::Rendition : Sequencer::Source::Live);
        // The start is tick 144, or 0.75 s. Nine steps of 0.3 s reach 3.45 s, beyond the 3.0 s
        // piece, so the last reading comes from the tail or the end.
        play(15);
        for (int step = 0; step < 9; ++step) {
            run(0.3);
            heard[w].push_back(seq->position());
        }
    }
    ASSERT_EQ(heard[0].size(), heard[1].size());
    for (std::size_t i = 0; i < heard[0].size(); ++i)
        EXPECT_NEAR(heard[0][i], heard[1][i], 1) << "step " << i;
    EXPECT_GT(heard[1].back(), 80) << "the live piece moved on";
}

// ---- Streams
// -------------------------------------------------------------------------------------

int ThreadCount() {
    // On Linux each thread of the process has its own entry under /proc/self/task, so this counts
    // the live threads.
    return static_cast<int>(
        QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TEST_F(RenditionSequencer, NoThreadOrStreamOutlivesAPiece) {
    // A sound server that is not there: the stream is tried, and fails, on its own thread.
    const std::string nowhere = "unix:" + dir.filePath("no-server").toStdString();
    // PULSE_SERVER is pointed at a socket path in the empty temporary folder, so every attempt to
    // connect fails.
    const ScopedEnv server("PULSE_SERVER", nowhere.c_str());
    write(Piece(), Rendition(Piece(), 32000, 2, kPieceSeconds + 0.5));
    {
        Sequencer speakers(Sequencer::SystemSoundFont(), Sequencer::Mode::Speakers);
        // The baseline is taken after construction, so only threads started for a piece are
        // counted against it.
        const int idle = ThreadCount();
        for (const MusicCommand end : {MusicCommand::Stop, MusicCommand::Close}) {
            const char* const name = end == MusicCommand::Stop ? "Stop" : "Close";
            speakers.command(MusicCommand::Open, path(), -1);
            ASSERT_EQ(speakers.source(), Sequencer::Source::Rendition);
            speakers.command(MusicCommand::Play, "", 20);
            EXPECT_EQ(speakers.state(), S::Playing);
            speakers.command(end, "", -1);
            EXPECT_FALSE(speakers.streaming()) << name;
            EXPECT_EQ(ThreadCount(), idle) << "after " << name;
            // Stop keeps the position where playing began; Close puts it back to 0.
            EXPECT_EQ(speakers.position(), end == MusicCommand::Stop ? 20 : 0)
                << "nothing was heard";
            // The piece is closed after each pass so that the next Open starts afresh.
            speakers.command(MusicCommand::Close, "", -1);
        }
    }
}

}  // namespace
}  // namespace rw::qt

int main(int argc, char** argv) {
    // The Qt application object is created before any test, since the tests use Qt file and folder
    // classes.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
