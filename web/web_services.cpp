// WebServices: every service of the game's platform interface, bound to the page.
#include "web/web_services.h"

#include <cstdint>

#include "toolkit/message_box.h"
#include "web/game_loop.h"
#include "web/page.h"
#include "web/views.h"

namespace rw::web {

namespace {

// A button's caption on the page, its access key after "&".
const char* CaptionOf(mb::Button button) {
    switch (button) {
        case mb::Button::Ok:
            return "OK";
        case mb::Button::Cancel:
            return "Cancel";
        case mb::Button::Abort:
            return "&Abort";
        case mb::Button::Retry:
            return "&Retry";
        case mb::Button::Ignore:
            return "&Ignore";
        case mb::Button::Yes:
            return "&Yes";
        case mb::Button::No:
            return "&No";
    }
    // A value no case names falls through to OK.
    return "OK";
}

}  // namespace

WebServices::WebServices(GameLoop& loop) : loop_(loop) {}

// The window is pushed before the nested loop runs and popped only once done() holds, since
// runUntil returns only then.
void WebServices::runModal(int window, const std::function<bool()>& done) {
    loop_.pushModal(window);
    loop_.runUntil(done);
    loop_.popModal(window);
}

int WebServices::MsgBox(const std::string& prompt, int style, const std::string& title) {
    const mb::BoxLayout box = mb::LayoutOfStyle(style);
    std::string buttons;
    // Each choice becomes a line "caption:answer"; e.g. a Retry choice whose answer is 4 adds
    // "&Retry:4\n".
    for (const mb::Choice& c : box.choices)
        buttons += std::string(CaptionOf(c.button)) + ":" + std::to_string(c.answer) + "\n";
    const int window = loop_.newWindow();
    // -1 stands for unanswered: the loop runs until the listener stores the page's answer, so an
    // answer below 0 would not end the wait.
    int answer = -1;
    const int listener = loop_.listen(window, [&answer](const Input& input) { answer = input.a; });
    // Pending drawing is sent before the box opens, so the page shows the current pictures behind
    // it.
    SurfaceView::ShowChanges();
    page::OpenMessageBox(window, listener, prompt, title, buttons, box.icon, box.defaultIndex,
                         box.escapeAnswer, box.anyKeyCloses());
    runModal(window, [&answer] { return answer >= 0; });
    // The listener refers to `answer` on this stack, so it is forgotten before returning; the
    // box's element goes too.
    loop_.forget(listener);
    page::RemoveElement(window);
    return answer;
}

std::string WebServices::InputBox(const std::string& prompt, const std::string& title,
                                  const std::string& defaultText) {
    const int window = loop_.newWindow();
    bool answered = false;
    std::string typed;
    // Any answer ends the wait; only AnswerOK keeps the typed text.
    const int listener = loop_.listen(window, [&](const Input& input) {
        answered = true;
        // Cancelled: the empty text.
        typed = input.a == mb::AnswerOK ? input.text : std::string();
    });
    SurfaceView::ShowChanges();
    page::OpenInputBox(window, listener, prompt, title, defaultText);
    runModal(window, [&answered] { return answered; });
    loop_.forget(listener);
    page::RemoveElement(window);
    return typed;
}

bool WebServices::StartProgram(const std::string&, const std::vector<std::string>&) {
    // A page starts no programs.
    return false;
}

std::string WebServices::FindProgram(const std::string&) {
    return {};
}

void WebServices::DoEvents() {
    SurfaceView::ShowChanges();
    // What was drawn reaches the screen, then what came in meanwhile runs.
    page::WaitForPaint();
    // Input that arrived during the paint wait runs here, inside the game's own call.
    loop_.runPending();
}

int WebServices::WaveOutDeviceCount() {
    return sound_.deviceCount();
}

void WebServices::PlayWave(const std::string& path, int) {
    // Every effect plays asynchronously, and a name the page lacks plays nothing.
    sound_.playWave(path);
}

void WebServices::SequencerCommand(MMCommand command, const std::string& fileName,
                                   std::int32_t from) {
    sound_.sequencerCommand(command, fileName, from);
}

std::int32_t WebServices::SequencerPosition() {
    return sound_.sequencerPosition();
}

double WebServices::Rnd() {
    return random_.next();
}

void WebServices::Randomize() {
    // Milliseconds of the page's clock, folded into the generator's 24 bits.
    const auto ms = static_cast<std::uint64_t>(page::Now() * 1000.0);
    // E.g. ms = 0x1000005 gives ms >> 24 = 1 and a seed of 0x1000004; the cast then keeps the low
    // 32 bits.
    random_.seed(static_cast<std::uint32_t>(ms ^ (ms >> 24)));
}

std::string WebServices::AppPath() {
    return {};
}

std::string WebServices::ProgramFolder() {
    return "/";
}

bool WebServices::PrevInstance() {
    return page::AnotherTabRuns();
}

void WebServices::ActivatePrevInstance() {
    page::AskOtherTabForward();
}

void WebServices::End() {
    // Nothing of the game runs after this: the loop stops for good, and so does this stack.
    loop_.end();
    SurfaceView::ShowChanges();
    page::GameEnded();
    // The condition never holds, so this call does not return.
    loop_.runUntil([] { return false; });
}

int WebServices::ScreenWidth() {
    return page::ViewWidth();
}

int WebServices::ScreenHeight() {
    return page::ViewHeight();
}

void WebServices::PrintText(Surface& surface, int x, int y, const std::string& text,
                            const Font& font, Rgb colour) {
    // A surface with no area, or empty text, draws nothing and marks nothing.
    if (surface.width() <= 0 || surface.height() <= 0 || text.empty()) return;
    const int advance = page::PrintText(surface, x, y, text, font, colour);
    // The changed box is widened by a pixel left and below and two right; e.g. x 10, y 20, advance
    // 30, line height 16 mark (9, 20, 42, 37).
    surface.markDirty(x - 1, y, x + advance + 2, y + page::LineHeight(font) + 1);
}

void WebServices::PopupMenu(MenuItem& menu) {
    // Without menuFor, or for a menu the page does not show (0), no pop-up opens.
    const int shown = menuFor ? menuFor(menu) : 0;
    if (!shown) return;
    const int window = loop_.newWindow();
    bool closed = false;
    // The listener is given -1 as its window; the page sends it the pop-up's closing, which ends
    // the wait.
    const int listener = loop_.listen(-1, [&closed](const Input&) { closed = true; });
    SurfaceView::ShowChanges();
    page::OpenPopup(shown, listener);
    // The fresh window number serves only to make the pop-up modal while it is open.
    runModal(window, [&closed] { return closed; });
    loop_.forget(listener);
}

void WebServices::ShowModal(Form& form) {
    auto it = windows_.find(&form);
    // A form with no registered view is neither shown nor waited for.
    if (it == windows_.end()) return;
    SurfaceView::ShowChanges();
    const int window = it->second->windowId();
    loop_.pushModal(window);
    form.Visible = true;
    // The nested loop runs until something sets the form's Visible back to false.
    loop_.runUntil([&form] { return !form.Visible; });
    loop_.popModal(window);
}

int WebServices::textWidth(const std::string& text, const Font& font) {
    return page::TextWidth(text, font);
}

std::string WebServices::HelpFile() {
    return {};
}

std::string WebServices::ShowHelp(const std::string&, int, const std::string&) {
    return {};
}

std::string WebServices::Environment(const std::string&) {
    return {};
}

}  // namespace rw::web
