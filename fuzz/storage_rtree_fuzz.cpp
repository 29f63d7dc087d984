// Opens an ".RX2" index file made of arbitrary bytes and works on it:
// searches in every mode, the extent, insertions, deletions and the
// integrity check. Every failure must be one of the model's errors (a
// damaged file raises "Index file ... is corrupted"); nothing may read
// outside a page or loop.
#include "framework/model/core/VyErrors.h"
#include "framework/storage/VyRTree.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// One scratch file per fuzzing process.
const QString &ScratchPath()
{
    static const QString path = [] {
        char name[] = "/tmp/rtree_fuzz_XXXXXX.RX2";
        const int fd = ::mkstemps(name, 4);
        if (fd < 0) std::abort();
        ::close(fd);
        return QString::fromLocal8Bit(name);
    }();
    return path;
}

double Coord(const uint8_t *data, size_t size, size_t i)
{
    return size ? double(int8_t(data[i % size])) * 37.5 : 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const QByteArray native = ScratchPath().toLocal8Bit();
    const int fd = ::open(native.constData(), O_WRONLY | O_TRUNC);
    if (fd < 0) std::abort();
    if (size && ::write(fd, data, size) != ssize_t(size)) std::abort();
    ::close(fd);

    TVyRTree tree;
    try {
        tree.OpenIndex(ScratchPath(), rtOpenReadWrite);
    } catch (const EVyError &) {
        return 0;
    }
    std::vector<int32_t> hits;
    auto probe = [&](auto f) {
        try {
            f();
        } catch (const EVyError &) {}
    };
    for (uint8_t mode = 0; mode < 9; ++mode) {
        const double x = Coord(data, size, mode), y = Coord(data, size, mode + 7);
        probe([&] { tree.Search(mode, {x, y, x + 500, y + 300}, true, 100, hits); });
    }
    probe([&] {
        TVyRect ext;
        tree.Extension(ext);
        (void)tree.IsEmpty();
    });
    for (int i = 0; i < 64; ++i) {
        const double x = Coord(data, size, size_t(i) * 3), y = Coord(data, size, size_t(i) * 5 + 1);
        probe([&] { tree.Insert({x, y, x + 10, y + 10}, 1000 + i); });
    }
    for (int i = 0; i < 64; i += 2) {
        const double x = Coord(data, size, size_t(i) * 3), y = Coord(data, size, size_t(i) * 5 + 1);
        probe([&] { tree.Delete({x, y, x + 10, y + 10}, 1000 + i); });
    }
    probe([&] { tree.Search(1, {0, 0, 1, 1}, true, 100, hits); });
    // The whole-tree check must answer or raise a model error on any file.
    probe([&] { (void)tree.CheckIntegrity(); });
    return 0;
}
