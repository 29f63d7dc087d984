/*
 * Handles the single-key NDX index: one tag per file, made of 512-byte pages, where page 0 is the
 * header and pages are handed out one at a time from a next-free counter. QDobjNDXFile owns the
 * one QDobjNDXTag and the page counter, and the tag reads, writes and builds the B-tree through
 * it. Building feeds every record's key through TqdSort and then writes the tree bottom-up,
 * keeping one open page per level.
 */
#include "tablelib/index/QDobjNDX.h"
#include "tablelib/core/QdBytes.h"

#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/index/TqdSort.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t PageSize = QDobjNDXTag::PageSize;
// The most levels a build may grow to. Going past it is treated as corruption.
constexpr size_t MaxBuildLevels = 31;

}  // namespace

// ---- tag

QDobjNDXTag::QDobjNDXTag(QDobjNDXFile &file) : QDobjIndexTag(file), m_ndx(file)
{
    // The tag takes its name from the file's base name.
    m_name = QdBaseName(file.FileName());
}

void QDobjNDXTag::KeyAdjust(TqdVariant &key, bool trim) const
{
    switch (m_keyType) {
    case 'C':
        if (key.Type() != TqdVarType::Text) key.SetText(key.AsText());
        if (trim) key.CutBlanks();
        break;
    case 'D': {
        double day = 0;
        if (key.Type() == TqdVarType::Float)
            day = key.AsFloat();
        else
            day = key.AsJulian();
        key.SetFloat(day < 0.1 ? 1e100 : day);
        break;
    }
    // Numbers are stored as plain doubles here, so they are only converted, with no rounding to
    // stored precision.
    default: key.SetFloat(key.AsFloat()); break;
    }
}

// Unlike MDX, no case is made for descending order here.
TqdVariant QDobjNDXTag::HighKey() const
{
    TqdVariant high;
    if (m_keyType == 'C')
        high.SetText("\xFF");
    else
        high.SetFloat(1.7e308);
    return high;
}

void QDobjNDXTag::computeLayout(int keyLength)
{
    const int stored = m_keyType == 'N' ? 12 : keyLength;
    m_keyLength = static_cast<uint16_t>(m_keyType == 'C' ? keyLength : 8);
    // An entry holds a 4-byte child pointer, a 4-byte record number and the key, rounded up to a
    // multiple of 4. A 10-byte character key gives 20 bytes and 504 / 20 = 25 entries. Dates give
    // 16 bytes and 31 entries. Numbers are sized as 12-byte keys, although only 8 bytes are
    // written.
    m_entrySize = static_cast<uint16_t>((stored + 8 + 3) / 4 * 4);
    m_maxKeys = static_cast<uint16_t>(504 / m_entrySize);
}

void QDobjNDXTag::HeaderRead()
{
    std::array<uint8_t, PageSize> h{};
    m_file.ReadBytes(0, h.data(), PageSize);
    m_root = QdGetU32LE(h.data());
    m_keyLength = QdGetU16LE(h.data() + 12);
    m_maxKeys = QdGetU16LE(h.data() + 14);
    const uint16_t keyKind = QdGetU16LE(h.data() + 16);
    m_entrySize = QdGetU16LE(h.data() + 18);
    m_unique = h[23] != 0;
    const char *expr = reinterpret_cast<const char *>(h.data() + 24);
    m_keyExpr.assign(expr, strnlen(expr, PageSize - 24));
    // The root must be a whole page inside the file, and never page 0, which is the header.
    const uint64_t pages = m_file.FileSize() / PageSize;
    if (m_keyLength == 0 || m_entrySize < m_keyLength + 8u || m_maxKeys < 2 ||
        4u + uint32_t(m_maxKeys) * m_entrySize > PageSize || m_root == 0 || m_root >= pages ||
        keyKind > 1)
        m_file.Corrupted();
    KeyExprCompile();
    // The header stores only a character or non-character flag, so the key type comes from
    // evaluating the expression on the current record. It is then checked against that flag, and
    // non-character keys must be 8 bytes long.
    TqdVariant probe;
    KeyEvaluate(probe);
    switch (probe.Type()) {
    case TqdVarType::Float: m_keyType = 'N'; break;
    case TqdVarType::Date: m_keyType = 'D'; break;
    default: m_keyType = 'C'; break;
    }
    if ((m_keyType == 'C') != (keyKind == 0) || (m_keyType != 'C' && m_keyLength != 8))
        m_file.Corrupted();
}

