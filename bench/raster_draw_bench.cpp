// Drawing a 20000 x 20000 TIFF (8-bit grey, striped, uncompressed, about
// 400 MB) fitted into 1920 x 1080: ours (TVyTiffEx band by band into a
// QImage, written as a BMP) against `gdal_translate -outsize 1920 1080` of
// the same file (nearest neighbour, written as a GTiff). Each side runs as
// its own process, three times from a warm page cache; the wall time and
// the peak resident memory (wait4) of each process are compared. Both
// include their process start-up; GDAL's output is a plain GTiff, ours a
// BMP of the same pixels.
#include "framework/model/raster/VyTiffEx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

extern char **environ;

namespace {

int DrawChild(const char *tif, const char *out)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TVyTiffEx reader;
        reader.DrawFileInBands(QString::fromLocal8Bit(tif), nullptr, painter, 0, 0, 1920, 1080,
                               1080, 0, 0, 20000, 20000);
    }
    return image.save(QString::fromLocal8Bit(out), "BMP") ? 0 : 1;
}

struct TRun {
    double Seconds = 0;
    double PeakMiB = 0;
};

TRun RunProcess(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    TRun r;
    r.Seconds = t.nsecsElapsed() / 1e9;
    r.PeakMiB = usage.ru_maxrss / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.Seconds = -1;
    return r;
}

void PrintRatios(const char *what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%s ours/gdal_translate: min %.3f  median %.3f  max %.3f\n", what, v.front(),
                v[v.size() / 2], v.back());
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "draw") return DrawChild(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/rasterXXXXXX" : QString());
    const QString tif = dir.filePath("big.tif");
    // A small gradient enlarged to 20000 x 20000, one row per strip.
    QImage seed(256, 256, QImage::Format_Grayscale8);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) seed.scanLine(y)[x] = uchar((x + y) / 2);
    seed.save(dir.filePath("seed.png"));
    if (QProcess::execute("gdal_translate",
                          {"-q", "-outsize", "20000", "20000", "-r", "nearest", "-co",
                           "BLOCKYSIZE=1", dir.filePath("seed.png"), tif}) != 0) {
        std::fprintf(stderr, "gdal_translate could not write the raster\n");
        return 1;
    }
    // Warm the page cache.
    {
        QFile f(tif);
        f.open(QIODevice::ReadOnly);
        while (!f.read(1 << 24).isEmpty()) {}
    }
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::vector<double> times, memory;
    for (int run = 0; run < 3; ++run) {
        const TRun ours =
            RunProcess({self, "draw", tif.toStdString(), dir.filePath("ours.bmp").toStdString()});
        const TRun gdal =
            RunProcess({"gdal_translate", "-q", "-outsize", "1920", "1080", "-r", "nearest",
                        tif.toStdString(), dir.filePath("gdal.tif").toStdString()});
        if (ours.Seconds <= 0 || gdal.Seconds <= 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        std::printf("run %d: ours %.3f s, %.1f MiB peak; gdal_translate %.3f s, %.1f MiB peak\n",
                    run + 1, ours.Seconds, ours.PeakMiB, gdal.Seconds, gdal.PeakMiB);
        times.push_back(ours.Seconds / gdal.Seconds);
        memory.push_back(ours.PeakMiB / gdal.PeakMiB);
    }
    PrintRatios("time", times);
    PrintRatios("peak memory", memory);
    return 0;
}
