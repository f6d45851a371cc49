// The two songs as note tables, and the Standard MIDI File writer that turns them into
// "Rillowen.mid" (the title song) and "giving.mid" (its lively arrangement for super speed).
//
// Both arrangements share one bar grid: a three-beat lead-in, then bars of four beats. The game
// counts music positions in tenths of a beat, so 510 is the downbeat of bar 13 (3 + 12 x 4
// beats): the first chorus of the title song. The lively arrangement leaves out the first
// verse (8 bars = 32 beats = 320 units), so a position P of the title song is the same spot of
// the tune at P - 320 in it.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/media_gen.h"

namespace rw::media {

namespace {

constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kBar = 4 * kTicksPerQuarter;
constexpr int kLeadIn = 3 * kTicksPerQuarter;

// ---- The tune -------------------------------------------------------------------------------
// One string per bar: pitch:length in eighths ("F#4:2"), "r" for a rest.

// The chorus, also played by the flute as the introduction.
const std::vector<const char*> kChorusTune = {
    "D5:2 B4:1 D5:2 B4:1 E5:1 F#5:1",  // Wa-ter, wa-ter, make the
    "F#5:2 E5:1 D5:5",                 // gar-den grow,
    "D5:2 D5:1 E5:1 F#5:2 E5:1 D5:1",  // Green leaves and flow-ers wher-
    "E5:2 D5:1 C#5:1 D5:4",            // -ev-er you go.
};

// A verse: a short opening line, the refrain, and two lines that carry the story.
const std::vector<const char*> kVerseTune = {
    "A4:2 B4:1 A4:1 F#4:4",            // Down from the spring,
    "r:8",                             //
    "D5:2 C#5:1 B4:1 A4:3 B4:1",       // Ril-lo-wen, run and
    "A4:6 r:1 A4:1",                   // flow, A-
    "F#5:2 E5:1 D5:2 B4:1 A4:1 B4:1",  // -long the chan-nels that we
    "D5:6 r:1 A4:1",                   // lay To
    "B4:2 A4:1 G4:3 E4:2",             // where the seeds lie
    "D4:6 r:2",                        // low.
};

const std::vector<const char*> kOutroTune = {"F#5:4 E5:2 C#5:2", "D5:8"};

// Chords, two to a bar (one per half bar).
const std::vector<const char*> kChorusChords = {"G A", "D Bm", "G A", "D D"};
const std::vector<const char*> kVerseChords = {"D D", "G G", "D D",  "A A",
                                               "D D", "G G", "Em A", "D D"};
const std::vector<const char*> kOutroChords = {"G A", "D D"};

enum class Section { Intro, Verse, Chorus, Outro };

struct Bar {
    Section section;
    const char* tune;
    const char* chords;
    bool sectionStart;
};

// The bars after the lead-in, in order. The lively arrangement skips the first verse.
std::vector<Bar> Form(bool withFirstVerse) {
    std::vector<Bar> bars;
    auto add = [&bars](Section s, const std::vector<const char*>& tune,
                       const std::vector<const char*>& chords) {
        for (std::size_t i = 0; i < tune.size(); ++i)
            bars.push_back({s, tune[i], chords[i], i == 0});
    };
    add(Section::Intro, kChorusTune, kChorusChords);
    for (int verse = 0; verse < 3; ++verse) {
        if (verse > 0 || withFirstVerse) add(Section::Verse, kVerseTune, kVerseChords);
        add(Section::Chorus, kChorusTune, kChorusChords);
    }
    add(Section::Outro, kOutroTune, kOutroChords);
    return bars;
}

// ---- Reading the tables -----------------------------------------------------------------

int Pitch(const std::string& name) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad pitch " + name);
    int p = steps[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++p, ++i;
    if (name[i] == 'b') --p, ++i;
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + p;
}

struct Note {
    int pitch;  // 0: rest
    int eighths;
};

std::vector<Note> Notes(const std::string& bar) {
    std::vector<Note> notes;
    std::size_t pos = 0;
    int total = 0;
    while (pos < bar.size()) {
        const std::size_t end = std::min(bar.find(' ', pos), bar.size());
        const std::string item = bar.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        const std::string name = item.substr(0, colon);
        const int length = std::stoi(item.substr(colon + 1));
        notes.push_back({name == "r" ? 0 : Pitch(name), length});
        total += length;
    }
    if (total != 8) throw std::invalid_argument("a bar of the tune is not four beats: " + bar);
    return notes;
}

struct Chord {
    int root;  // pitch class, 0 = C
    bool minor;
};

Chord ReadChord(const std::string& name) {
    const int root = Pitch(name.substr(0, 1) + "0") % 12;
    return {root, name.size() > 1 && name[1] == 'm'};
}

std::vector<Chord> Chords(const std::string& bar) {
    const std::size_t space = bar.find(' ');
    return {ReadChord(bar.substr(0, space)), ReadChord(bar.substr(space + 1))};
}

// The nearest pitch of pitch class `pc` at or above `floor`.
int AtOrAbove(int pc, int floor) {
    int p = floor - floor % 12 + pc;
    while (p < floor) p += 12;
    return p;
}

// ---- The MIDI file ----------------------------------------------------------------------

struct Event {
    std::uint32_t tick;
    int order;  // at the same tick: meta and controls first, then note-offs, then note-ons
    Bytes data;
};

class Track {
  public:
    explicit Track(int channel) : channel_(channel) {}

