// Opening a drawing as the drawing viewers do (the plain open of the CAD
// drawing object) and drawing it into an image saved as PNG, for timing the
// whole process against ezdxf's drawing add-on on the same file
// (tools/cad/bench_drawing.py render FILE PNG):
//
//     drawing_viewer_bench FILE PNG [WIDTH HEIGHT]     (default 1920 1080)
//
// The drawing is fitted to the image's width as the viewer's area fits it.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/storage/cad/VyDxfObject.h"

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: drawing_viewer_bench FILE PNG [WIDTH HEIGHT]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int width = argc == 5 ? std::atoi(argv[3]) : 1920;
    const int height = argc == 5 ? std::atoi(argv[4]) : 1080;
    TIDXFObject drawing(0, false, QString::fromLocal8Bit(argv[1]));
    if (!drawing.Handle()) {
        std::fprintf(stderr, "%s\n", drawing.LastError().toLocal8Bit().constData());
        return 1;
    }
    const double *e = drawing.Extents();
    const double w = e[3] - e[0], h = e[1] - e[4];
    const double k = w > 0 && h > 0 ? h / w : 1.0;
    const int shownHeight = int(std::nearbyint(k * width));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        const int top = (height - shownHeight) / 2;
        drawing.Draw(painter, {0, top, width, top + shownHeight});
    }
    return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
