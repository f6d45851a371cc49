// The calls into the page's script (web/page/page.js), which keeps its functions on
// Module.page. Strings cross as UTF-8; pixels are read straight from the game's memory.
#include "web/page.h"

#include <emscripten.h>

#include <cstdlib>

namespace rw::web::page {

namespace {

// clang-format off
EM_JS(double, rw_now, (), { return performance.now(); });
// Declared with EM_ASYNC_JS, so the C++ caller is suspended while the script's promise is pending
// and resumes once it settles.
EM_ASYNC_JS(void, rw_wait, (double ms), { await Module.page.wait(ms); });
// Also asynchronous: control comes back to C++ only after the page's promise for the next paint
// resolves.
EM_ASYNC_JS(void, rw_wait_for_paint, (), { await Module.page.waitForPaint(); });
// The text is copied out of the module's memory with UTF8ToString before the script measures it;
// the font crosses as size and two flags.
EM_JS(int, rw_text_width, (const char* text, int size, int bold, int fixed), {
    return Module.page.textWidth(UTF8ToString(text), size, bold, fixed);
});
EM_JS(int, rw_line_height, (int size, int bold, int fixed), {
    return Module.page.lineHeight(size, bold, fixed);
});
// `bits` is an address in the module's memory, not a copy: the script draws straight into the
// surface's pixel buffer, kept within width and height, and returns the advance in pixels.
EM_JS(int, rw_print_text, (unsigned* bits, int width, int height, int x, int y, const char* text,
                           int size, int bold, int fixed, unsigned colour), {
    return Module.page.printText(bits, width, height, x, y, UTF8ToString(text), size, bold, fixed,
                                 colour);
});
// The id given here is the number the page names the window's element by from then on;
// rw_show_window, rw_set_window_title and rw_remove_element refer to it.
EM_JS(void, rw_make_window, (int id, int kind, const char* title, int width, int height), {
    Module.page.makeWindow(id, kind, UTF8ToString(title), width, height);
});
// C++ bools arrive as ints; from here on each flag is turned into a JavaScript boolean with !!
// before the script sees it.
EM_JS(void, rw_show_window, (int id, int visible, int left, int top, int modal), {
    Module.page.showWindow(id, !!visible, left, top, !!modal);
});
EM_JS(void, rw_set_window_title, (int id, const char* title), {
    Module.page.setWindowTitle(id, UTF8ToString(title));
});
EM_JS(void, rw_remove_element, (int id), { Module.page.removeElement(id); });
// The canvas is made at its place and size only; its pixels come separately through rw_put_pixels.
EM_JS(void, rw_make_canvas, (int id, int window, int left, int top, int width, int height,
                             int sunken, int visible, int crosshair), {
    Module.page.makeCanvas(id, window, left, top, width, height, !!sunken, !!visible, !!crosshair);
});
// `stride` is the surface's width, passed as its row length in pixels; left, top, right and bottom
// give the box of the surface to copy.
EM_JS(void, rw_put_pixels, (int id, const unsigned* bits, int stride, int left, int top,
                            int right, int bottom, int alpha), {
    Module.page.putPixels(id, bits, stride, left, top, right, bottom, !!alpha);
});
// Sets the document's title itself instead of going through Module.page.
EM_JS(void, rw_set_page_title, (const char* title), {
    document.title = UTF8ToString(title);
});
// The label's many fields are packed into one object so the script's showLabel takes them by name,
// with the 0/1 ints made booleans.
EM_JS(void, rw_show_label, (int id, int window, const char* caption, int left, int top, int width,
                            int height, unsigned colour, int align, int size, int bold, int fixed,
                            int visible, int enabled, int wrap, int link), {
    Module.page.showLabel(id, window, {
        caption: UTF8ToString(caption), left: left, top: top, width: width, height: height,
        colour: colour, align: align, size: size, bold: !!bold, fixed: !!fixed,
        visible: !!visible, enabled: !!enabled, wrap: !!wrap, link: !!link});
});
EM_JS(void, rw_show_button, (int id, int window, const char* caption, int left, int top,
                             int width, int height, int enabled, int isDefault, int size), {
    Module.page.showButton(id, window, {
        caption: UTF8ToString(caption), left: left, top: top, width: width, height: height,
        enabled: !!enabled, isDefault: !!isDefault, size: size});
});
// The shortcut always crosses as a string, and the picture index passes as a plain number.
EM_JS(void, rw_show_menu_item, (int id, int parent, int position, const char* caption,
                                const char* shortcut, int checked, int enabled, int visible,
                                int picture), {
    Module.page.showMenuItem(id, parent, position, {
        caption: UTF8ToString(caption), shortcut: UTF8ToString(shortcut), checked: !!checked,
        enabled: !!enabled, visible: !!visible, picture: picture});
});
EM_JS(void, rw_set_menu_picture, (int number, const unsigned* bits, int width, int height), {
    Module.page.setMenuPicture(number, bits, width, height);
});
EM_JS(void, rw_open_popup, (int menu, int closed), { Module.page.openPopup(menu, closed); });
// `buttons` is one string of lines; `listener` is the number the script reports the answer to as
// input.
EM_JS(void, rw_open_message_box, (int id, int listener, const char* text, const char* title,
                                  const char* buttons, int icon, int defaultIndex,
                                  int escapeAnswer, int anyKey), {
    Module.page.openMessageBox(id, listener, UTF8ToString(text), UTF8ToString(title),
                               UTF8ToString(buttons), icon, defaultIndex, escapeAnswer, !!anyKey);
});
EM_JS(void, rw_open_input_box, (int id, int listener, const char* prompt, const char* title,
                                const char* text), {
    Module.page.openInputBox(id, listener, UTF8ToString(prompt), UTF8ToString(title),
                             UTF8ToString(text));
});
// The view's size is asked of the script on each call, so it follows the page's current size.
EM_JS(int, rw_view_width, (), { return Module.page.viewWidth(); });
EM_JS(int, rw_view_height, (), { return Module.page.viewHeight(); });
EM_JS(void, rw_set_board, (int canvas, int left, int top, int cell, int columns, int rows), {
    Module.page.setBoard(canvas, left, top, cell, columns, rows);
});
EM_JS(void, rw_set_page_listener, (int id), { Module.page.setPageListener(id); });
// The script's result is reduced to 1 or 0 so it crosses as an int.
EM_JS(int, rw_another_tab_runs, (), { return Module.page.anotherTabRuns() ? 1 : 0; });
EM_JS(void, rw_ask_other_tab_forward, (), { Module.page.askOtherTabForward(); });
EM_JS(void, rw_game_ended, (), { Module.page.gameEnded(); });
// Missing: 0; refused: -1; else the text, allocated for the caller to free.
EM_JS(char*, rw_read_stored, (const char* name), {
    const text = Module.page.readStored(UTF8ToString(name));
    if (text === null) return 0;
    if (text === undefined) return -1;
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
// The script's truthy or falsy result is reduced to 1 or 0; C++ reads 0 as a refused write.
EM_JS(int, rw_store, (const char* name, const char* text), {
    return Module.page.store(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});
// clang-format on

}  // namespace

// Milliseconds from the page's performance.now() clock; Randomize folds this value into its seed.
double Now() {
    return rw_now();
}

// Returns only after the script's wait promise resolves, letting the browser handle input
// meanwhile.
void Wait(double ms) {
    rw_wait(ms);
}

void WaitForPaint() {
    rw_wait_for_paint();
}

// The font crosses as its three fields, the same ones PrintText and LineHeight pass.
int TextWidth(const std::string& text, const Font& font) {
    return rw_text_width(text.c_str(), font.sizePt10, font.bold, font.fixedPitch);
}

int LineHeight(const Font& font) {
    return rw_line_height(font.sizePt10, font.bold, font.fixedPitch);
}

int PrintText(Surface& surface, int x, int y, const std::string& text, const Font& font,
              Rgb colour) {
    // Only the low 24 bits of the colour pass; e.g. 0xFF336699 reaches the script as 0x336699, so
    // any high byte is ignored.
    return rw_print_text(surface.bits(), surface.width(), surface.height(), x, y, text.c_str(),
                         font.sizePt10, font.bold, font.fixedPitch, colour & 0xFFFFFFu);
}

void MakeWindow(int id, WindowKind kind, const std::string& title, int width, int height) {
    rw_make_window(id, kind, title.c_str(), width, height);
}

void ShowWindow(int id, bool visible, int left, int top, bool modal) {
    rw_show_window(id, visible, left, top, modal);
}

void SetWindowTitle(int id, const std::string& title) {
    rw_set_window_title(id, title.c_str());
}

void RemoveElement(int id) {
    rw_remove_element(id);
}

void MakeCanvas(int id, int window, int left, int top, int width, int height, bool sunken,
                bool visible, bool crosshair) {
    rw_make_canvas(id, window, left, top, width, height, sunken, visible, crosshair);
}

void PutPixels(int id, const Surface& surface, const Rect& box, bool alpha) {
    // An empty box is dropped here, so a flush with nothing dirty makes no call into the script.
    if (box.empty()) return;
    rw_put_pixels(id, surface.bits(), surface.width(), box.left, box.top, box.right, box.bottom,
                  alpha);
}

void SetPageTitle(const std::string& title) {
    rw_set_page_title(title.c_str());
}

void ShowLabel(int id, int window, const Label& label, const LabelLook& look) {
    const Font& font = label.FontStyle;
    // Caption, colour, alignment, font, Visible and Enabled come from the control; place, size,
    // wrap and link from the look the view worked out.
    rw_show_label(id, window, label.Caption.get().c_str(), look.left, look.top, look.width,
                  look.height, label.ForeColor.get() & 0xFFFFFFu,
                  static_cast<int>(label.Alignment.get()), font.sizePt10, font.bold,
                  font.fixedPitch, label.Visible, label.Enabled, look.wrap, look.link);
}

void ShowButton(int id, int window, const CommandButton& button, bool isDefault, const Font& font) {
    // The button's own Left, Top, Width and Height go as they are, with no offset; of `font` only
    // its size is passed.
    rw_show_button(id, window, button.Caption.get().c_str(), button.Left, button.Top, button.Width,
                   button.Height, button.Enabled, isDefault, font.sizePt10);
}

void ShowMenuItem(int id, int parent, int position, const MenuItem& item) {
    // PictureIndex passes unchanged; the picture's pixels reach the page separately through
    // SetMenuPicture.
    rw_show_menu_item(id, parent, position, item.Caption.get().c_str(), item.Shortcut.c_str(),
                      item.Checked, item.Enabled, item.Visible, item.PictureIndex);
}

void SetMenuPicture(int number, const Surface& picture) {
    rw_set_menu_picture(number, picture.bits(), picture.width(), picture.height());
}

void OpenPopup(int menu, int closed) {
    rw_open_popup(menu, closed);
}

void OpenMessageBox(int id, int listener, const std::string& text, const std::string& title,
                    const std::string& buttons, int icon, int defaultIndex, int escapeAnswer,
                    bool anyKeyCloses) {
    rw_open_message_box(id, listener, text.c_str(), title.c_str(), buttons.c_str(), icon,
                        defaultIndex, escapeAnswer, anyKeyCloses);
}

void OpenInputBox(int id, int listener, const std::string& prompt, const std::string& title,
                  const std::string& defaultText) {
    rw_open_input_box(id, listener, prompt.c_str(), title.c_str(), defaultText.c_str());
}

int ViewWidth() {
    return rw_view_width();
}

int ViewHeight() {
    return rw_view_height();
}

void SetBoard(int canvas, int left, int top, int cell, int columns, int rows) {
    rw_set_board(canvas, left, top, cell, columns, rows);
}

void SetPageListener(int id) {
    rw_set_page_listener(id);
}

bool AnotherTabRuns() {
    return rw_another_tab_runs() != 0;
}

void AskOtherTabForward() {
    rw_ask_other_tab_forward();
}

void GameEnded() {
    rw_game_ended();
}

// The script's null arrives as a null pointer and its undefined as -1, read here as an all-ones
// pointer; `text` is left untouched in both cases.
Stored ReadStoredFile(const std::string& name, std::string& text) {
    char* stored = rw_read_stored(name.c_str());
    if (!stored) return Stored::Missing;
    if (stored == reinterpret_cast<char*>(-1)) return Stored::Refused;
    // The text is copied into `text` first, then the buffer the script made with _malloc is
    // released with std::free.
    text = stored;
    std::free(stored);
    return Stored::Present;
}

bool StoreFile(const std::string& name, const std::string& text) {
    return rw_store(name.c_str(), text.c_str()) != 0;
}

}  // namespace rw::web::page