    void meta(std::uint32_t tick, std::uint8_t type, const Bytes& payload) {
        Bytes d{0xFF, type};
        d.push_back(static_cast<std::uint8_t>(payload.size()));
        d.insert(d.end(), payload.begin(), payload.end());
        events_.push_back({tick, 0, d});
    }
    void name(const std::string& text) { meta(0, 0x03, Bytes(text.begin(), text.end())); }
    void program(int number) {
        events_.push_back({0, 1, {status(0xC0), static_cast<std::uint8_t>(number)}});
    }
    void control(std::uint32_t tick, int controller, int value) {
        events_.push_back({tick,
                           1,
                           {status(0xB0), static_cast<std::uint8_t>(controller),
                            static_cast<std::uint8_t>(value)}});
    }
    void note(std::uint32_t tick, int length, int pitch, int velocity) {
        const auto p = static_cast<std::uint8_t>(pitch);
        events_.push_back({tick, 3, {status(0x90), p, static_cast<std::uint8_t>(velocity)}});
        events_.push_back(
            {tick + static_cast<std::uint32_t>(std::max(1, length)), 2, {status(0x80), p, 0}});
    }

    Bytes chunk() const {
        std::vector<Event> sorted = events_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        Bytes body;
        std::uint32_t now = 0;
        for (const Event& e : sorted) {
            PutVarLen(body, e.tick - now);
            now = e.tick;
            body.insert(body.end(), e.data.begin(), e.data.end());
        }
        PutVarLen(body, 0);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        Bytes c{'M', 'T', 'r', 'k'};
        Put32(c, static_cast<std::uint32_t>(body.size()));
        c.insert(c.end(), body.begin(), body.end());
        return c;
    }

    static void Put32(Bytes& b, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }

  private:
    std::uint8_t status(int kind) const { return static_cast<std::uint8_t>(kind | channel_); }
    static void PutVarLen(Bytes& b, std::uint32_t v) {
        std::uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v);
        while (n > 1) b.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
        b.push_back(groups[0]);
    }

