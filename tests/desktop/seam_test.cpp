// The game window at whole and fractional screen ratios: every device pixel of the board is the
// pixel of the picture that lies there (a bar, the queue, the board) or the window's colour, so
// no seam shows where the pictures over the board meet it.
//
// The ratio is fixed when the application starts, so each ratio runs in a process of its own:
// the test starts this program again with `--at RATIO`, which paints the window and reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "desktop/label_widget.h"
#include "desktop/main_window.h"
#include "desktop/qt_services.h"
#include "desktop/scaling.h"
#include "desktop/sound_loader.h"
#include "desktop/surface_widget.h"
#include "game/module1.h"
#include "support/fake_services.h"
#include "toolkit/timer.h"

namespace rw::qt {
namespace {

const QSize kDrawing(kFormWidthPx, kFormHeightPx);

// A device rectangle of the window that widget `w` covers, grown by `margin` device pixels.
QRect DeviceRect(const QWidget* w, const QWidget* window, double dpr, int margin) {
    const QPointF at = QPointF(w->mapTo(window, QPoint(0, 0))) * dpr;
    const int left = static_cast<int>(std::floor(at.x())) - margin;
    const int top = static_cast<int>(std::floor(at.y())) - margin;
    const int right = static_cast<int>(std::ceil(at.x() + w->width() * dpr)) + margin;
    const int bottom = static_cast<int>(std::ceil(at.y() + w->height() * dpr)) + margin;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Compares the window's device pixels over the board with the pictures they should show, and
// prints what differs. Text (labels, the button) is left out: it is drawn, not copied.
int Mismatches(MainWindow& window, frmMain& form, const char* what) {
    SurfaceWidget::flushAll();
    QTest::qWait(100);
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(window.winId())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const SurfaceWidget* board = window.board();
    const Placement p = board->placement();
    const double dpr = window.devicePixelRatioF();
    if (std::abs(p.dpr - dpr) > 1e-9) {
        std::printf("%s: the board's ratio %g is not the window's %g\n", what, p.dpr, dpr);
        return 1;
    }
    // The board's first drawing pixel, on the window's device grid.
    const QPointF boardAt = QPointF(board->mapTo(&window, QPoint(0, 0))) * dpr;
    const QPoint origin(static_cast<int>(std::lround(boardAt.x() + p.offset.x())),
                        static_cast<int>(std::lround(boardAt.y() + p.offset.y())));
    // The board's device pixels: each edge rounds to the nearest, as the window's painting does.
    const QRect area =
        QRect(QPoint(static_cast<int>(std::lround(boardAt.x())),
                     static_cast<int>(std::lround(boardAt.y()))),
              QPoint(static_cast<int>(std::lround(boardAt.x() + board->width() * dpr)) - 1,
                     static_cast<int>(std::lround(boardAt.y() + board->height() * dpr)) - 1)) &
        shot.rect();
    std::vector<QRect> text;
    for (const QWidget* w : board->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (dynamic_cast<const LabelWidget*>(w) || dynamic_cast<const QPushButton*>(w))
            text.push_back(DeviceRect(w, &window, dpr, 2));
    }
    struct Shown {
        QRect device;  // where the picture lies on the window's device grid
        const Surface* surface;
    };
    std::vector<Shown> pictures;  // in stacking order, lowest first
    pictures.push_back({QRect(origin, kDrawing * p.scale), &form.surface});
    for (int i = 0; i < 4; ++i) {
        const PictureBox& box = form.Picture2(i);
        if (!box.Visible) continue;
        if (box.BorderStyle != 0) {
            std::printf("%s: picture %d has a border\n", what, i);
            return 1;
        }
        pictures.push_back({QRect(origin + QPoint(box.Left, box.Top) * p.scale,
                                  QSize(box.Width(), box.Height()) * p.scale),
                            &box.surface});
    }
    const QRgb background = 0xFF000000u | form.BackColor;
    int wrong = 0, black = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint at(x, y);
            bool isText = false;
            for (const QRect& r : text) isText = isText || r.contains(at);
            if (isText) continue;
            QRgb want = background;
            for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
                if (!it->device.contains(at)) continue;
                // Whole drawing pixels: QPoint's own division would round to the nearest.
                const QPoint d = at - it->device.topLeft();
                want = 0xFF000000u | it->surface->Point(d.x() / p.scale, d.y() / p.scale);
                break;
            }
            const QRgb got = shot.pixel(at);
            if (got == want) continue;
            if ((got & 0xFFFFFFu) == 0) ++black;
            if (wrong++ < 8)
                std::printf("%s: device pixel %d,%d is %06x, not %06x\n", what, x, y,
                            got & 0xFFFFFFu, want & 0xFFFFFFu);
        }
    }
    std::printf("%s: scale %d, picture at %d,%d: %d pixels differ, %d of them black\n", what,
                p.scale, origin.x(), origin.y(), wrong, black);
    return wrong;
}

