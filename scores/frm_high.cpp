// The Top Ten window: layout, reading the table at load, writing it back at unload.
#include "scores/frm_high.h"

#include <cmath>
#include <cstdio>

#include "art/sprites.h"
#include "toolkit/basic.h"

namespace rw {

namespace {

constexpr Rgb kRowGreen = RGB(0, 255, 0);
constexpr Rgb kHeadingNavy = RGB(0, 0, 128);
constexpr Rgb kRuleGrey = RGB(128, 128, 128);
constexpr Rgb kRuleWhite = RGB(255, 255, 255);
constexpr int kMarginPx = 14;
constexpr int kFirstRowTopPx = 74;
constexpr int kRowPitchPx = 26;
constexpr int kRowHeightPx = 22;
constexpr int kPlaceWidthPx = 34;
constexpr int kColumnGapPx = 8;
constexpr int kButtonWidthPx = 150;
constexpr int kButtonHeightPx = 28;
constexpr int kDropPx = 16;

const Font kRowFont{120, true, true};  // bold 12-point fixed pitch
const Font kPlaceFont{120, true};
const Font kHeadingFont{160, true};

// A water drop that closes the etched rule on its left, on the window's own grey.
Surface DropPicture(Rgb back) {
    Surface drop(kDropPx, kDropPx, back);
    const Rgb blue = RGB(0, 0, 255);
    const Rgb navy = RGB(0, 0, 128);
    // The round belly, then the point narrowing to the top.
    drop.circle(8, 10, 5, navy, blue);
    for (int y = 1; y <= 6; ++y) {
        const int half = (y - 1) / 2;
        drop.fillBox(8 - half, y, 8 + half, y, blue);
        drop.PSet(8 - half - 1, y, navy);
        drop.PSet(8 + half + 1, y, navy);
    }
    drop.PSet(8, 0, navy);
    // A glint of light on the belly.
    drop.PSet(6, 9, RGB(255, 255, 255));
    drop.PSet(6, 10, RGB(255, 255, 255));
    drop.PSet(7, 8, RGB(192, 192, 255));
    return drop;
}

}  // namespace

std::string ScoreSettingText(const std::string& label) {
    const double value = std::floor(Val(label));
    if (!(value > 0)) return "0";
    // Whole digits however long the stored text was: never an exponent form the reader would
    // take for a different number.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

std::string StorableName(const std::string& typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto c = static_cast<unsigned char>(typed[i]);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < typed.size() &&
                   static_cast<unsigned char>(typed[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(typed[i + 1]) <= 0x9F) {
            // The second set of control characters, U+0080 to U+009F, in UTF-8.
            out += ' ';
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

frmHigh::frmHigh(Services& services, IniStore& ini, const Property<std::string>& mainCaption)
    : services_(services), ini_(ini), mainCaption_(mainCaption) {
    Label& heading = Label1.add(0);
    heading.metrics = &services_;
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        Label1.add(n).metrics = &services_;
        Label1.add(10 + n).metrics = &services_;
        Label1.add(20 + n).metrics = &services_;
    }
    Image1.add(0);
    Image1.add(1);
    Line1.add(0).BorderColor = kRuleGrey;
    Line1.add(1).BorderColor = kRuleWhite;
    Command1.Caption = "&Return to Game";
    Command1.Click = [this] { Command1_Click(); };
    setDesignState();
}

void frmHigh::setDesignState() {
    Label& heading = Label1(0);
    heading.Caption = "Top Ten Scores";
    heading.Alignment = Align::Center;
    heading.FontStyle = kHeadingFont;
    heading.ForeColor = kHeadingNavy;
    heading.Height = 30;
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        Label& place = Label1(n);
        place.Caption = std::to_string(n) + ".";
        place.Alignment = Align::Right;
        place.FontStyle = kPlaceFont;
        place.ForeColor = kHeadingNavy;
        for (int column : {10, 20}) {
            Label& row = Label1(column + n);
            row.Caption = "";
            row.Alignment = column == 10 ? Align::Left : Align::Right;
            row.FontStyle = kRowFont;
            row.ForeColor = kRowGreen;
        }
    }
}

void frmHigh::Load() {
    if (loaded_) return;
    loaded_ = true;
    // A window comes back from unloading as designed: no row is still highlighted.
    setDesignState();
    Form_Load();
}

void frmHigh::Unload() {
    if (!loaded_) return;
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0) return;
    loaded_ = false;
    Visible = false;
}

void frmHigh::Form_Load() {
    // Layout: the columns are as wide as their widest text in the fixed-pitch font, and the
    // etched rule runs under the last row from the drop to the end of the score column.
    const int nameWidth = services_.textWidth(kEmptyName, kRowFont) + 4;
    const int scoreWidth = services_.textWidth("000000", kRowFont) + 4;
    const int nameLeft = kMarginPx + kPlaceWidthPx + kColumnGapPx;
    const int scoreLeft = nameLeft + nameWidth + kColumnGapPx;
    Width = scoreLeft + scoreWidth + kMarginPx;
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        const int top = kFirstRowTopPx + (n - 1) * kRowPitchPx;
        const struct {
            int index, left, width;
        } cells[] = {{n, kMarginPx, kPlaceWidthPx},
                     {10 + n, nameLeft, nameWidth},
                     {20 + n, scoreLeft, scoreWidth}};
        for (const auto& cell : cells) {
            Label& label = Label1(cell.index);
            label.Left = cell.left;
            label.Top = top + (cell.index == n ? 2 : 0);
            label.DesignWidth = cell.width;
            label.Height = kRowHeightPx;
        }
    }
    Label& heading = Label1(0);
    heading.Left = 0;
    heading.Top = 26;
    heading.DesignWidth = Width;

    Image& drop = Image1(1);
    drop.Picture = DropPicture(BackColor);
    const Label& lastName = Label1(20);
    const Label& lastScore = Label1(30);
    const int ruleY = lastName.Top + lastName.Height + 12;
    drop.Left = lastName.Left - kDropPx - 4;
    drop.Top = ruleY - kDropPx / 2;
    const int ruleRight = lastScore.Left + lastScore.Width();
    Line1(0).X1 = drop.Left + kDropPx + 2;
    Line1(0).X2 = ruleRight;
    Line1(0).Y1 = ruleY;
    Line1(0).Y2 = ruleY;
    Line1(1).X1 = drop.Left + kDropPx + 2;
    Line1(1).X2 = ruleRight;
    Line1(1).Y1 = ruleY + 1;
    Line1(1).Y2 = ruleY + 1;

    Command1.Width = kButtonWidthPx;
    Command1.Height = kButtonHeightPx;
    Command1.Left = (Width - kButtonWidthPx) / 2;
    Command1.Top = ruleY + 14;
    Height = Command1.Top + kButtonHeightPx + kMarginPx;

    // The same scenery as the new-game button.
    Image1(0).Picture = sprites::Scenery();
    Image1(0).Left = kMarginPx;
    Image1(0).Top = 12;

    // The ten places' names and scores from the settings; a place without a name shows a row
    // of full stops.
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        const std::string place = std::to_string(n);
        const std::string name = ini_.ReadIni(kIniFile, kGameSection, "Player " + place);
        Label1(10 + n).Caption = name.empty() ? std::string(kEmptyName) : name;
        Label1(20 + n).Caption = "000000" + ini_.ReadIni(kIniFile, kGameSection, "Score " + place);
    }

    // The window's caption: the game's own, as its hall of fame.
    Caption = mainCaption_.get() + " Hall of Fame!!!";
}

void frmHigh::Form_Unload(int&) {
    for (int n = 1; n <= kTopTenPlaces; ++n) {
        const std::string place = std::to_string(n);
        ini_.WriteIni(kIniFile, kGameSection, "Player " + place, Label1(10 + n).Caption);
        ini_.WriteIni(kIniFile, kGameSection, "Score " + place,
                      ScoreSettingText(Label1(20 + n).Caption));
    }
}

void frmHigh::Command1_Click() {
    Unload();
}

}  // namespace rw
