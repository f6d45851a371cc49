// "Sing Along...": the title song plays while its words are shown in one box.
#include <string>
#include <vector>

#include "game/frm_main.h"

namespace rw {

std::string frmMain::SingAlongWords() {
    // Three verses whose second line is the refrain; the chorus is written out once and then
    // only named. Quotation marks inside the words are written as two apostrophes.
    const std::string refrain = "Rillowen, run and flow,";
    const std::vector<std::string> lines = {
        "Down from the spring,",
        refrain,
        "Along the channels that we lay",
        "To where the seeds lie low.",
        "",
        "Chorus",
        "Water, water, make the garden grow,",
        "Green leaves and flowers wherever you go.",
        "",
        "Over the stones,",
        refrain,
        "The thirsty meadow calls, ''Come home!''",
        "And daisies start to show.",
        "Chorus",
        "",
        "Into the sun,",
        refrain,
        "Till every bud becomes a rose",
        "And all the borders glow.",
        "Chorus",
    };
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

void frmMain::mnuSing_Click() {
    // Whatever was playing is cut off: the song starts from its beginning.
    PlaySong("/Rillowen.mid");
    const std::string words = SingAlongWords();
    paused = True;
    services_.MsgBox(words, mb::OK | mb::Information, "Sing Along with ''Rillowen''");
    paused = False;
    StopMusic();
}

}  // namespace rw