void QDobjNDXTag::HeaderWrite()
{
    std::array<uint8_t, PageSize> h{};
    QdPutU32LE(h.data(), m_root);
    // Byte 4 holds the next free page, which UpdateKeys also keeps current.
    QdPutU32LE(h.data() + 4, static_cast<uint32_t>(m_ndx.NextFree()));
    QdPutU16LE(h.data() + 12, m_keyLength);
    QdPutU16LE(h.data() + 14, m_maxKeys);
    QdPutU16LE(h.data() + 16, m_keyType == 'C' ? 0 : 1);
    QdPutU16LE(h.data() + 18, m_entrySize);
    h[23] = m_unique ? 1 : 0;
    // The last header byte is never copied over, so the expression stays zero-terminated for
    // HeaderRead.
    std::memcpy(h.data() + 24, m_keyExpr.data(), std::min<size_t>(m_keyExpr.size(), PageSize - 25));
    m_file.WriteBytes(0, h.data(), PageSize);
}

void QDobjNDXTag::PageRead(uint32_t page, QDobjIndexKey &list)
{
    // Pages allocated but not yet written count as inside the file.
    const uint64_t pages =
        std::max<int64_t>(static_cast<int64_t>(m_file.FileSize() / PageSize), m_ndx.NextFree());
    if (page == 0 || page >= pages) m_file.Corrupted();
    std::array<uint8_t, PageSize> buf{};
    m_file.ReadBytes(uint64_t(page) * PageSize, buf.data(), PageSize);
    const uint32_t count = QdGetU32LE(buf.data());
    list.page = page;
    list.current = -1;
    // Byte 4 is the first entry's child pointer. A zero there marks a leaf.
    list.leaf = QdGetU32LE(buf.data() + 4) == 0;
    const uint64_t entries = list.leaf ? uint64_t(count) : uint64_t(count) + 1;
    // An interior node's entries include its rightmost child, so such a node holds at most maxKeys
    // − 1 keys.
    if (entries > m_maxKeys) m_file.Corrupted();
    list.keys.clear();
    list.keys.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t *e = buf.data() + 4 + size_t(i) * m_entrySize;
        const uint32_t child = QdGetU32LE(e);
        const uint32_t record = QdGetU32LE(e + 4);
        QDobjIndexKeyData key;
        if (list.leaf) {
            // Leaves keep the child pointer at zero and a record number from 1 to 0x7FFFFFFF.
            if (child != 0 || record == 0 || record > 0x7FFFFFFFu) m_file.Corrupted();
            key.link = record;
            key.record = static_cast<int32_t>(record);
        } else {
            if (child == 0 || child >= pages) m_file.Corrupted();
            key.link = child;
        }
        // The rightmost child has no stored key, and HighKey stands in for it.
        if (!list.leaf && i == entries - 1) {
            key.value = HighKey();
        } else if (m_keyType == 'C') {
            key.value.SetText(std::string_view(reinterpret_cast<const char *>(e + 8), m_keyLength));
            key.value.CutBlanks();
        } else {
            key.value.SetFloat(QdGetDoubleLE(e + 8));
        }
        list.keys.push_back(std::move(key));
    }
}

void QDobjNDXTag::encodeKey(const TqdVariant &key, uint8_t *out) const
{
    if (m_keyType == 'C') {
        const std::string_view text = key.Bytes();
        const size_t n = std::min<size_t>(text.size(), m_keyLength);
        std::memset(out, ' ', m_keyLength);
        std::memcpy(out, text.data(), n);
    } else {
        // Dates and numbers are stored as 8-byte little-endian doubles. A value whose Length() is
        // under 8 is written as 0.0.
        QdPutDoubleLE(out, key.Length() >= 8 ? key.AsFloat() : 0.0);
    }
}

void QDobjNDXTag::PageWrite(QDobjIndexKey &list)
{
    if (list.page == 0) list.page = m_ndx.NewPage();
    std::array<uint8_t, PageSize> buf{};
    const size_t n = list.keys.size();
    if (n > m_maxKeys) m_file.Corrupted();
    // For an interior node the stored count excludes the rightmost child.
    QdPutU32LE(buf.data(), static_cast<uint32_t>(list.leaf || n == 0 ? n : n - 1));
    for (size_t i = 0; i < n; ++i) {
        uint8_t *e = buf.data() + 4 + i * m_entrySize;
        const QDobjIndexKeyData &k = list.keys[i];
        // A leaf stores its link in the record slot, while an interior node stores it in the child
        // slot.
        QdPutU32LE(e, list.leaf ? 0 : k.link);
        QdPutU32LE(e + 4, list.leaf ? k.link : 0);
        if (list.leaf || i + 1 < n) encodeKey(k.value, e + 8);
    }
    m_file.WriteBytes(uint64_t(list.page) * PageSize, buf.data(), PageSize);
}

