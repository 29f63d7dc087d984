// Opening a 10,000-entity DXF drawing and drawing it into a 1920x1080 image
// saved as PNG: ours against ezdxf's drawing add-on (matplotlib backend) on
// the same file, three runs. The peer's time is measured inside its
// process, so the interpreter's start and imports are left out; both sides
// include reading the file, drawing and writing the PNG.
#include "framework/storage/cad/VyCadPainter.h"
#include "framework/storage/cad/VyDxfReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    // No display is needed: the drawing goes into an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString script = QStringLiteral(USTRAVI_SOURCE_DIR "/tools/cad/bench_drawing.py");
    QTemporaryDir dir;
    const QString dxf = dir.filePath("bench.dxf");
    if (QProcess::execute("/usr/bin/python3", {script, "write", dxf}) != 0) {
        std::fprintf(stderr, "cannot write the drawing (python3-ezdxf)\n");
        return 1;
    }
    std::vector<double> ratios;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const TVyCadDrawing drawing = ReadDxfFile(dxf);
        QImage image(1920, 1080, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            DrawCadDrawing(painter, drawing, image.rect(), Qt::white);
        }
        image.save(dir.filePath("ours.png"));
        const double ours = t.nsecsElapsed() / 1e9;

        QProcess peer;
        peer.start("/usr/bin/python3", {script, "render", dxf, dir.filePath("ezdxf.png")});
        peer.waitForFinished(-1);
        const double theirs = peer.readAllStandardOutput().trimmed().toDouble();
        if (peer.exitCode() != 0 || theirs <= 0) {
            std::fprintf(stderr, "ezdxf's drawing add-on failed\n");
            return 1;
        }
        std::printf("run %d: ours %.3f s, ezdxf %.3f s\n", run + 1, ours, theirs);
        ratios.push_back(ours / theirs);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("ours/ezdxf min %.4f median %.4f max %.4f\n", ratios[0], ratios[1], ratios[2]);
    return 0;
}
