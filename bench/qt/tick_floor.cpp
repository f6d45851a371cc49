// What a tick of a precise 25 ms timer costs a bare Qt program on this machine, the floor under
// the game's own water tick: the processor time of the program's thread per tick, over 400 ticks
// after 40 to settle, for a tick that does nothing and for one that draws a 6 x 10 box of a
// 600 x 400 picture at once into the window's backing store and sends it to the screen, as the
// game's board does for the water. Compare with the game's time per move from
// bench/water_pacing.sh on the same machine.
//
//   rillowen_tick_floor [empty|paint]     (on the display; QT_XCB_NO_MITSHM=1 as the game sets it)
//
// Prints one line: "MODE: US us per tick".
#include <time.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

class Board : public QWidget {
  public:
    Board() {
        picture_.fill(QColor(0, 0, 128));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(picture_.size());
    }

    // The next box of water, drawn and sent at once.
    void tick() {
        const QRect box((step_ * 6) % (picture_.width() - 6), 100, 6, 10);
        ++step_;
        QPainter(&picture_).fillRect(box, QColor(0, 0, 255));
        QBackingStore* store = backingStore();
        const QRegion region(box);
        store->beginPaint(region);
        {
            QPainter painter(store->paintDevice());
            painter.drawImage(box.topLeft(), picture_, box);
        }
        store->endPaint();
        store->flush(region, windowHandle());
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

  private:
    QImage picture_{600, 400, QImage::Format_RGB32};
    int step_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool paint = argc > 1 && std::strcmp(argv[1], "paint") == 0;
    Board board;
    board.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    constexpr int kSettle = 40, kMeasured = 400;
    int ticks = 0;
    double start = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (paint && board.windowHandle() && board.windowHandle()->isExposed()) board.tick();
        if (++ticks == kSettle) start = ThreadCpuUs();
        if (ticks == kSettle + kMeasured) {
            std::printf("%s: %.0f us per tick\n", paint ? "paint" : "empty",
                        (ThreadCpuUs() - start) / kMeasured);
            app.quit();
        }
    });
    timer.start(25);
    return app.exec();
}
