// The page's side, as C++ sees it: every call the game's views make into the page's script.
// The script (web/page/page.js) builds and updates the page's elements; elements are named by
// the numbers the game loop gives its listeners.
#pragma once

#include <string>

#include "toolkit/controls.h"
#include "toolkit/surface.h"

namespace rw::web::page {

// What a piece of input from the page means to its listener (page.js uses the same numbers).
enum InputKind : int {
    kMouseDown = 1,  // a: button (1 left, 2 right, 4 middle), b: shift state; x, y
    kMouseUp = 2,
    kClick = 3,          // a button, a menu item, a window clicked
    kKey = 4,            // a window's key: a is the typed character's code (0: none)
    kClose = 5,          // a window closed by its frame or Escape
    kAnswer = 6,         // a box answered: a is the answer, text what was typed
    kAway = 7,           // the page went out of sight (a = 1) or lost the focus (a = 0)
    kBack = 8,           // the page is in sight and has the focus again
    kPageEnds = 9,       // the page is being closed or left
    kPlaced = 10,        // the game window's place: x, y its top-left, a, b its size
    kLoadSettings = 11,  // a settings file the player chose: its text
};

// How an in-page window looks and what its keys do.
enum WindowKind : int {
    kGameWindow = 0,    // the game window with its menu bar
    kDialog = 1,        // a title bar with a close box; Escape closes, Return presses the default
    kPlainAnyKey = 2,   // no frame; any key is passed on (the splash)
    kPlainDismiss = 3,  // no frame; Return, Space and Escape click it (the interlude)
};

double Now();
// Gives the page its turn: until input comes or `ms` have passed (negative: until input).
void Wait(double ms);
// Lets the page paint what it was given before going on.
void WaitForPaint();

int TextWidth(const std::string& text, const Font& font);
// The height of a line of the font.
int LineHeight(const Font& font);
// Draws text into a surface's own pixels with its top-left at (x, y); returns its advance.
int PrintText(Surface& surface, int x, int y, const std::string& text, const Font& font,
              Rgb colour);

void MakeWindow(int id, WindowKind kind, const std::string& title, int width, int height);
void ShowWindow(int id, bool visible, int left, int top, bool modal);
void SetWindowTitle(int id, const std::string& title);
void RemoveElement(int id);

// A picture on a window (or over the game's board): its place, size and frame.
void MakeCanvas(int id, int window, int left, int top, int width, int height, bool sunken,
                bool visible, bool crosshair);
// Puts a box of a surface's pixels on its canvas. Icons (`alpha`) keep their transparent pixels.
void PutPixels(int id, const Surface& surface, const Rect& box, bool alpha);
void SetPageTitle(const std::string& title);

// A label as the game's views show it, drawn with the page's copy of the game's font.
struct LabelLook {
    int left = 0, top = 0, width = 0, height = 0;
    bool wrap = false;  // long text wraps at word breaks (About)
    bool link = false;  // underlined and clickable while enabled
};
void ShowLabel(int id, int window, const Label& label, const LabelLook& look);
void ShowButton(int id, int window, const CommandButton& button, bool isDefault, const Font& font);

// One item of a menu: `parent` 0 for a menu of the bar.
void ShowMenuItem(int id, int parent, int position, const MenuItem& item);
void SetMenuPicture(int number, const Surface& picture);
// Opens a menu as a pop-up at the pointer; `closed` hears when it goes.
void OpenPopup(int menu, int closed);

// A message box: buttons as "caption:answer" lines; icon the style's icon code.
void OpenMessageBox(int id, int listener, const std::string& text, const std::string& title,
                    const std::string& buttons, int icon, int defaultIndex, int escapeAnswer,
                    bool anyKeyCloses);
void OpenInputBox(int id, int listener, const std::string& prompt, const std::string& title,
                  const std::string& defaultText);

// The size of the page's view, in pixels.
int ViewWidth();
int ViewHeight();
// The board's cells, for the keyboard cursor: the canvas that shows the board and its cells.
void SetBoard(int canvas, int left, int top, int cell, int columns, int rows);
// The page's own listeners: page events, and where the game window reports its place.
void SetPageListener(int id);

// Another tab of this site runs the game already; asks it to come forward, and says so.
bool AnotherTabRuns();
void AskOtherTabForward();
// The game has ended: the page says so and takes no more input.
void GameEnded();

// A file's text in the browser's storage: there, not there, or storage refused to be read.
enum class Stored { Present, Missing, Refused };
Stored ReadStoredFile(const std::string& name, std::string& text);
// False when storage refuses the write (full, blocked); the old text stays.
bool StoreFile(const std::string& name, const std::string& text);

}  // namespace rw::web::page
