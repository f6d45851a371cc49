// The level interlude window: loading, the showing for the coming level, the click that hides
// it, and the bird's flight.
#include "windows/frm_level.h"

#include <algorithm>
#include <array>
#include <string>

#include "art/interlude_art.h"
#include "art/sprites.h"
#include "toolkit/basic.h"

namespace rw {

namespace {

// Font sizes in tenths of a point.
constexpr int kNumberSize = 240;
constexpr int kLineDesignSize = 97;  // 9.75 points
constexpr int kLineLaterSize = 120;
constexpr int kLineDesignTop = 271;
constexpr int kLineLaterTop = 265;
constexpr int kKept = -1;

// The checkpoint levels: where their password line stands, its size, and the line itself. The
// line is a proverb; the level choice asks for it letter for letter, in any letter case.
struct Checkpoint {
    int level;
    int top;   // kKept: the line keeps the top it has
    int size;  // tenths of a point; kKept: the size it has
    const char* line;
};
constexpr std::array<Checkpoint, 11> kCheckpoints = {{
    {5, 269, kKept, "Still water runs deep in the well."},
    {9, 269, kKept, "A quiet brook can wear the hardest rock."},
    {13, 269, kKept, "Rain falls alike on the rose and the weed."},
    {17, 271, 100, "Every river was once a tiny trickle that never quit."},
    {20, kKept, kKept, "Deep roots fear no frost."},
    {23, 271, 100, "The patient gardener waters the seed long before it blossoms."},
    {26, 271, 100, "A shared cup of water tastes sweeter than nectar."},
    {29, 271, 100, "Inmwb qzf rtdzm chcar, ktx nukogef gedz lhtmpm."},
    {32, kKept, kKept, "Small Streams Run Far."},
    {35, 269, kKept, "Every drop fills a pail."},
    {38, 271, 100, "Gv hewt xy hvkc, kuhsxyc rqxah, bvubi lvqqgki a purpose."},
}};

void SetFontSize(Label& label, int sizePt10) {
    Font f = label.FontStyle;
    f.sizePt10 = sizePt10;
    label.FontStyle = f;
}

}  // namespace

frmLevel::frmLevel(Services& services, Clock& clock)
    : Icon(sprites::ProgramIcon()), Timer1(clock, 150), services_(services) {
    const struct {
        int index;
        Rgb colour;
        int size;
        int left, top, height;
        bool visible;
    } labels[] = {
        {0, RGB(255, 0, 0), kNumberSize, 194, 152, 40, true},
        {1, RGB(255, 255, 0), kLineDesignSize, 0, kLineDesignTop, 24, false},
        {2, RGB(255, 255, 0), kNumberSize, 196, 154, 40, true},
    };
    for (const auto& l : labels) {
        Label& label = Label1.add(l.index);
        label.metrics = &services_;
        label.AutoSize = true;
        label.ForeColor = l.colour;
        label.FontStyle = Font{l.size, true};
        label.Left = l.left;
        label.Top = l.top;
        label.Height = l.height;
        label.Visible = l.visible;
    }
    for (int i = 0; i <= 6; ++i) Image1.add(i);
    Image1(3).Left = 288;
    Image1(3).Top = 24;
    Image1(3).Width = 34;
    Image1(3).Height = 34;
    Timer1.handler = [this] { Timer1_Timer(); };
}

void frmLevel::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

void frmLevel::Form_Load() {
    for (int wing = 0; wing <= 2; ++wing) {
        Image1(wing).Picture = art::BirdFrame(wing, false);
        Image1(wing + 4).Picture = art::BirdFrame(wing, true);
    }
    Width = 407;
    Height = 307;
    Label1(0).Left = 200 - Label1(0).Width() / 2;
    Label1(0).Top = 152;
    Label1(2).Left = Label1(0).Left + 2;
    Label1(2).Top = Label1(0).Top + 2;
    Label1(1).Left = 200 - Label1(1).Width() / 2;
    // Every window ends its load the same way: its own icon becomes the pointer picture and
    // the pointer turns into the crosshair.
    MouseIcon = Icon;
    MousePointer = 2;
    notify();
}

void frmLevel::ShowModal(std::int32_t comingLevel) {
    comingLevel_ = comingLevel;
    Load();
    Form_Activate();
    services_.ShowModal(*this);
}

void frmLevel::Form_Activate() {
    // The landscape is drawn at its first showing: a few milliseconds nobody should wait for
    // while the program starts.
    if (Picture.width() == 0) {
        Picture = art::InterludePicture();
        notify();
    }
    // The number has room for two digits: level 100 shows as " 00 ", 105 as " 05 ", and the
    // password line goes with the number shown.
    const int shown = comingLevel_ % 100;
    Label1(0).Caption = std::string(" ") + (shown < 10 ? "0" : "") + std::to_string(shown) + " ";
    Label1(2).Caption = Label1(0).Caption.get();
    const int level = shown;

    Label& line = Label1(1);
    for (const Checkpoint& c : kCheckpoints) {
        if (c.level != level) continue;
        if (c.top != kKept) line.Top = c.top;
        if (c.size != kKept) SetFontSize(line, c.size);
        line.Caption = c.line;
        line.Visible = true;
    }
    if (line.Width() > kInterludePictureWidthPx)
        SetFontSize(line, line.FontStyle.get().sizePt10 - 20);
    // The line is centred under the painted word for each showing: placed once from its empty
    // width it would start in the middle and run off the picture, and the player could not read
    // the password it gives.
    line.Left = std::max(0, (kInterludePictureWidthPx - line.Width()) / 2);

    auto R = [this] { return services_.Rnd(); };
    Image1(3).Left = static_cast<int>(Int(R() * 400));
    Image1(3).Top = static_cast<int>(Int(300 / 2 * R()));
    birdDir = 1;
    Timer1.setEnabled(true);
}

void frmLevel::Form_Click() {
    Visible = false;
    services_.DoEvents();
    Timer1.setEnabled(false);
    Label& line = Label1(1);
    line.Visible = false;
    line.Top = kLineLaterTop;
    SetFontSize(line, kLineLaterSize);
}

void frmLevel::Image1_Click(int) {
    Form_Click();
}

void frmLevel::Label1_Click(int) {
    Form_Click();
}

void frmLevel::Timer1_Timer() {
    auto R = [this] { return services_.Rnd(); };
    const int a = static_cast<int>(Int(R() * 5));
    const int b = static_cast<int>(Int(R() * 5));
    ImageBox& bird = Image1(3);
    const int frame = birdFrame;
    if (birdDir == -1) {
        bird.setPicture(Image1(frame).Picture);
        if (playEffect && a == 4 && b == 4) playEffect("/bird.wav");
    }
    if (birdDir == 1) bird.setPicture(Image1(frame + 4).Picture);
    birdFrame = static_cast<std::int16_t>((frame + 1) % 3);
    bird.Left = bird.Left + 4 * birdDir;
    bird.Top = bird.Top - a + b;
    if (bird.Left < -40) {
        birdDir = 1;
        bird.Top = static_cast<int>(Int(300 / 2 * R()));
    }
    if (bird.Left > 410) {
        birdDir = -1;
        bird.Top = static_cast<int>(Int(300 / 2 * R()));
    }
}

}  // namespace rw