void QDobjNDXTag::TagCreate(const std::string &keyExpr, bool ascending, bool unique)
{
    m_keyExpr = keyExpr;
    m_ascending = ascending;
    m_unique = unique;
    KeyExprCompile();
    TqdVariant probe;
    KeyEvaluate(probe);
    int length = 8;
    switch (probe.Type()) {
    case TqdVarType::Float: m_keyType = 'N'; break;
    case TqdVarType::Date: m_keyType = 'D'; break;
    default:
        m_keyType = 'C';
        // Character keys take the probe's text length, at least 1.
        length = std::max<int>(1, static_cast<int>(probe.AsText().size()));
        break;
    }
    computeLayout(length);
    // The header page is zeroed before Build, which writes the finished header last.
    std::array<uint8_t, PageSize> zero{};
    m_file.WriteBytes(0, zero.data(), PageSize);
    Build();
}

void QDobjNDXTag::Build()
{
    QDO_dBHandler &t = m_file.Table();
    // An empty table gives a single empty page as the root.
    if (t.RecordCount() == 0) {
        QDobjIndexKey root;
        PageWrite(root);
        m_root = root.page;
        HeaderWrite();
        return;
    }
    // Sort keys are one byte wider than the key length.
    TqdSort sort(m_keyLength + 1, m_unique, m_ascending);
    sort.ExpectKeys(static_cast<size_t>(t.RecordCount()));
    // Every record gets its key, deleted ones included: hiding them is the
    // walk's business.
    const int count = t.RecordCount();
    ReportProgress(-1, 1, count);
    for (int record = 1; record <= count; ++record) {
        t.GoRecord(record);
        ReportProgress(1, record, 0);
        TqdVariant key;
        KeyEvaluate(key);
        KeyAdjust(key, true);
        sort.AddKey(key, record);
    }
    // One page buffer per level; a full level is written out and its last
    // key goes one level up.
    std::vector<QDobjIndexKey> levels(1);
    // Writes a full page as a new page. Its last key and page number then go to the next level up,
    // which is first flushed itself if it is full. For example, with 25 keys per page and 60 keys,
    // leaves are flushed at keys 26 and 51, giving level 1 two entries.
    auto flushLevel = [&](size_t level, auto &self) -> void {
        QDobjIndexKey &page = levels[level];
        page.leaf = level == 0;
        page.page = 0;
        PageWrite(page);
        QDobjIndexKeyData up;
        up.value = page.keys.back().value;
        up.link = page.page;
        page.keys.clear();
        if (level + 1 >= levels.size()) {
            // A new level is added only while the tree stays within MaxBuildLevels.
            if (levels.size() >= MaxBuildLevels) m_file.Corrupted();
            levels.emplace_back();
        }
        if (static_cast<int>(levels[level + 1].keys.size()) >= m_maxKeys) self(level + 1, self);
        levels[level + 1].keys.push_back(std::move(up));
    };
    TqdVariant value;
    int32_t record = 0;
    ReportProgress(0, 0, 0);
    ReportProgress(-1, 2, sort.KeyCount());
    int fetched = 0;
    // NextDistinctKey walks the sorted keys. The sorter was built with the unique flag.
    for (bool more = sort.FirstKey(value, record); more;
         more = sort.NextDistinctKey(value, record)) {
        ReportProgress(2, ++fetched, 0);
        KeyAdjust(value, true);
        // A full leaf is flushed before the new key is added, so after the loop the leaf level
        // always holds at least one key.
        if (static_cast<int>(levels[0].keys.size()) >= m_maxKeys) flushLevel(0, flushLevel);
        QDobjIndexKeyData entry;
        entry.value = value;
        entry.link = static_cast<uint32_t>(record);
        entry.record = record;
        levels[0].keys.push_back(std::move(entry));
    }
    ReportProgress(0, 0, 0);
    // Final flush from the leaves up; the highest level's page is the root.
    for (size_t level = 0; level < levels.size(); ++level) {
        // The partial page left at each level is written out and handed upward. The highest level
        // ends as the root. Continuing the example above, the last 10 leaf keys make a third entry
        // in level 1, and level 1 becomes the root.
        QDobjIndexKey &page = levels[level];
        page.leaf = level == 0;
        page.page = 0;
        PageWrite(page);
        if (level + 1 == levels.size()) {
            m_root = page.page;
            break;
        }
        QDobjIndexKeyData up;
        if (!page.keys.empty()) up.value = page.keys.back().value;
        up.link = page.page;
        // The parent is flushed first if it is full, in the same way as during the scan.
        if (static_cast<int>(levels[level + 1].keys.size()) >= m_maxKeys)
            flushLevel(level + 1, flushLevel);
        levels[level + 1].keys.push_back(std::move(up));
    }
    HeaderWrite();
}

