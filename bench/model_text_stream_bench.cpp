// Side by side with Qt: CP949 decoding and encoding by the model's codec
// (glibc iconv) against QStringDecoder/QStringEncoder over ICU's
// windows-949, and little-endian field reading by TVyMemoryStream against
// QDataStream. Both sides work from memory; Qt's converters are made once,
// outside the timed loops, as our codec's tables and handles are. Prints the
// times and the ratios ours / Qt.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <map>
#include <string>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"

namespace {

constexpr int kFields = 1000000;

const QString &Text()
{
    static const QString text = QStringLiteral("하천관리시스템 제방 STV012 서귀포시 ").repeated(32);
    return text;
}

const QByteArray &Cp949()
{
    static const QByteArray bytes = StringToCp949(Text());
    return bytes;
}

const QByteArray &Fields()
{
    static const QByteArray bytes = [] {
        TVyMemoryStream s;
        for (int i = 0; i < kFields; ++i) {
            s.WriteInt32(i);
            s.WriteDouble(i * 0.5);
        }
        return s.ToByteArray();
    }();
    return bytes;
}

void BM_VyDecode(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Cp949ToString(Cp949()));
    state.SetBytesProcessed(state.iterations() * Cp949().size());
}

void BM_QtDecode(benchmark::State &state)
{
    QStringDecoder d("windows-949", QStringConverter::Flag::Stateless);
    if (!d.isValid()) state.SkipWithError("Qt without ICU");
    for (auto _ : state) benchmark::DoNotOptimize(QString(d.decode(Cp949())));
    state.SetBytesProcessed(state.iterations() * Cp949().size());
}

void BM_VyEncode(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(StringToCp949(Text()));
    state.SetBytesProcessed(state.iterations() * Cp949().size());
}

void BM_QtEncode(benchmark::State &state)
{
    QStringEncoder e("windows-949", QStringConverter::Flag::Stateless);
    if (!e.isValid()) state.SkipWithError("Qt without ICU");
    for (auto _ : state) benchmark::DoNotOptimize(QByteArray(e.encode(Text())));
    state.SetBytesProcessed(state.iterations() * Cp949().size());
}

void BM_VyFields(benchmark::State &state)
{
    for (auto _ : state) {
        TVyMemoryStream s(Fields().constData(), Fields().size());
        double sum = 0;
        for (int i = 0; i < kFields; ++i) {
            sum += s.ReadInt32();
            sum += s.ReadDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_QtFields(benchmark::State &state)
{
    for (auto _ : state) {
        QDataStream s(Fields());
        s.setByteOrder(QDataStream::LittleEndian);
        s.setFloatingPointPrecision(QDataStream::DoublePrecision);
        double sum = 0;
        for (int i = 0; i < kFields; ++i) {
            qint32 n;
            double d;
            s >> n >> d;
            sum += n + d;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_VyDecode);
BENCHMARK(BM_QtDecode);
BENCHMARK(BM_VyEncode);
BENCHMARK(BM_QtEncode);
BENCHMARK(BM_VyFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtFields)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time per iteration for the ratios (both sides
// run on one thread; CPU time is steadier than wall time on a shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Cp949();
    Fields();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *label, const char *ours, const char *peer) {
        const double a = reporter.seconds[ours], b = reporter.seconds[peer];
        if (a > 0 && b > 0) std::printf("%s: ratio %.2f (ours / Qt, CPU time)\n", label, a / b);
    };
    std::printf("\n");
    ratio("CP949 decode", "BM_VyDecode", "BM_QtDecode");
    ratio("CP949 encode", "BM_VyEncode", "BM_QtEncode");
    ratio("int32 + double fields", "BM_VyFields", "BM_QtFields");
    benchmark::Shutdown();
    return 0;
}
