// Index builds and seeks: 1,000,000 ten-character keys indexed in each of
// the engine's formats (NDX, NTX, CDX, MDX), then 100,000 random exact
// finds, side by side with SQLite building a B-tree index on the same keys
// in one table (CREATE INDEX) and probing it with a prepared lookup.
// Prints min/median/max of three runs and the ratio ours/SQLite (medians),
// for the elapsed time and for the process's CPU time (the machine may be
// shared with other work). Durability is the same on both sides: SQLite
// runs with journal_mode=OFF and synchronous=OFF, our index files are
// written without fsync; both builds end with their file written to the
// system's page cache. Our finds go through the engine's own API
// (QDO_dBHandler::Find, which also reads the record found), SQLite's through
// one prepared SELECT of the rowid, reused for every lookup, all lookups in
// one read transaction with a 64 MB page cache. Finds run on the table
// opened exclusively for writing (index pages then stay in memory, as
// SQLite keeps its page cache), and again opened shared (every page read
// from the file); both are compared with that one SQLite figure.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int KeyCount = 1000000;
constexpr int SeekCount = 100000;

struct Figures {
    double min, median, max;
};

struct Timing {
    Figures wall, cpu;
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Figures figures(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return {seconds[0], seconds[1], seconds[2]};
}

Timing threeRuns(const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> wall, cpu;
    for (int run = 0; run < 3; ++run) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        work();
        cpu.push_back(cpuSeconds() - cpuStart);
        wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return {figures(wall), figures(cpu)};
}

void print(const char *what, const Timing &ours, const Timing &peer)
{
    std::printf("%-24s wall: ours %.3f/%.3f/%.3f s  sqlite %.3f/%.3f/%.3f s  ours/sqlite %.2f\n",
                what, ours.wall.min, ours.wall.median, ours.wall.max, peer.wall.min,
                peer.wall.median, peer.wall.max, ours.wall.median / peer.wall.median);
    std::printf("%-24s cpu:  ours %.3f/%.3f/%.3f s  sqlite %.3f/%.3f/%.3f s  ours/sqlite %.2f\n",
                "", ours.cpu.min, ours.cpu.median, ours.cpu.max, peer.cpu.min, peer.cpu.median,
                peer.cpu.max, ours.cpu.median / peer.cpu.median);
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

}  // namespace

int main()
{
    char folderName[] = "/tmp/indexbench-XXXXXX";
    if (!mkdtemp(folderName)) return 1;
    const std::string folder(folderName);
    QdUseEngineIndexFormats();

    std::mt19937 rng(42);
    std::vector<std::string> keys(KeyCount);
    for (std::string &k : keys) {
        k.resize(10);
        for (char &c : k) c = static_cast<char>('A' + rng() % 26);
    }
    std::vector<int> probes(SeekCount);
    for (int &p : probes) p = static_cast<int>(rng() % KeyCount);

    const std::string table = folder + "/keys.dbf";
    if (!TqdDBFTable::CreateDBF(table, "", 3, {"K;C;10;0"})) return 1;
    {
        QDO_dBHandler t(table, false, true);
        for (const std::string &k : keys) {
            t.BlankRecord();
            t.FieldPut("K", k);
            t.AppendRecord();
        }
    }

    // SQLite: the same keys in one table, on disk beside ours.
    sqlite3 *db = nullptr;
    const std::string dbName = folder + "/keys.sqlite";
    check(sqlite3_open(dbName.c_str(), &db), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr,
                       nullptr),
          db);
    check(sqlite3_exec(db, "CREATE TABLE t(k TEXT)", nullptr, nullptr, nullptr), db);
    {
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO t(k) VALUES(?)", -1, &insert, nullptr), db);
        for (const std::string &k : keys) {
            sqlite3_bind_text(insert, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    const Timing peerBuild = threeRuns(
        [&] { sqlite3_exec(db, "DROP INDEX IF EXISTS ik", nullptr, nullptr, nullptr); },
        [&] { check(sqlite3_exec(db, "CREATE INDEX ik ON t(k)", nullptr, nullptr, nullptr), db); });
    // The lookups all in one read transaction with a 64 MB page cache (our
    // exclusive open keeps up to 64 MB of pages): SQLite then neither
    // re-locks the file nor re-checks its cache per statement.
    sqlite3_stmt *lookup = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE k = ?", -1, &lookup, nullptr), db);
    long peerFound = 0;
    const auto lookups = [&] {
        for (int p : probes) {
            const std::string &k = keys[static_cast<size_t>(p)];
            sqlite3_bind_text(lookup, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            if (sqlite3_step(lookup) == SQLITE_ROW) ++peerFound;
            sqlite3_reset(lookup);
        }
    };
    check(sqlite3_exec(db, "PRAGMA cache_size=-65536; BEGIN", nullptr, nullptr, nullptr), db);
    const Timing peerSeek = threeRuns([] {}, lookups);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(lookup);
    sqlite3_close(db);

    std::printf("%d keys of 10 characters, %d random exact finds\n", KeyCount, SeekCount);
    for (const char *format : {"ndx", "ntx", "cdx", "mdx"}) {
        const std::string file = folder + "/keys." + format;
        const bool compound = std::string(format) == "cdx" || std::string(format) == "mdx";
        const std::string tag = compound ? "K" : "keys";
        const Timing build = threeRuns([&] { unlink(file.c_str()); },
                                       [&] {
                                           QDO_dBHandler t(table, false, true);
                                           t.IndexOn(file, "K", "K", "", 1, 0);
                                       });
        print((std::string(format) + " build").c_str(), build, peerBuild);
        for (const bool shared : {false, true}) {
            QDO_dBHandler t(table, shared, !shared);
            t.OpenIndexes(file, tag);
            t.SetExact(true);
            long found = 0;
            const Timing seek = threeRuns([&] { found = 0; },
                                          [&] {
                                              for (int p : probes)
                                                  if (t.Find(keys[static_cast<size_t>(p)])) ++found;
                                          });
            if (found * 3 != peerFound)
                std::printf("  %s found %ld keys, sqlite %ld\n", format, found, peerFound / 3);
            print((std::string(format) + (shared ? " seeks (shared)" : " seeks")).c_str(), seek,
                  peerSeek);
        }
    }
    std::system(("rm -rf " + folder).c_str());
    return 0;
}