// The window shown at the screen ratio of this process, its board just large enough for each
// whole scale (the picture then starts on the board's corner and the pictures over it are sized
// up to whole logical pixels), and one logical pixel larger each way (the picture's place moves
// by a fraction); each painted whole, then in the changed parts only.
int PaintAtThisRatio() {
    test::FakeServices services;
    VirtualClock clock;
    MemoryFiles files;
    Module1 program{services, clock, files};
    program.SubMain();
    program.splash.Form_Click();
    frmMain& form = program.main;
    QtServices shown{std::make_unique<NoAudio>()};
    MainWindow window(form, shown);
    window.build();
    if (!window.isVisible()) window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("the window was never shown\n");
        return 1;
    }
    const double dpr = window.devicePixelRatioF();
    int wrong = 0, sizes = 0;
    QSize last;
    for (int scale : {1, 2, 3}) {
        // The board is never smaller than the drawing in logical pixels.
        const QSize fits =
            SizeForScale(kDrawing, scale, dpr).expandedTo(window.board()->minimumSize());
        if (fits == last) continue;
        last = fits;
        for (int larger : {0, 1}) {
            const QSize board = fits + QSize(larger, larger);
            window.resize(window.size() - window.board()->size() + board);
            // Wholly on the screen, where a real one reads the pixels back from.
            window.move(0, 0);
            const std::string what =
                std::to_string(board.width()) + "x" + std::to_string(board.height()) + " logical";
            if (window.board()->size() != board) {
                std::printf("%s: the board did not take the size\n", what.c_str());
                return 1;
            }
            wrong += Mismatches(window, form, what.c_str());
            // Then only the changed parts are repainted: where the bar and the queue meet the
            // board, both sides, in a new colour each time.
            const Rgb colour = RGB(40 + 30 * sizes, 160, 60);
            const int beside = kQueueLeftPx + form.Picture2(3).Width();
            form.Picture2(0).surface.fillBox(0, 20, kFormWidthPx - 1, 21, colour);
            form.Picture2(3).surface.fillBox(48, 0, 49, form.Picture2(3).Height() - 1, colour);
            form.surface.fillBox(0, 22, kFormWidthPx - 1, 23, colour);
            form.surface.fillBox(beside, 22, beside + 1, kFormHeightPx - 30, colour);
            wrong += Mismatches(window, form, (what + ", edges changed").c_str());
            ++sizes;
        }
    }
    std::printf("%d sizes compared\n", sizes);
    return wrong == 0 ? 0 : 1;
}

QString g_self;

TEST(ScaledSeams, PicturesOverTheBoardLeaveNoSeamAtAnyRatio) {
    // Whole ratios, and fractions whose device pixels fall between logical ones.
    for (const char* ratio : {"1", "1.25", "1.5", "1.75", "2"}) {
        SCOPED_TRACE(ratio);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(g_self, {QStringLiteral("--at"), QString::fromLatin1(ratio)});
        ASSERT_TRUE(child.waitForFinished(60000)) << "did not finish";
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        // Each size reported that it was compared.
        EXPECT_TRUE(out.contains(QStringLiteral(" sizes compared"))) << out.toStdString();
        EXPECT_GE(out.count(QStringLiteral("pixels differ")), 8) << out.toStdString();
    }
}

}  // namespace
}  // namespace rw::qt

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--at") == 0) {
        // Before the application exists: it reads them once.
        qputenv("QT_SCALE_FACTOR", argv[2]);
        qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        static int one = 1;
        // Kept until the process ends, as the platform plugin wants.
        new QApplication(one, argv);
        return rw::qt::PaintAtThisRatio();
    }
    QCoreApplication app(argc, argv);
    rw::qt::g_self = QCoreApplication::applicationFilePath();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
