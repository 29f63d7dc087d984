// Converting 1,000,000 points from the Korean central belt (EPSG:5186) to
// WGS84: our conversion against PROJ's cs2cs on the same points, three
// runs. Ours is timed twice: from memory to memory, and with the same text
// work cs2cs does (read the point file, convert, write the result file).
// cs2cs's time includes starting its process. The largest difference
// between the two results is reported in metres.
#include "framework/storage/projection/VyCoordTransform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Both the points file and the final comparison loop use this count, so cs2cs's output is expected
// to hold exactly Count lines.
constexpr size_t Count = 1000000;

// Converts nanoseconds to fractional milliseconds; for example 1,500,000 ns gives 1.5 ms.
double Millis(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Takes the ratios by value, so sorting leaves the caller's order alone. After the sort, indices
// 0, 1 and 2 are the min, median and max, which needs exactly three runs.
void Report(const char *what, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-34s ours/cs2cs min %.3f median %.3f max %.3f\n", what, ratios[0], ratios[1],
                ratios[2]);
}

}  // namespace

int main()
{
    // The point file and both result files live here and are removed when main returns.
    QTemporaryDir dir;
    const QString input = dir.filePath("points.txt");
    const QString output = dir.filePath("cs2cs.txt");
    // Keeps the exact values written to the file, so the in-memory conversion starts from the same
    // input cs2cs reads.
    std::vector<double> east(Count), north(Count);
    {
        // A fixed seed gives the same point set on every run of the bench.
        std::mt19937_64 random(5186);
        std::uniform_real_distribution<double> e(100000, 300000), n(400000, 700000);
        QFile f(input);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        out.setRealNumberNotation(QTextStream::FixedNotation);
        out.setRealNumberPrecision(3);
        for (size_t i = 0; i < Count; ++i) {
            // Rounding to millimetres matches the three fixed decimals written below, so memory
            // and file hold equal values. For example 123456.78949 becomes 123456789.49, rounds to
            // 123456789, and gives 123456.789.
            east[i] = std::round(e(random) * 1000) / 1000;
            north[i] = std::round(n(random) * 1000) / 1000;
            out << north[i] << ' ' << east[i] << '\n';  // the system's axis order
        }
    }

    // One ratio is kept per run, and each ratio divides our time by cs2cs's time.
    std::vector<double> memoryRatios, textRatios;
    // These hold the last run's converted points, which are compared with cs2cs's output after the
    // loop.
    std::vector<double> lon, lat;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        // The timer starts before the process is launched, so cs2cs's time includes its start-up.
        t.start();
        QProcess cs2cs;
        cs2cs.setStandardInputFile(input);
        cs2cs.setStandardOutputFile(output);
        cs2cs.start("cs2cs", {"-f", "%.9f", "EPSG:5186", "EPSG:4326"});
        // Waits up to 600000 ms. A timeout or a nonzero exit code ends the bench with status 1.
        if (!cs2cs.waitForFinished(600000) || cs2cs.exitCode() != 0) {
            std::fprintf(stderr, "cs2cs failed (is proj-bin installed?)\n");
            return 1;
        }
        const double peer = Millis(t);

        t.restart();
        // The transform is built inside the timed section, so its setup counts toward ours.
        TVyCoordTransform transform("EPSG:5186", "EPSG:4326");
        // Forward converts the arrays in place, so each run copies the original metres back in
        // before converting.
        lon = east;
        lat = north;
        transform.Forward(lon.data(), lat.data(), Count);
        const double memory = Millis(t);

        t.restart();
        {
            // The text path reads the whole file into memory at once and then parses it.
            QFile in(input);
            in.open(QIODevice::ReadOnly);
            const QByteArray bytes = in.readAll();
            std::vector<double> x, y;
            x.reserve(Count);
            y.reserve(Count);
            const char *p = bytes.constData();
            const char *end = p + bytes.size();
            while (p < end) {
                char *next = nullptr;
                // Each line holds north, then east. Each strtod moves next past the number it read
                // and skips the whitespace before it.
                const double n = std::strtod(p, &next);
                const double e = std::strtod(next, &next);
                y.push_back(n);
                x.push_back(e);
                p = next;
                while (p < end && (*p == '\n' || *p == ' ')) ++p;
            }
            TVyCoordTransform textTransform("EPSG:5186", "EPSG:4326");
            // Eastings go first and northings second, in the same order as the memory path.
            textTransform.Forward(x.data(), y.data(), x.size());
            QFile out(dir.filePath("ours.txt"));
            out.open(QIODevice::WriteOnly);
            QByteArray text;
            // About 40 bytes are reserved per line. A line such as "37.123456789\t127.123456789\n"
            // takes 26 bytes.
            text.reserve(int(x.size() * 40));
            char line[64];
            for (size_t i = 0; i < x.size(); ++i) {
                // Writes latitude, then longitude, to nine decimals, the same order read back from
                // cs2cs below.
                const int len = std::snprintf(line, sizeof line, "%.9f\t%.9f\n", y[i], x[i]);
                text.append(line, len);
            }
            out.write(text);
        }
        const double text = Millis(t);
        std::printf("run %d: cs2cs %.0f ms, ours memory %.0f ms, ours text %.0f ms\n", run + 1,
                    peer, memory, text);
        // A ratio below 1 means ours took less time than cs2cs.
        memoryRatios.push_back(memory / peer);
        textRatios.push_back(text / peer);
    }
    Report("memory to memory", memoryRatios);
    Report("text file to text file", textRatios);

    // This is the output of cs2cs's last run, matched line by line with the last run's lat and
    // lon.
    QFile peerFile(output);
    peerFile.open(QIODevice::ReadOnly);
    const QByteArray bytes = peerFile.readAll();
    const char *p = bytes.constData();
    double worst = 0;
    for (size_t i = 0; i < Count; ++i) {
        char *next = nullptr;
        // Each cs2cs line holds latitude, longitude and height. strtod skips the tabs and newlines
        // between them.
        const double la = std::strtod(p, &next);
        const double lo = std::strtod(next, &next);
        std::strtod(next, &next);  // height
        p = next;
        // About 111320 m per degree turns degrees into metres. Longitude is also scaled by
        // cos(latitude): at 37° a 1e-9° step is about 0.111 mm north and 0.089 mm east.
        const double dy = (la - lat[i]) * 111320.0;
        const double dx = (lo - lon[i]) * 111320.0 * std::cos(la * M_PI / 180);
        worst = std::max(worst, std::hypot(dx, dy));
    }
    // Nine decimals of a degree resolve about 0.1 mm, so differences near that size come from
    // rounding in the printout.
    std::printf("largest difference from cs2cs: %.3g m (cs2cs prints 9 decimals of a degree)\n",
                worst);
    return 0;
}
