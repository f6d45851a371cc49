// Paints sent to the X server inside the request instead of through shared memory.
//
// What it buys, measured while the water runs at super speed under Xvfb: 0.97 % of a core
// against 1.30 % with shared memory, 6.4 us against 11.5 us a tick. Through shared memory every
// paint waits for the server to finish reading the last one (a round trip per frame); sent in
// the request it needs no answer. The switch is QT_XCB_NO_MITSHM, an undocumented variable that
// Qt's X connection reads once when it opens; the X tests check that Qt still honours it.
#pragma once

namespace rw::qt {

class PlainImages {
  public:
    // Before the application object: asks the X connection it opens for plain images. A
    // player's own setting of the variable stands.
    PlainImages();
    // Once the application exists: the variable has been read; the programs the game starts
    // keep their own way.
    void connected();

  private:
    bool asked_ = false;
};

}  // namespace rw::qt
