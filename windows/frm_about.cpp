// The About box: its load step, its buttons, the web link and the system-information tool.
#include "windows/frm_about.h"

#include <algorithm>

#include "art/colours.h"
#include "art/sprites.h"
#include "game/companions.h"

namespace rw {

namespace {

constexpr const char* kCredits =
    "Game design, programming, pictures and music by the Vendel Games crew.";
constexpr const char* kRights = "Copyright \xC2\xA9 1998 Vendel Games.  All rights reserved.";
constexpr const char* kVisit =
    "Visit our Web site for continuous Updates, Free Software, On-Line Games and more:";
constexpr const char* kDisclaimer =
    "You may copy Rillowen and give it to your friends, as long as all of its files travel "
    "together, unchanged and free of charge. It comes as it is: Vendel Games promises nothing "
    "about it and answers for no harm that playing it may bring, spilled coffee included.";

constexpr int kMarginPx = 16;
constexpr int kTextLeftPx = 96;
constexpr int kButtonWidthPx = 92;
constexpr int kButtonHeightPx = 26;

void Place(Label& label, int left, int top, int width, int height) {
    label.Left = left;
    label.Top = top;
    label.DesignWidth = width;
    label.Height = height;
}

}  // namespace

frmAbout::frmAbout(Services& services, const IniStore& ini,
                   const Property<std::string>& mainCaption)
    : services_(services), ini_(ini), mainCaption_(mainCaption) {
    for (Label* label : {&lblTitle, &lblDescription, &Label1, &lblDisclaimer})
        label->metrics = &services_;
    lblTitle.FontStyle = Font{120, true};
    lblTitle.ForeColor = kNavy;
    lblDescription.FontStyle = Font{80, false};
    Label1.FontStyle = Font{80, false};
    Label1.ForeColor = RGB(0, 0, 255);
    Label1.Caption = kMakerWebAddress;
    Label1.Click = [this] { Label1_Click(); };
    lblDisclaimer.FontStyle = Font{75, false};
    lblDisclaimer.Caption = kDisclaimer;
    cmdOK.Caption = "OK";
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdSysInfo.Caption = "&System Info...";
    cmdSysInfo.Click = [this] { cmdSysInfo_Click(); };
    // The pictures are drawn at the first load: nothing of this window slows the start.
    Image1.add(0);
    Image1.add(1);
    Line1.add(0).BorderColor = RGB(128, 128, 128);
    Line1.add(1).BorderColor = RGB(255, 255, 255);
}

void frmAbout::Show() {
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    services_.ShowModal(*this);
    // However the window went, it is gone now.
    if (loaded_) Form_Unload();
}

void frmAbout::Form_Unload() {
    loaded_ = false;
    Visible = false;
}

void frmAbout::Form_Load() {
    if (Icon.width() == 0) {
        Icon = sprites::ProgramIcon();
        Image1(0).Picture = about_pictures::Emblem();
        Image1(1).Picture = about_pictures::Garden();
    }

    // Without the companion browser the address is greyed and takes no click.
    Label1.Enabled = !ini_.ReadIni(kIniFile, kWebSection, "Path").empty();

    // Layout: the texts right of the emblem, then the etched rule under the web address,
    // and under the rule the garden picture, the legal notice and the two buttons.
    Image1(0).Left = kMarginPx;
    Image1(0).Top = kMarginPx;
    Place(lblTitle, kTextLeftPx, kMarginPx, kAboutWidthPx - kTextLeftPx - kMarginPx, 42);
    Place(lblDescription, kTextLeftPx, lblTitle.Top + lblTitle.Height + 4, lblTitle.DesignWidth,
          98);
    Place(Label1, kTextLeftPx, lblDescription.Top + lblDescription.Height, lblTitle.DesignWidth,
          18);
    const int ruleY = Label1.Top + Label1.Height + 10;
    Line1(0) = {kMarginPx, ruleY, kAboutWidthPx - kMarginPx, ruleY, Line1(0).BorderColor};
    Line1(1) = {kMarginPx, ruleY + 1, kAboutWidthPx - kMarginPx, ruleY + 1, Line1(1).BorderColor};
    Image1(1).Left = kMarginPx;
    Image1(1).Top = ruleY + 14;
    const int buttonsLeft = kAboutWidthPx - kMarginPx - kButtonWidthPx;
    cmdOK.Left = buttonsLeft;
    cmdOK.Top = ruleY + 14;
    cmdOK.Width = kButtonWidthPx;
    cmdOK.Height = kButtonHeightPx;
    cmdSysInfo.Left = buttonsLeft;
    cmdSysInfo.Top = cmdOK.Top + kButtonHeightPx + 8;
    cmdSysInfo.Width = kButtonWidthPx;
    cmdSysInfo.Height = kButtonHeightPx;
    const int noticeLeft = Image1(1).Left + Image1(1).Picture.width() + 12;
    Place(lblDisclaimer, noticeLeft, ruleY + 10, buttonsLeft - 12 - noticeLeft,
          std::max(kAboutHeightPx - kMarginPx / 2 - (ruleY + 10), 40));

    // The captions: the window's title, the release date and credits, the program's name and
    // version.
    Caption = "About " + mainCaption_.get();
    lblDescription.Caption = std::string("Release Date:  Sept. 1 1998\r\n") + kCredits + "\r\n" +
                             kRights + "\r\n\r\n" + kVisit;
    lblTitle.Caption = "Vendel Games - Rillowen\r\nVersion 1.0";

    // Every window ends its load with its own icon as the pointer picture and the crosshair.
    MouseIcon = Icon;
    MousePointer = 2;
}

void frmAbout::cmdOK_Click() {
    Form_Unload();
}

void frmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void frmAbout::Label1_Click() {
    if (!Label1.Enabled) return;
    StartWebBrowser(services_, ini_);
}

void frmAbout::StartSysInfo() {
    // First the desktop's own tool, then the first common one installed; the About box stays.
    ProgramCall call = DesktopSystemInfoTool(services_);
    if (call.program.empty()) call = CommonSystemInfoTool(services_);
    if (!call.program.empty() && services_.StartProgram(call.program, call.args)) return;
    services_.MsgBox(kSysInfoUnavailable, mb::OK, mainCaption_.get());
}

namespace about_pictures {

Surface Emblem() {
    constexpr int size = 64;
    constexpr double r = 31.5;
    Surface s(size, size, kNavy);
    const Rgb grass = RGB(0, 128, 0), wall = RGB(128, 0, 0), water = RGB(0, 0, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            const double d2 = dx * dx + dy * dy;
            if (d2 > r * r) {
                s.setTransparent(x, y);
                continue;
            }
            if (d2 > (r - 2) * (r - 2)) {
                s.PSet(x, y, kNavy);  // the rim
            } else if (y < 46) {
                // A morning sky, pale at the horizon.
                const int t = y * 255 / 46;
                s.PSet(x, y, RGB(150 + t * 90 / 255, 200 + t * 50 / 255, 255));
            } else {
                // A meadow with a channel of running water across it.
                Rgb c = grass;
                if (y == 49 || y == 50 || y == 55 || y == 56) c = wall;
                if (y >= 51 && y <= 54) c = (x / 3) % 4 == 0 ? RGB(64, 160, 255) : water;
                s.PSet(x, y, c);
            }
        }
    }
    // The drop: a round body under a point.
    s.circle(32, 32, 11, water, water);
    for (int y = 8; y <= 26; ++y) {
        const int half = (y - 8) * 11 / 19;
        s.fillBox(32 - half, y, 32 + half, y, water);
    }
    s.circle(28, 31, 3, RGB(235, 245, 255), RGB(235, 245, 255));
    return s;
}

Surface Garden() {
    Surface s(100, 50, 0);
    const Surface channel = sprites::Image3Picture(2);
    s.paint(channel, 0, 0);
    s.paint(channel, 50, 0);
    // The water has run through: the dry black of the channel is blue.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if (s.Point(x, y) == 0) s.PSet(x, y, RGB(0, 0, 255));
    s.paint(sprites::Image3Picture(207), 5, 12);
    s.paint(sprites::Image3Picture(209), 34, 12);
    s.paint(sprites::Image3Picture(208), 63, 12);
    return s;
}

}  // namespace about_pictures

}  // namespace rw
