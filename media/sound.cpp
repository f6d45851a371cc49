// The sound rule, the start delay that starts each level's music and flow, and the Sound,
// Music and Volume Control menu commands.
#include <utility>
#include <vector>

#include "game/frm_main.h"

namespace rw {

void frmMain::PlayEffect(const std::string& file) {
    if (!mnuSound.Checked) return;
    services_.PlayWave(services_.AppPath() + file, kSndAsync | kSndNoDefault);
}

void frmMain::PlaySong(const std::string& file, std::int32_t from, SongCut cut) {
    if (!mnuMusic.Checked) return;
    if (cut == SongCut::StopFirst) StopMusic();
    MMControl1.FileName = services_.AppPath() + file;
    MMControl1.Command(MMCommand::Open);
    MMControl1.From = from;
    MMControl1.Command(MMCommand::Play);
}

void frmMain::StopMusic() {
    MMControl1.Command(MMCommand::Stop);
    MMControl1.Command(MMCommand::Close);
}

void frmMain::Timer3_Timer() {
    if (paused) return;
    if (mnuMusic.Checked) {
        // No file name here: the device opens the piece named last.
        MMControl1.Command(MMCommand::Open);
        MMControl1.Command(MMCommand::Play);
    }
    statusText = "  Rillowen...";
    ShowStatus();
    Timer2.setEnabled(true);
    Timer3.setEnabled(false);
}

void frmMain::mnuSound_Click() {
    if (mnuSound.Checked) {
        mnuSound.Checked = false;
        mnuSound.PictureIndex = 5;
    } else {
        mnuSound.Checked = true;
        mnuSound.PictureIndex = 4;
    }
}

void frmMain::mnuMusic_Click() {
    if (mnuMusic.Checked) {
        mnuMusic.Checked = false;
        mnuMusic.PictureIndex = 7;
        StopMusic();
    } else {
        mnuMusic.Checked = true;
        mnuMusic.PictureIndex = 6;
    }
}

void frmMain::mnuVol_Click() {
    // The desktop's own mixer, whichever is installed; none at all is not an error.
    static const std::vector<std::pair<const char*, std::vector<std::string>>> mixers = {
        {"pavucontrol", {}},         {"pavucontrol-qt", {}}, {"gnome-control-center", {"sound"}},
        {"mate-volume-control", {}}, {"kmix", {}},
    };
    for (const auto& [name, args] : mixers) {
        const std::string path = services_.FindProgram(name);
        if (path.empty()) continue;
        services_.StartProgram(path, args);
        return;
    }
}

}  // namespace rw
