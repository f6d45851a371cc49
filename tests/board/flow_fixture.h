// The water-flow fixture: a bare level with sound on, stepped one pixel per tick.
#pragma once

#include <algorithm>
#include <string>

#include "support/board_builder.h"
#include "support/game_fixture.h"

namespace rw::test {

class Flow : public GameFixture {
  protected:
    void SetUp() override {
        m = &start();
        reset();
    }
    // A bare level again, for each case of a table.
    void reset() {
        ReadyBareLevel(*m, services);
        m->Timer7.setEnabled(false);
        m->paused = False;
        m->mnuSound.Checked = true;
        m->flowSteps = 0;  // one pixel per tick: each call below is exactly one step
        m->cellsToGo = 10;
        m->score = 0;
        m->crossSteps = 0;
        services.printed.clear();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) m->Timer2_Timer();
    }
    BoardBuilder board() { return BoardBuilder(*m); }
    int played(const std::string& wav) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(),
                                           services.appPath + "/" + wav));
    }
    bool spilled() const { return m->Timer4.Enabled(); }
    Rgb at(int x, int y) const { return m->surface.Point(x, y); }
    bool iconAt(int x) {
        return ShowsPicture(m->Picture2(2).surface, x, 2, m->Image3(300).Picture);
    }

    frmMain* m = nullptr;
};

}  // namespace rw::test
