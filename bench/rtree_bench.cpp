// Builds an R-tree of 1,000,000 random boxes and runs 10,000 window queries
// with our memory and disk page stores, Boost.Geometry's rtree (quadratic
// split, 56/20) and libspatialindex's R-tree (quadratic, 56, fill 20/56),
// then prints the times and our ratios to the peers. Disk stores on both
// sides cache every page in memory and write through to the file; each
// disk store is then also opened anew from its file and queried once, so
// that every page the queries need is read from the file (the file itself
// stays in the system's page cache on both sides).
//
//   rtree_bench [boxes] [queries] [memory|ours|boost]
// ("memory" runs our memory store only, "ours" skips the peers, "boost"
// skips libspatialindex)
#include <QTemporaryDir>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <spatialindex/SpatialIndex.h>
#include <vector>

#include "framework/storage/MemRTree.h"
#include "framework/storage/VyRTree.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// Process CPU time (user and system, all threads). Each side of a
// comparison runs alone in this process, and CPU time is steadier than
// wall time on a shared machine; waiting for the disk is left out on both
// sides (every file here stays in the page cache).
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CpuClock>;
    static constexpr bool is_steady = true;
    static time_point now()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return time_point(duration(rep(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};
using Clock = CpuClock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Query phases are run this many times (environment USTRAVI_BENCH_RUNS,
// default 5) and the fastest run counts, so that other load on the machine
// disturbs the comparison less.
const int QueryRuns = [] {
    const char *v = std::getenv("USTRAVI_BENCH_RUNS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 5;
}();

struct Result {
    double build = 0, query = 0;
    long long hits = 0;
};

Result RunOurs(TRTree &tree, const std::vector<TVyRect> &boxes, const std::vector<TVyRect> &qs)
{
    Result r;
    auto t = Clock::now();
    for (size_t i = 0; i < boxes.size(); ++i) tree.Insert(boxes[i], int32_t(i + 1));
    r.build = Seconds(t);
    std::vector<int32_t> out;
    for (int run = 0; run < QueryRuns; ++run) {
        r.hits = 0;
        t = Clock::now();
        for (const TVyRect &q : qs) {
            tree.Search(rsOverlap, q, true, int32_t(boxes.size()), out);
            r.hits += static_cast<long long>(out.size());
        }
        const double s = Seconds(t);
        if (run == 0 || s < r.query) r.query = s;
    }
    return r;
}

// One pass of the queries over a tree opened from its file.
double QueryOnce(TRTree &tree, const std::vector<TVyRect> &qs, int32_t limit, long long &hits)
{
    std::vector<int32_t> out;
    hits = 0;
    const auto t = Clock::now();
    for (const TVyRect &q : qs) {
        tree.Search(rsOverlap, q, true, limit, out);
        hits += static_cast<long long>(out.size());
    }
    return Seconds(t);
}

Result RunBoost(const std::vector<TVyRect> &boxes, const std::vector<TVyRect> &qs)
{
    using Point = bg::model::point<double, 2, bg::cs::cartesian>;
    using Box = bg::model::box<Point>;
    using Value = std::pair<Box, int32_t>;
    Result r;
    bgi::rtree<Value, bgi::quadratic<56, 20>> tree;
    auto t = Clock::now();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TVyRect &b = boxes[i];
        tree.insert({Box(Point(b.X1, b.Y1), Point(b.X2, b.Y2)), int32_t(i + 1)});
    }
    r.build = Seconds(t);
    std::vector<Value> out;
    for (int run = 0; run < QueryRuns; ++run) {
        r.hits = 0;
        t = Clock::now();
        for (const TVyRect &q : qs) {
            out.clear();
            tree.query(bgi::intersects(Box(Point(q.X1, q.Y1), Point(q.X2, q.Y2))),
                       std::back_inserter(out));
            r.hits += static_cast<long long>(out.size());
        }
        const double s = Seconds(t);
        if (run == 0 || s < r.query) r.query = s;
    }
    return r;
}

class Collector : public SpatialIndex::IVisitor {
public:
    std::vector<SpatialIndex::id_type> ids;
    void visitNode(const SpatialIndex::INode &) override {}
    void visitData(const SpatialIndex::IData &d) override { ids.push_back(d.getIdentifier()); }
    void visitData(std::vector<const SpatialIndex::IData *> &) override {}
};

Result RunLibSpatialIndex(SpatialIndex::IStorageManager &storage, const std::vector<TVyRect> &boxes,
                          const std::vector<TVyRect> &qs, SpatialIndex::id_type *id = nullptr)
{
    Result r;
    SpatialIndex::id_type indexId;
    std::unique_ptr<SpatialIndex::ISpatialIndex> tree(SpatialIndex::RTree::createNewRTree(
        storage, 20.0 / 56.0, 56, 56, 2, SpatialIndex::RTree::RV_QUADRATIC, indexId));
    auto t = Clock::now();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TVyRect &b = boxes[i];
        const double lo[2] = {b.X1, b.Y1}, hi[2] = {b.X2, b.Y2};
        tree->insertData(0, nullptr, SpatialIndex::Region(lo, hi, 2), SpatialIndex::id_type(i + 1));
    }
    r.build = Seconds(t);
    if (id) *id = indexId;
    Collector c;
    for (int run = 0; run < QueryRuns; ++run) {
        r.hits = 0;
        t = Clock::now();
        for (const TVyRect &q : qs) {
            c.ids.clear();
            const double lo[2] = {q.X1, q.Y1}, hi[2] = {q.X2, q.Y2};
            tree->intersectsWithQuery(SpatialIndex::Region(lo, hi, 2), c);
            r.hits += static_cast<long long>(c.ids.size());
        }
        const double s = Seconds(t);
        if (run == 0 || s < r.query) r.query = s;
    }
    return r;
}

void Print(const char *name, const Result &r)
{
    std::printf("%-28s build %8.3f s   queries (best of %d) %8.3f s   hits %lld\n", name, r.build,
                QueryRuns, r.query, r.hits);
}

}  // namespace

int main(int argc, char **argv)
{
    const size_t n = argc > 1 ? size_t(std::atol(argv[1])) : 1000000;
    const size_t nq = argc > 2 ? size_t(std::atol(argv[2])) : 10000;
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> pos(0, 100000), size(0, 100), qsize(200, 2000);
    std::vector<TVyRect> boxes(n), qs(nq);
    for (TVyRect &b : boxes) {
        const double x = pos(rng), y = pos(rng);
        b = {x, y, x + size(rng), y + size(rng)};
    }
    for (TVyRect &q : qs) {
        const double x = pos(rng), y = pos(rng);
        q = {x, y, x + qsize(rng), y + qsize(rng)};
    }
    std::printf("%zu boxes, %zu window queries\n", n, nq);

    TMemRTree mem;
    mem.CreateIndex(QString());
    const Result ours = RunOurs(mem, boxes, qs);
    Print("ours, memory store", ours);
    if (argc > 3 && std::string(argv[3]) == "memory") return 0;

    QTemporaryDir dir;
    TVyRTree disk;
    disk.CreateIndex(dir.filePath("bench"));
    const Result oursDisk = RunOurs(disk, boxes, qs);
    Print("ours, disk store (.RX2)", oursDisk);
    disk.FlushIndex();
    disk.CloseIndex();
    long long reopenedHits = 0;
    double oursFromFile = 0;
    {
        TVyRTree reopened(nullptr, 0, rtOpenRead);
        reopened.OpenIndex(dir.filePath("bench"), rtOpenRead);
        oursFromFile = QueryOnce(reopened, qs, int32_t(boxes.size()), reopenedHits);
    }
    std::printf("%-28s queries (one pass from the file) %8.3f s   hits %lld\n",
                "ours, disk store reopened", oursFromFile, reopenedHits);

    if (argc > 3 && std::string(argv[3]) == "ours") return 0;

    const Result boost = RunBoost(boxes, qs);
    Print("Boost.Geometry quadratic", boost);
    if (argc > 3 && std::string(argv[3]) == "boost") {
        std::printf("\nqueries, memory store / Boost quadratic: %6.2f\n", ours.query / boost.query);
        std::printf("queries, disk store / Boost quadratic:   %6.2f\n",
                    oursDisk.query / boost.query);
        return 0;
    }

    std::unique_ptr<SpatialIndex::IStorageManager> memStorage(
        SpatialIndex::StorageManager::createNewMemoryStorageManager());
    const Result lsi = RunLibSpatialIndex(*memStorage, boxes, qs);
    Print("libspatialindex, memory", lsi);

    // Our disk store keeps every page it reads or writes in memory and
    // writes through to the file; libspatialindex's disk store gets the same,
    // a write-through buffer with room for every node.
    std::string lsiFile = dir.filePath("lsi").toStdString();
    std::unique_ptr<SpatialIndex::IStorageManager> diskFile(
        SpatialIndex::StorageManager::createNewDiskStorageManager(lsiFile, 4096));
    std::unique_ptr<SpatialIndex::IStorageManager> diskStorage(
        SpatialIndex::StorageManager::createNewRandomEvictionsBuffer(*diskFile,
                                                                     uint32_t(n / 8 + 1024), true));
    SpatialIndex::id_type lsiIndex = 0;
    const Result lsiDisk = RunLibSpatialIndex(*diskStorage, boxes, qs, &lsiIndex);
    Print("libspatialindex, disk", lsiDisk);
    diskStorage.reset();
    diskFile.reset();
    double lsiFromFile = 0;
    {
        std::unique_ptr<SpatialIndex::IStorageManager> file(
            SpatialIndex::StorageManager::loadDiskStorageManager(lsiFile));
        std::unique_ptr<SpatialIndex::IStorageManager> buffer(
            SpatialIndex::StorageManager::createNewRandomEvictionsBuffer(
                *file, uint32_t(n / 8 + 1024), false));
        std::unique_ptr<SpatialIndex::ISpatialIndex> tree(
            SpatialIndex::RTree::loadRTree(*buffer, lsiIndex));
        Collector c;
        long long hits = 0;
        const auto t = Clock::now();
        for (const TVyRect &q : qs) {
            c.ids.clear();
            const double lo[2] = {q.X1, q.Y1}, hi[2] = {q.X2, q.Y2};
            tree->intersectsWithQuery(SpatialIndex::Region(lo, hi, 2), c);
            hits += static_cast<long long>(c.ids.size());
        }
        lsiFromFile = Seconds(t);
        std::printf("%-28s queries (one pass from the file) %8.3f s   hits %lld\n",
                    "libspatialindex, reopened", lsiFromFile, hits);
    }

    std::printf("\nratios (ours / peer, CPU time; below 1 means ours is faster)\n");
    std::printf("queries, memory store / Boost quadratic:        %6.2f\n",
                ours.query / boost.query);
    std::printf("queries, disk store / Boost quadratic:          %6.2f\n",
                oursDisk.query / boost.query);
    std::printf("build, memory store / libspatialindex memory:   %6.2f\n", ours.build / lsi.build);
    std::printf("build, disk store / libspatialindex disk:       %6.2f\n",
                oursDisk.build / lsiDisk.build);
    std::printf("build, memory store / Boost quadratic:          %6.2f\n",
                ours.build / boost.build);
    std::printf("queries, memory store / libspatialindex memory: %6.2f\n", ours.query / lsi.query);
    std::printf("queries from the file, ours / libspatialindex:  %6.2f\n",
                oursFromFile / lsiFromFile);
    std::printf("queries, disk store / libspatialindex disk:     %6.2f\n",
                oursDisk.query / lsiDisk.query);
    return 0;
}
