// The Help menu's commands (the help viewer on its contents, its search page or its own help,
// and the About box) and the Options menu's web command.
#include "game/companions.h"
#include "game/frm_main.h"

namespace rw {

namespace {
constexpr const char* kNoHelp =
    "Unable to display Help Contents. there is no Help associated with this project.";
}  // namespace

void frmMain::openHelp(int command) {
    const std::string file = services_.HelpFile();
    if (file.empty()) {
        services_.MsgBox(kNoHelp, mb::Information, Caption);
        return;
    }
    // The viewer stands beside the game and leaves play alone. The key is always empty: the
    // search page opens with an empty field for the player.
    const std::string error = services_.ShowHelp(file, command, "");
    if (!error.empty()) services_.MsgBox(error, mb::OK, Caption);
}

void frmMain::mnuHelpContents_Click() {
    openHelp(kHelpContents);
}

void frmMain::mnuHelpSearch_Click() {
    openHelp(kHelpPartialKey);
}

void frmMain::mnuHelpHow_Click() {
    openHelp(kHelpOnHelp);
}

void frmMain::mnuOptionsWeb_Click() {
    StartWebBrowser(services_, ini_);
}

void frmMain::mnuAbout_Click() {
    paused = True;
    aboutBox_.Show();
    paused = False;
}

}  // namespace rw
