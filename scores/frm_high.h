// The Top Ten window: the ten best final scores with the players' names, read from the settings
// file when the window loads and written back whole when it unloads.
#pragma once

#include <string>

#include "settings/settings.h"
#include "toolkit/controls.h"
#include "toolkit/services.h"
#include "toolkit/surface.h"

namespace rw {

// What an empty place shows instead of a name.
constexpr const char* kEmptyName = "............................";  // 28 full stops
constexpr int kTopTenPlaces = 10;

class frmHigh : public Form {
  public:
    // The window's caption is the game window's, as its hall of fame.
    frmHigh(Services& services, IniStore& ini, const Property<std::string>& mainCaption);
    frmHigh(const frmHigh&) = delete;
    frmHigh& operator=(const frmHigh&) = delete;

    // A picture placed on the window.
    class Image : public Control {
      public:
        Surface Picture;
        Property<int> Left{this};
        Property<int> Top{this};
    };
    // A one-pixel line between two included points.
    class Line : public Control {
      public:
        Property<int> X1{this}, Y1{this}, X2{this}, Y2{this};
        Rgb BorderColor = 0;
    };

    // ---- Window -------------------------------------------------------------------------
    Property<std::string> Caption{this};
    int Width = 0, Height = 0;  // the inside of the window, in pixels
    Rgb BackColor = RGB(192, 192, 192);
    Rgb RowBackColor = RGB(0, 0, 0);  // behind the name and score labels

    // ---- Controls -----------------------------------------------------------------------
    // 0 heading, 1..10 place numbers, 10 + n name of place n, 20 + n score of place n.
    ControlArray<Label> Label1;
    ControlArray<Image> Image1;  // 0 the scenery picture, 1 the end of the etched rule
    ControlArray<Line> Line1;    // the etched rule: 0 grey, 1 white under it
    CommandButton Command1;      // "&Return to Game"

    // Loads the window (reading the table) unless it is loaded already.
    void Load();
    bool loaded() const { return loaded_; }
    // Hides and unloads the window, writing the table back; nothing when not loaded.
    void Unload();

    // Handlers.
    void Form_Load();
    void Form_Unload(int& Cancel);
    void Command1_Click();

  private:
    void setDesignState();

    Services& services_;
    IniStore& ini_;
    const Property<std::string>& mainCaption_;
    bool loaded_ = false;
};

// The text written for a score label: the decimal digits of the whole part of its numeric
// value, so "0000001200" is written "1200" and text that is no number "0".
std::string ScoreSettingText(const std::string& label);

// A name as the player typed it, made safe to keep on one line of the settings file: every
// control character (line breaks, tabs, escapes, NUL) becomes a blank.
std::string StorableName(const std::string& typed);

}  // namespace rw