// ---- file

QDobjNDXFile::QDobjNDXFile(QDO_dBHandler &table, const std::string &fileName, bool create)
    : QDobjIndexFile(table, QdDefaultExtension(fileName, ".ndx"), create)
{
    auto tag = std::make_unique<QDobjNDXTag>(*this);
    m_ndxTag = tag.get();
    m_tags.push_back(std::move(tag));
    if (create) {
        // A new file starts allocating at page 1, after the header.
        m_nextFree = 1;
    } else {
        // An existing file reads and checks its header straight away.
        m_ndxTag->HeaderRead();
    }
}

void QDobjNDXFile::AddTag(const std::string &keyExpr, bool ascending, bool unique)
{
    // Pages are reused from page 1 on rather than appended after the old tree.
    m_nextFree = 1;  // page 0 is the header
    m_ndxTag->TagCreate(keyExpr, ascending, unique);
}

int64_t QDobjNDXFile::NextFree()
{
    if (m_nextFree < 0) {
        m_nextFree = static_cast<int64_t>((FileSize() + PageSize - 1) / PageSize);
        // An empty file still reserves page 0 for the header.
        if (m_nextFree == 0) m_nextFree = 1;
    }
    return m_nextFree;
}

uint32_t QDobjNDXFile::NewPage()
{
    const int64_t page = NextFree();
    // Pages are allocated one at a time, and numbers from 0x7FFFFF up are refused.
    if (page >= 0x7FFFFF) Corrupted();
    m_nextFree = page + 1;
    return static_cast<uint32_t>(page);
}

void QDobjNDXFile::UpdateKeys(int record)
{
    QDobjIndexFile::UpdateKeys(record);
    // Pages taken by the upkeep move the header's next free page on: other
    // writers allocate from it.
    std::array<uint8_t, PageSize> header{};
    // The header is read back from disk so that only the next free field changes. Nothing is
    // written when that field already matches.
    ReadBytes(0, header.data(), PageSize);
    const uint32_t next = static_cast<uint32_t>(NextFree());
    if (QdGetU32LE(header.data() + 4) == next) return;
    QdPutU32LE(header.data() + 4, next);
    WriteBytes(0, header.data(), PageSize);
}

void QDobjNDXFile::Zap()
{
    QDO_DiskFile &disk = Disk();
    const bool locked = disk.IsShared() && disk.LockWholeFile();
    try {
        m_ndxTag->ReleasePages();
        // The file is cut back to the header and one page, which is then cleared and becomes the
        // empty root.
        disk.Truncate(2 * PageSize);
        m_ndxTag->SetRoot(1);
        m_nextFree = 2;
        // The header is written after the root and next free page are set, so it records root 1
        // and next free 2.
        m_ndxTag->HeaderWrite();
        std::array<uint8_t, PageSize> zero{};
        WriteBytes(PageSize, zero.data(), PageSize);
    } catch (...) {
        if (locked) disk.Unlock();
        throw;
    }
    if (locked) disk.Unlock();
}

void QDobjNDXFile::Rebuild()
{
    // Zap takes and releases its own lock. The build below then locks again.
    Zap();
    QDO_DiskFile &disk = Disk();
    const bool locked = disk.IsShared() && disk.LockWholeFile();
    try {
        // Build writes from page 1 on, overwriting the empty root that Zap left.
        m_nextFree = 1;
        m_ndxTag->Build();
    } catch (...) {
        if (locked) disk.Unlock();
        throw;
    }
    if (locked) disk.Unlock();
}