    int channel_;
    std::vector<Event> events_;
};

Bytes MidiFile(const std::vector<Track>& tracks) {
    Bytes b{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(tracks.size()));
    b.push_back(static_cast<std::uint8_t>(kTicksPerQuarter >> 8));
    b.push_back(static_cast<std::uint8_t>(kTicksPerQuarter & 0xFF));
    for (const Track& t : tracks) {
        const Bytes c = t.chunk();
        b.insert(b.end(), c.begin(), c.end());
    }
    return b;
}

// ---- Arrangements -----------------------------------------------------------------------

struct Style {
    const char* title;
    int tempoBpm;
    int melodyProgram, melodyDouble;  // second melody voice an octave up; -1: none
    int arpProgram, padProgram, bassProgram;
    bool lively;
};

Bytes Arrange(const Style& style, bool withFirstVerse) {
    const std::vector<Bar> bars = Form(withFirstVerse);
    constexpr int kDrums = 9;
    Track conductor(0), melody(0), twin(4), arp(1), pad(2), bass(3), drums(kDrums);

    conductor.name(style.title);
    const std::uint32_t usPerQuarter = 60000000u / static_cast<std::uint32_t>(style.tempoBpm);
    conductor.meta(0, 0x51,
                   {static_cast<std::uint8_t>(usPerQuarter >> 16),
                    static_cast<std::uint8_t>((usPerQuarter >> 8) & 0xFF),
                    static_cast<std::uint8_t>(usPerQuarter & 0xFF)});
    conductor.meta(0, 0x58, {3, 2, 24, 8});  // the lead-in: 3/4
    conductor.meta(kLeadIn, 0x58, {4, 2, 24, 8});

    struct Setup {
        Track* track;
        const char* name;
        int program, volume, pan, reverb;
    };
    const Setup setups[] = {
        {&melody, "Melody", style.melodyProgram, 110, 64, 50},
        {&twin, "Melody high", style.melodyDouble, 70, 80, 50},
        {&arp, "Ripples", style.arpProgram, 88, 40, 60},
        {&pad, "Harmony", style.padProgram, style.lively ? 80 : 72, 88, 70},
        {&bass, "Bass", style.bassProgram, 100, 64, 20},
        {&drums, "Drums", 0, style.lively ? 90 : 70, 64, 40},
    };
    for (const Setup& s : setups) {
        if (s.program < 0) continue;
        s.track->name(s.name);
        if (s.track != &drums) s.track->program(s.program);
        s.track->control(0, 7, s.volume);
        s.track->control(0, 10, s.pan);
        s.track->control(0, 91, s.reverb);
    }

    // The lead-in: a ripple up the dominant chord on the arpeggio voice.
    {
        const int ripple[] = {57, 61, 64, 69, 73, 76};  // A3 C#4 E4 A4 C#5 E5
        for (int k = 0; k < 6; ++k)
            arp.note(static_cast<std::uint32_t>(k * kEighth), kLeadIn - k * kEighth, ripple[k],
                     60 + 5 * k);
        bass.note(0, kLeadIn - 20, 45, 80);
        if (style.lively) {
            for (int k = 0; k < 6; ++k)
                drums.note(static_cast<std::uint32_t>(k * kEighth), kEighth, k < 4 ? 38 : 47,
                           60 + 8 * k);
        }
    }

    std::uint32_t barStart = kLeadIn;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Bar& bar = bars[b];
        const bool intro = bar.section == Section::Intro;
        const bool chorus = bar.section == Section::Chorus;
        const bool last = b + 1 == bars.size();

        // Melody.
        std::uint32_t t = barStart;
        const int velocity = intro ? 72 : chorus ? 100 : 90;
        for (const Note& n : Notes(bar.tune)) {
            const int length = n.eighths * kEighth;
            if (n.pitch) {
                const int held = last ? length : length * 9 / 10;
                melody.note(t, held, n.pitch, velocity);
                if (style.melodyDouble >= 0 && !intro)
                    twin.note(t, std::min(held, kEighth), n.pitch + 12, velocity - 15);
            }
            t += static_cast<std::uint32_t>(length);
        }

        // Harmony, arpeggio and bass, half a bar at a time.
        const std::vector<Chord> chords = Chords(bar.chords);
        for (int half = 0; half < 2; ++half) {
            const Chord& c = chords[static_cast<std::size_t>(half)];
            const std::uint32_t h =
                barStart + static_cast<std::uint32_t>(half * 2 * kTicksPerQuarter);
            const int third = c.root + (c.minor ? 3 : 4);
            const int fifth = c.root + 7;
            const int padLow = AtOrAbove(c.root, 54);
            const int voicing[] = {padLow, AtOrAbove(third % 12, padLow + 1),
                                   AtOrAbove(fifth % 12, padLow + 1)};
            const int bassRoot = AtOrAbove(c.root, 38);
            const int bassFifth = AtOrAbove(fifth % 12, bassRoot + 1);
            const int arpNotes[] = {AtOrAbove(c.root, 50), AtOrAbove(fifth % 12, 50) + 0,
                                    AtOrAbove(c.root, 50) + 12, AtOrAbove(third % 12, 62)};
            const int halfLength = 2 * kTicksPerQuarter;
            const bool finalHalf = last && half == 1;

            if (!style.lively) {
                for (int v : voicing) pad.note(h, halfLength - 10, v, intro ? 48 : 62);
                for (int k = 0; k < 4; ++k)
                    arp.note(h + static_cast<std::uint32_t>(k * kEighth), kEighth * 3, arpNotes[k],
                             (k == 0 ? 78 : 62) - (intro ? 10 : 0));
                if (finalHalf) {
                    bass.note(h, halfLength, bassRoot, 90);
                } else {
                    bass.note(h, kEighth * 3 - 20, bassRoot, 92);
                    bass.note(h + 3 * kEighth, kEighth - 20, intro ? bassRoot : bassFifth, 74);
                }
            } else {
                // Pizzicato stabs on the off-beats, a running marimba, a driving bass.
                for (int k = 0; k < 2; ++k)
                    for (int v : voicing)
                        pad.note(h + static_cast<std::uint32_t>(k * kTicksPerQuarter + kEighth),
                                 kEighth - 30, v + 12, 70);
                for (int k = 0; k < 8; ++k)
                    arp.note(h + static_cast<std::uint32_t>(k * kEighth / 2), kEighth,
                             arpNotes[k % 4] + 12, k % 4 == 0 ? 80 : 60);
                const int walk[] = {bassRoot, bassRoot, bassRoot + 12, bassFifth};
                for (int k = 0; k < 4; ++k)
                    bass.note(h + static_cast<std::uint32_t>(k * kEighth), kEighth - 25, walk[k],
                              k == 0 ? 100 : 82);
            }
            if (finalHalf) {
                for (int v : voicing) pad.note(h, halfLength, v, 70);
                arp.note(h, halfLength, arpNotes[0] + 12, 70);
            }
        }

        // Drums: none under the introduction of the title song.
        const bool play = style.lively || !intro;
        if (play && !last) {
            for (int beat = 0; beat < 4; ++beat) {
                const std::uint32_t q =
                    barStart + static_cast<std::uint32_t>(beat * kTicksPerQuarter);
                if (style.lively) {
                    if (beat % 2 == 0) drums.note(q, kEighth, 36, 100);
                    if (beat == 2) drums.note(q + kEighth, kEighth, 36, 70);
                    if (beat % 2 == 1) drums.note(q, kEighth, 38, 92);
                    drums.note(q, kEighth / 2, 42, 70);
                    drums.note(q + kEighth, kEighth / 2, beat == 3 ? 46 : 42, 55);
                    if (chorus && beat % 2 == 1) drums.note(q, kEighth, 54, 70);
                } else {
                    if (beat % 2 == 0) drums.note(q, kEighth, 36, 80);
                    if (beat % 2 == 1) drums.note(q, kEighth, 37, 62);
                    drums.note(q, kEighth / 2, 70, 52);
                    drums.note(q + kEighth, kEighth / 2, 70, 40);
                    if (chorus && beat % 2 == 1) drums.note(q, kEighth, 54, 54);
                }
            }
            if (bar.sectionStart && !intro) drums.note(barStart, kTicksPerQuarter, 49, 80);
        }
        if (last) drums.note(barStart, 2 * kBar, style.lively ? 49 : 81, 80);
        barStart += kBar;
    }
    // A bar of silence for the last notes to ring out before the end of the piece.
    conductor.meta(barStart + kBar, 0x01, Bytes{'F', 'i', 'n', 'e'});

    std::vector<Track> tracks = {conductor, melody, arp, pad, bass, drums};
    if (style.melodyDouble >= 0) tracks.push_back(twin);
    return MidiFile(tracks);
}

}  // namespace

Bytes TitleSong() {
    // Flute over harp ripples, strings and an acoustic bass, at an easy walking pace.
    const Style style{"Rillowen", 112, 73, -1, 46, 48, 32, false};
    return Arrange(style, true);
}

Bytes GivingSong() {
    // The same tune, quicker: flute doubled by a xylophone, marimba, pizzicato and a full kit.
    const Style style{"Giving", 150, 73, 13, 12, 45, 33, true};
    return Arrange(style, false);
}

}  // namespace rw::media
