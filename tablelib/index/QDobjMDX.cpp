/*
 * Reads, writes and builds the multi-tag MDX index: a header area holding the file header and a
 * tag table, followed by blocks of BlockSize bytes addressed in 512-byte page numbers.
 * QDobjMDXFile owns that area, hands out whole blocks through NextFree and NewPage, and rewrites
 * the area whenever tags or the next free page change. Each QDobjMDXTag keeps its own header block
 * and B-tree, and chains the pages it allocates through a left link running from m_firstPage to
 * m_lastPage. A tag is built bottom-up from keys that arrive sorted: leaves first, then one level
 * at a time up to the root, and its header is written last.
 */
#include "tablelib/index/QDobjMDX.h"
#include "tablelib/core/QdBytes.h"

#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/index/TqdSort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ctime>

namespace {

// Page numbers stored in the file count 512-byte units, so a block of 1024 bytes spans two page
// numbers.
constexpr uint32_t Unit = 512;
// The tag table starts at byte 512 of the header area and is made of 32-byte slots. Slot 0 only
// carries the start of the slot chain, so tag i lives in slot i + 1.
constexpr size_t TagTable = 512, EntryLength = 32;

// Writes the local date as three bytes: the year modulo 100, the month from 1 to 12, and the day
// of the month.
void putToday(uint8_t *p)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    p[0] = static_cast<uint8_t>(local.tm_year % 100);
    p[1] = static_cast<uint8_t>(local.tm_mon + 1);
    p[2] = static_cast<uint8_t>(local.tm_mday);
}

}  // namespace

// ---- tag

QDobjMDXTag::QDobjMDXTag(QDobjMDXFile &file, uint32_t headerPage, const std::string &name)
    : QDobjIndexTag(file), m_mdx(file), m_headerPage(headerPage)
{
    // Tag names are compared upper-cased in AddTag and DeleteTag, so the stored name is
    // upper-cased here as well.
    m_name = QdUpper(name);
}

// Produces 12 bytes. Byte 0 is the decimal exponent biased by 0x34. Byte 1 is 8 × the number of
// digit bytes + 1, with 0x80 set for a negative value. From byte 2 on come the significant digits,
// two per byte, high nibble first. For example, 123.45 gives the digits 12345 and exponent 3, so
// the bytes are 0x37, 25, 0x12, 0x34, 0x50. Zero, infinities and NaN all encode as 0x34, 0x01,
// which decodes to 0.
std::string QDobjMDXTag::EncodePacked(double value)
{
    // The string starts as twelve zero bytes, so the nibble ORs below build on zeros and any
    // unused digit bytes stay 0.
    std::string out(12, '\0');
    if (!std::isfinite(value) || value == 0) {
        out[0] = 0x34;
        out[1] = 0x01;
        return out;
    }
    const bool negative = value < 0;
    char text[64];
    // The sign is carried in byte 1, so only the magnitude is formatted.
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    // d.dddddddddddddde±x: 15 significant digits, exponent x + 1.
    std::string digits;
    for (const char *c = text; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digits.push_back(*c);
    // The exponent of d.ddd…e+x is x, and the packed form places the decimal point before the
    // first digit, hence + 1. For example, 1.2345e+02 gives 3.
    int exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
    // Magnitudes of 1e15 and above cannot be held in 15 digits, so they saturate to fifteen nines
    // with exponent 15.
    if (exponent > 15) {
        digits.assign(15, '9');
        exponent = 15;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Values too small for the biased exponent byte to go below zero are stored as zero, as are
    // values whose digits all trimmed away.
    if (exponent < -0x34 || digits.empty()) {
        out[0] = 0x34;
        out[1] = 0x01;
        return out;
    }
    // Two digits per byte, rounded up: five digits need three bytes.
    const size_t byteCount = (digits.size() + 1) / 2;
    out[0] = static_cast<char>(0x34 + exponent);
    out[1] = static_cast<char>(8 * byteCount + 1 + (negative ? 0x80 : 0));
    for (size_t i = 0; i < digits.size(); ++i) {
        const int d = digits[i] - '0';
        out[2 + i / 2] = static_cast<char>(out[2 + i / 2] | (i % 2 == 0 ? d << 4 : d));
    }
    return out;
}

double QDobjMDXTag::DecodePacked(const uint8_t *p)
{
    const int exponent = static_cast<int>(p[0]) - 0x34;
    // Reverses the length byte. For example, 25 gives (25 − 1) / 8 = 3 digit bytes. The cap of 10
    // keeps the reads within the 12 bytes.
    const int byteCount = std::min(10, ((p[1] & 0x7F) - 1) / 8);
    double digits = 0;
    for (int i = 0; i < byteCount; ++i)
        digits = digits * 100 + (p[2 + i] >> 4) * 10 + (p[2 + i] & 15);
    // The digit bytes form an integer with 2 × byteCount digits, so it is scaled down by that many
    // places. For example, 123450 × 10^(3 − 6) = 123.45.
    const double value = digits * std::pow(10.0, exponent - 2 * byteCount);
    return (p[1] & 0x80) ? -value : value;
}

// Puts a search or insert key into the same form PageRead produces from disk, so that comparisons
// line up with the stored keys.
void QDobjMDXTag::KeyAdjust(TqdVariant &key, bool trim) const
{
    switch (m_keyType) {
    case 'C':
        if (key.Type() != TqdVarType::Text) key.SetText(key.AsText());
        if (trim) key.CutBlanks();
        break;
    case 'D': {
        // A day below 0.1, such as zero, becomes 1e100, so it sorts after every real date in
        // ascending order.
        const double day = key.Type() == TqdVarType::Float ? key.AsFloat() : key.AsJulian();
        key.SetFloat(day < 0.1 ? 1e100 : day);
        break;
    }
    default: {
        // Numbers are round-tripped through the packed form, which cuts them to at most 15
        // significant digits exactly as a stored key would be.
        const std::string packed = EncodePacked(key.AsFloat());
        key.SetFloat(DecodePacked(reinterpret_cast<const uint8_t *>(packed.data())));
        break;
    }
    }
}

TqdVariant QDobjMDXTag::HighKey() const
{
    // Above every key in the tag's order: descending tags compare negated.
    TqdVariant high;
    if (m_keyType == 'C')
        high.SetText(m_descendingCompare ? std::string_view() : std::string_view("\xFF"));
    else
        high.SetFloat(m_descendingCompare ? -1.7e308 : 1.7e308);
    return high;
}

// An entry is a 4-byte pointer plus the key, rounded up to a multiple of 4. With a 1024-byte block
// and a key length of 10, the entry is 16 bytes and maxKeys is 1016 / 16 − 1 = 62. The − 1 leaves
// room for the extra child an interior node carries, which PageWrite allows.
void QDobjMDXTag::computeLayout(int keyLength)
{
    m_keyLength = static_cast<uint16_t>(keyLength);
    m_entrySize = static_cast<uint16_t>((keyLength + 4 + 3) / 4 * 4);
    m_maxKeys = static_cast<uint16_t>((m_mdx.BlockSize() - 8) / m_entrySize - 1);
}

void QDobjMDXTag::HeaderRead()
{
    const uint32_t block = m_mdx.BlockSize();
    const uint64_t size = m_file.FileSize();
    // The whole header block must lie within the file before any of it is read.
    if (m_headerPage == 0 || uint64_t(m_headerPage) * Unit + block > size) m_file.Corrupted();
    std::vector<uint8_t> h(block);
    m_file.ReadBytes(uint64_t(m_headerPage) * Unit, h.data(), block);
    m_root = QdGetU32LE(h.data());
    const uint8_t options = h[8];
    m_keyType = static_cast<char>(h[9]);
    const uint16_t keyLength = QdGetU16LE(h.data() + 12);
    m_maxKeys = QdGetU16LE(h.data() + 14);
    m_entrySize = QdGetU16LE(h.data() + 18);
    m_unique = h[23] != 0;
    // Bit 0x08 of the options byte marks a descending tag. HeaderWrite sets it the same way.
    m_ascending = (options & 0x08) == 0;
    m_descendingCompare = !m_ascending;
    m_firstPage = QdGetU32LE(h.data() + 248);
    m_lastPage = QdGetU32LE(h.data() + 252);
    // The key expression occupies bytes 24 to 244, and strnlen stops at the first zero or after
    // 221 bytes.
    const char *expr = reinterpret_cast<const char *>(h.data() + 24);
    m_keyExpr.assign(expr, strnlen(expr, 221));
    m_forExpr.clear();
    // The filter expression sits at byte 762, past the first 512-byte page, so only blocks larger
    // than 763 bytes can hold one.
    if (h[245] && block > 763) {
        const char *forExpr = reinterpret_cast<const char *>(h.data() + 762);
        m_forExpr.assign(forExpr, strnlen(forExpr, block - 762));
    }
    m_keyLength = keyLength;
    // Sizes that describe nodes that fit; every later count is checked
    // against them.
    const bool typeOk = (m_keyType == 'C' && keyLength > 0) ||
                        (m_keyType == 'N' && keyLength == 12) ||
                        (m_keyType == 'D' && keyLength == 8);
    // These checks bound every later count and pointer. An entry must hold the key plus a 4-byte
    // pointer, and maxKeys + 1 entries after the 8-byte node prefix must fit in one block, which
    // is the most an interior node stores.
    if (!typeOk || m_entrySize < keyLength + 4u || m_maxKeys < 2 ||
        8u + (m_maxKeys + 1u) * m_entrySize > block || m_root == 0 ||
        uint64_t(m_root) * Unit + block > size)
        m_file.Corrupted();
    // Compiling happens only after validation, so a corrupt header never reaches the expression
    // compiler.
    KeyExprCompile();
    ForExprCompile();
}

void QDobjMDXTag::HeaderWrite()
{
    std::vector<uint8_t> h(m_mdx.BlockSize(), 0);
    QdPutU32LE(h.data(), m_root);
    // Bit 0x40 marks unique and bit 0x08 marks descending, matching what HeaderRead tests.
    h[8] = static_cast<uint8_t>(0x10 + (m_unique ? 0x40 : 0) + (m_ascending ? 0 : 0x08));
    h[9] = static_cast<uint8_t>(m_keyType);
    QdPutU16LE(h.data() + 12, m_keyLength);
    QdPutU16LE(h.data() + 14, m_maxKeys);
    QdPutU16LE(h.data() + 18, m_entrySize);
    h[23] = m_unique ? 0x40 : 0;
    // At most 220 bytes are copied, so byte 244 stays zero and HeaderRead's 221-byte strnlen
    // always finds the end.
    std::memcpy(h.data() + 24, m_keyExpr.data(), std::min<size_t>(m_keyExpr.size(), 220));
    h[245] = m_forExpr.empty() ? 0 : 1;
    h[246] = 1;
    QdPutU32LE(h.data() + 248, m_firstPage);
    QdPutU32LE(h.data() + 252, m_lastPage);
    // As with the key expression, the last byte of the block is never copied over, so the stored
    // filter stays zero-terminated.
    if (h.size() > 763)
        std::memcpy(h.data() + 762, m_forExpr.data(),
                    std::min<size_t>(m_forExpr.size(), h.size() - 763));
    m_file.WriteBytes(uint64_t(m_headerPage) * Unit, h.data(), static_cast<uint32_t>(h.size()));
}

// A node is laid out as: key count at byte 0, left link at byte 4, then entries of m_entrySize
// bytes, each a 4-byte pointer followed by the key.
void QDobjMDXTag::PageRead(uint32_t page, QDobjIndexKey &list)
{
    const uint32_t block = m_mdx.BlockSize();
    // Pages handed out by NewPage but not yet written lie past the end of the file, so the bound
    // is the larger of the file size and the next free page.
    const uint64_t end = std::max<uint64_t>(
        m_file.FileSize(), uint64_t(std::max<int64_t>(m_mdx.NextFree(), 0)) * Unit);
    auto valid = [&](uint32_t p) { return p != 0 && uint64_t(p) * Unit + block <= end; };
    if (!valid(page)) m_file.Corrupted();
    std::vector<uint8_t> buf(block);
    m_file.ReadBytes(uint64_t(page) * Unit, buf.data(), block);
    const uint32_t count = QdGetU32LE(buf.data());
    if (count > m_maxKeys) m_file.Corrupted();
    list.page = page;
    list.current = -1;
    list.left = QdGetU32LE(buf.data() + 4);
    // A node is a leaf when the pointer slot just after its last counted key is zero. An interior
    // node keeps its rightmost child there.
    list.leaf = QdGetU32LE(buf.data() + 8 + size_t(count) * m_entrySize) == 0;
    // An interior node has one more child than keys.
    const uint32_t entries = list.leaf ? count : count + 1;
    list.keys.clear();
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t *e = buf.data() + 8 + size_t(i) * m_entrySize;
        const uint32_t pointer = QdGetU32LE(e);
        // Leaf pointers are record numbers from 1 to 0x7FFFFFFF. Interior pointers must be valid
        // pages.
        if (list.leaf ? (pointer == 0 || pointer > 0x7FFFFFFFu) : !valid(pointer))
            m_file.Corrupted();
        QDobjIndexKeyData key;
        key.link = pointer;
        key.record = list.leaf ? static_cast<int32_t>(pointer) : 0;
        // The rightmost child has no stored key, so it is given HighKey to bound everything under
        // it.
        if (!list.leaf && i == count) {
            key.value = HighKey();
        } else if (m_keyType == 'C') {
            key.value.SetText(std::string_view(reinterpret_cast<const char *>(e + 4), m_keyLength));
            key.value.CutBlanks();
        } else if (m_keyType == 'D') {
            key.value.SetFloat(QdGetDoubleLE(e + 4));
        } else {
            key.value.SetFloat(DecodePacked(e + 4));
        }
        list.keys.push_back(std::move(key));
    }
}

// Character keys are blank-padded or cut to m_keyLength. Dates are stored as 8-byte little-endian
// doubles, and numbers in the 12-byte packed form.
void QDobjMDXTag::encodeKey(const TqdVariant &key, uint8_t *out) const
{
    if (m_keyType == 'C') {
        const std::string_view text = key.Bytes();
        std::memset(out, ' ', m_keyLength);
        std::memcpy(out, text.data(), std::min<size_t>(text.size(), m_keyLength));
    } else if (m_keyType == 'D') {
        QdPutDoubleLE(out, key.AsFloat());
    } else {
        const std::string packed = EncodePacked(key.AsFloat());
        std::memcpy(out, packed.data(), 12);
    }
}

void QDobjMDXTag::PageWrite(QDobjIndexKey &list)
{
    // A node written for the first time takes a fresh block and is appended to the tag's page
    // chain: it links left to the previous last page and becomes the new last.
    if (list.page == 0) {
        list.page = m_mdx.NewPage();
        list.left = m_lastPage;
        m_lastPage = list.page;
        if (m_firstPage == 0) m_firstPage = list.page;
    }
    const size_t n = list.keys.size();
    // A leaf holds at most maxKeys entries. An interior node may hold one more, its rightmost
    // child.
    if (n > m_maxKeys + (list.leaf ? 0u : 1u)) m_file.Corrupted();
    std::vector<uint8_t> buf(m_mdx.BlockSize(), 0);
    // For an interior node the stored count excludes the rightmost child, which PageRead adds
    // back.
    QdPutU32LE(buf.data(), static_cast<uint32_t>(list.leaf || n == 0 ? n : n - 1));
    // An all-ones left link is written as 0.
    QdPutU32LE(buf.data() + 4, list.left == 0xFFFFFFFFu ? 0 : list.left);
    for (size_t i = 0; i < n; ++i) {
        uint8_t *e = buf.data() + 8 + i * m_entrySize;
        QdPutU32LE(e, list.keys[i].link);
        // The rightmost child's key is never written, so that entry has only its pointer.
        if (list.leaf || i + 1 < n) encodeKey(list.keys[i].value, e + 4);
    }
    m_file.WriteBytes(uint64_t(list.page) * Unit, buf.data(), static_cast<uint32_t>(buf.size()));
}

// When a node splits, only the new left half is appended to the page chain. The other arguments
// are not needed for that.
void QDobjMDXTag::LinkSplit(QDobjIndexKey &left, QDobjIndexKey &page, uint32_t oldPage)
{
    (void)page;
    (void)oldPage;
    left.left = m_lastPage;
    m_lastPage = left.page;
    if (m_firstPage == 0) m_firstPage = left.page;
}

// The node's last key is copied before an interior node's last key is replaced, so the parent
// receives the real highest key under this page together with its page number.
void QDobjMDXTag::writeNode(QDobjIndexKey &list, std::vector<QDobjIndexKeyData> &up)
{
    QDobjIndexKeyData separator = list.keys.back();
    if (!list.leaf) list.keys.back().value = HighKey();
    PageWrite(list);
    separator.link = list.page;
    up.push_back(std::move(separator));
}

void QDobjMDXTag::writeTree(std::vector<QDobjIndexKeyData> items, bool leaf)
{
    // With no keys, a single empty node is written and becomes the root.
    if (items.empty()) {
        QDobjIndexKey root;
        PageWrite(root);
        m_root = root.page;
        HeaderWrite();
        return;
    }
    // Level by level, nodes evenly filled: a leaf holds up to the maximum
    // keys, an interior node up to the maximum plus its rightmost child.
    for (;; leaf = false) {
        // An interior node takes one more entry than a leaf because its rightmost child carries no
        // stored key.
        const size_t perNode = leaf ? m_maxKeys : m_maxKeys + 1u;
        const size_t count = items.size();
        const size_t nodes = (count + perNode - 1) / perNode;
        std::vector<QDobjIndexKeyData> up;
        size_t next = 0;
        for (size_t j = 0; j < nodes; ++j) {
            // Entries are spread evenly over the nodes. For example, 100 leaf keys with maxKeys 62
            // give 2 nodes of 50 each. Those 2 entries then fit in one interior root.
            const size_t take = count / nodes + (j < count % nodes ? 1 : 0);
            QDobjIndexKey list;
            list.leaf = leaf;
            list.keys.assign(
                std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(next)),
                std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(next + take)));
            next += take;
            writeNode(list, up);
        }
        if (nodes == 1) {
            // A single node was the last one PageWrite allocated, so m_lastPage is its page.
            m_root = m_lastPage;
            break;
        }
        items = std::move(up);
    }
    HeaderWrite();
}

void QDobjMDXTag::build()
{
    // Width of a sort key: the character key length, or 8 for a numeric or date value, plus one
    // byte.
    const size_t width = (m_keyType == 'C' ? m_keyLength : 8) + 1u;
    if (m_unique) {
        // The number of distinct keys is known only at the end.
        std::vector<QDobjIndexKeyData> items;
        ForEachSortedTableKey(width, m_ascending, true, [&](TqdVariant &key, int32_t record) {
            QDobjIndexKeyData k;
            k.value = key;
            k.record = record;
            k.link = static_cast<uint32_t>(record);
            items.push_back(std::move(k));
        });
        writeTree(std::move(items));
        return;
    }
    // Every key is taken: the leaves are written as the keys come, evenly
    // filled as writeTree fills them, and the levels above follow.
    size_t count = 0, nodes = 0, node = 0;
    // One leaf buffer is reused across all keys. Its page is reset to 0 before each write so that
    // PageWrite allocates a new block.
    QDobjIndexKey list;
    std::vector<QDobjIndexKeyData> up;
    // The count callback must run before the first key arrives: take divides by nodes, which stays
    // 0 until then.
    ForEachSortedTableKey(
        width, m_ascending, true,
        [&](TqdVariant &key, int32_t record) {
            // This is the same even split as in writeTree. For example, 130 keys with maxKeys 62
            // give 3 leaves of 44, 43 and 43 keys.
            const size_t take = count / nodes + (node < count % nodes ? 1 : 0);
            QDobjIndexKeyData &k = list.keys.emplace_back();
            k.value = key;
            k.record = record;
            k.link = static_cast<uint32_t>(record);
            // The leaf is written only once it holds its share of keys.
            if (list.keys.size() < take) return;
            list.leaf = true;
            list.page = 0;
            writeNode(list, up);
            list.keys.clear();
            ++node;
        },
        [&](size_t keys) {
            count = keys;
            // The number of leaves, rounded up. For example, 130 keys give (130 + 61) / 62 = 3.
            nodes = (count + m_maxKeys - 1) / m_maxKeys;
            list.keys.reserve(m_maxKeys);
            up.reserve(nodes);
        });
    if (count == 0) {
        writeTree({});
        return;
    }
    // If fewer leaves were written than announced, the key count did not match the keys delivered.
    if (node != nodes) m_file.Corrupted();
    // A single leaf is the root, and no interior level is needed.
    if (nodes == 1) {
        m_root = m_lastPage;
        HeaderWrite();
        return;
    }
    writeTree(std::move(up), false);
}

// Clears the page chain and works out the key type and length from a probe evaluation of the key
// expression. It then zeroes the header block and builds the whole tree, which ends with
// HeaderWrite.
void QDobjMDXTag::TagCreate(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                            bool unique)
{
    m_keyExpr = keyExpr;
    m_forExpr = forExpr;
    m_ascending = ascending;
    m_descendingCompare = !ascending;
    m_unique = unique;
    m_firstPage = m_lastPage = 0;
    KeyExprCompile();
    ForExprCompile();
    TqdVariant probe;
    KeyEvaluate(probe);
    // Numbers use the 12-byte packed form and dates 8-byte doubles. Character keys take the
    // probe's text length, clamped to the range 1 to 100.
    int length = 8;
    switch (probe.Type()) {
    case TqdVarType::Float:
        m_keyType = 'N';
        length = 12;
        break;
    case TqdVarType::Date: m_keyType = 'D'; break;
    default:
        m_keyType = 'C';
        length = std::clamp<int>(static_cast<int>(probe.AsText().size()), 1, 100);
        break;
    }
    computeLayout(length);
    // The header block is cleared before the build, which writes the finished header at the end.
    std::vector<uint8_t> zero(m_mdx.BlockSize(), 0);
    m_file.WriteBytes(uint64_t(m_headerPage) * Unit, zero.data(),
                      static_cast<uint32_t>(zero.size()));
    build();
}

// ---- file

QDobjMDXFile::QDobjMDXFile(QDO_dBHandler &table, const std::string &fileName, bool create)
    : QDobjIndexFile(table, QdDefaultExtension(fileName, ".mdx"), create)
{
    // A file no larger than one page is treated as new, and its header area is laid out afresh.
    if (!create && FileSize() > Unit) {
        readHeaderArea();
    } else {
        // A new file uses 1024-byte blocks (2 pages per block, stored at byte 20) and a 2048-byte
        // header area.
        m_blockSize = 1024;
        m_area.assign(2048, 0);
        uint8_t *h = m_area.data();
        h[0] = 2;
        putToday(h + 1);
        // The table's name as it stands; only a rename upper-cases it.
        std::string name = QdBaseName(Table().FileName());
        if (name.size() > 8) name.resize(8);
        std::memcpy(h + 4, name.data(), name.size());
        QdPutU16LE(h + 20, 2);
        QdPutU16LE(h + 22, 1024);
        h[24] = 1;
        h[25] = 48;
        QdPutU16LE(h + 26, EntryLength);
        putToday(h + 44);
        // The 2048-byte header area takes pages 0 to 3, so the first free page is 4.
        m_nextFree = 4;
        writeHeaderArea();
    }
    MarkProductionIndex();
}

QDobjMDXFile::~QDobjMDXFile()
{
    // A destructor must not throw, so a failed final header write is ignored.
    try {
        if (m_changed && Disk().IsReadWrite()) writeHeaderArea();
    } catch (...) {}
    m_tags.clear();
}

void QDobjMDXFile::readHeaderArea()
{
    std::vector<uint8_t> first(Unit);
    ReadBytes(0, first.data(), Unit);
    const uint16_t pagesPerBlock = QdGetU16LE(first.data() + 20);
    m_blockSize = QdGetU16LE(first.data() + 22);
    const uint16_t tagCount = QdGetU16LE(first.data() + 28);
    const uint64_t size = FileSize();
    const uint64_t areaSize = uint64_t(pagesPerBlock) * m_blockSize;
    // The block size must be a multiple of 512 up to 32768, and must agree with the
    // pages-per-block field. The header area must fit in the file and be able to hold the tag
    // table slots for tagCount tags.
    if (m_blockSize < Unit || m_blockSize % Unit != 0 || m_blockSize > 32768 ||
        pagesPerBlock != m_blockSize / Unit || areaSize > size ||
        areaSize < TagTable + EntryLength || first[26] != EntryLength || tagCount > MaxTags ||
        TagTable + EntryLength * (tagCount + 1u) > areaSize)
        Corrupted();
    m_area.resize(static_cast<size_t>(areaSize));
    ReadBytes(0, m_area.data(), static_cast<uint32_t>(areaSize));
    // The next free page is left to be worked out from the file size on its first use.
    m_nextFree = -1;
    for (int i = 0; i < tagCount; ++i) {
        // Tag i is read from slot i + 1. Its first 4 bytes are the header page, followed by a name
        // of at most 11 bytes.
        const uint8_t *e = m_area.data() + TagTable + EntryLength * (i + 1);
        const char *name = reinterpret_cast<const char *>(e + 4);
        auto tag = std::make_unique<QDobjMDXTag>(*this, QdGetU32LE(e),
                                                 std::string(name, strnlen(name, 11)));
        tag->HeaderRead();
        m_tags.push_back(std::move(tag));
    }
}

void QDobjMDXFile::writeHeaderArea()
{
    uint8_t *h = m_area.data();
    // The date at byte 1 is refreshed on every write of the header area.
    putToday(h + 1);
    QdPutU16LE(h + 28, static_cast<uint16_t>(m_tags.size()));
    QdPutU32LE(h + 32, static_cast<uint32_t>(NextFree()));
    // The whole tag table is cleared first, so slots left by deleted tags do not linger.
    std::memset(h + TagTable, 0, m_area.size() - TagTable);
    // Byte 17 of each slot links to the next slot in the chain. Slot 0 points to slot 1, each tag
    // points to the slot after its own, and the last tag's link is 0.
    if (!m_tags.empty()) h[TagTable + 17] = 1;
    for (size_t i = 0; i < m_tags.size(); ++i) {
        auto &tag = static_cast<QDobjMDXTag &>(*m_tags[i]);
        uint8_t *e = h + TagTable + EntryLength * (i + 1);
        QdPutU32LE(e, tag.HeaderPage());
        const std::string name = tag.TagName().substr(0, 10);
        std::memcpy(e + 4, name.data(), name.size());
        e[17] = static_cast<uint8_t>(i + 1 < m_tags.size() ? i + 2 : 0);
        e[19] = 2;
        e[20] = static_cast<uint8_t>(tag.KeyType());
    }
    WriteBytes(0, m_area.data(), static_cast<uint32_t>(m_area.size()));
    m_changed = false;
}

int64_t QDobjMDXFile::NextFree()
{
    // When not known, the next free page is the file size rounded up to whole pages, but never
    // below the end of the header area. For example, a 5000-byte file gives page 10.
    if (m_nextFree < 0) {
        m_nextFree = static_cast<int64_t>((FileSize() + Unit - 1) / Unit);
        m_nextFree = std::max<int64_t>(m_nextFree, static_cast<int64_t>(m_area.size() / Unit));
    }
    return m_nextFree;
}

uint32_t QDobjMDXFile::NewPage()
{
    const int64_t page = NextFree();
    // Page numbers are kept low enough that page × 512 stays within a signed 32-bit range.
    if (page > (int64_t(0x7FFFFFFF) / Unit) - PagesPerBlock()) Corrupted();
    // Each allocation takes a whole block. Marking the file changed makes the destructor store the
    // new next free page.
    m_nextFree = page + PagesPerBlock();
    m_changed = true;
    return static_cast<uint32_t>(page);
}

void QDobjMDXFile::AddTag(const std::string &tagName, const std::string &keyExpr,
                          const std::string &forExpr, bool ascending, bool unique)
{
    std::string name = QdUpper(tagName);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Names are normalised to upper case, without trailing blanks, and at most 10 characters,
    // which is the width the tag table stores.
    if (name.size() > 10) name.resize(10);
    for (auto it = m_tags.begin(); it != m_tags.end(); ++it)
        if ((*it)->TagName() == name) {
            // The old tag's blocks stay in the file unused.
            m_tags.erase(it);
            break;
        }
    // The limit is checked after any tag of the same name has been removed, so replacing a tag
    // still works when the table is full.
    if (m_tags.size() >= size_t(MaxTags))
        QdRaise("Index file %s cannot hold more tags", {FileName()});
    // The new tag's header takes a block of its own.
    auto tag = std::make_unique<QDobjMDXTag>(*this, NewPage(), name);
    QDobjMDXTag &created = *tag;
    // Inserting before the first larger name keeps m_tags, and hence the tag table, sorted by
    // name.
    const auto at = std::find_if(m_tags.begin(), m_tags.end(),
                                 [&](const auto &t) { return t->TagName() > name; });
    const auto placed = m_tags.insert(at, std::move(tag));
    // If the build throws, the tag is removed again, so m_tags never holds a tag that was only
    // half created.
    try {
        created.TagCreate(keyExpr, forExpr, ascending, unique);
    } catch (...) {
        m_tags.erase(placed);
        throw;
    }
    writeHeaderArea();
}

bool QDobjMDXFile::DeleteTag(const std::string &tagName)
{
    const std::string name = QdUpper(tagName);
    for (auto it = m_tags.begin(); it != m_tags.end(); ++it) {
        if ((*it)->TagName() != name) continue;
        m_tags.erase(it);
        writeHeaderArea();
        // Once the last tag is gone, Rebuild truncates the file back to its header area.
        if (m_tags.empty()) Rebuild();
        return true;
    }
    return false;
}

// Byte 32 of the header area holds the next free page. It is rewritten only when it differs from
// the current value.
void QDobjMDXFile::UpdateKeys(int record)
{
    QDobjIndexFile::UpdateKeys(record);
    // The header's next free page follows the blocks taken.
    if (QdGetU32LE(m_area.data() + 32) != static_cast<uint32_t>(NextFree())) writeHeaderArea();
}

void QDobjMDXFile::Rebuild()
{
    QDO_DiskFile &disk = Disk();
    // A shared file is locked as a whole for the rebuild. Every exit path below releases the lock.
    const bool locked = disk.IsShared() && disk.LockWholeFile();
    try {
        for (auto &tag : m_tags) tag->ReleasePages();
        // All tags are rebuilt from scratch, so everything past the header area is dropped. The
        // next free page then restarts right after that area.
        disk.Truncate(m_area.size());
        m_nextFree = static_cast<int64_t>(m_area.size() / Unit);
        for (auto &tag : m_tags) {
            auto &mdx = static_cast<QDobjMDXTag &>(*tag);
            // Each tag takes a fresh header block before its tree is rebuilt from its own stored
            // settings.
            mdx.SetHeaderPage(NewPage());
            mdx.TagCreate(mdx.KeyExpression(), mdx.ForExpression(), mdx.Ascending(), mdx.Unique());
        }
        writeHeaderArea();
    } catch (...) {
        if (locked) disk.Unlock();
        throw;
    }
    if (locked) disk.Unlock();
}

void QDobjMDXFile::RenameWithTable(const std::string &newTableName)
{
    QDobjIndexFile::RenameWithTable(newTableName);
    std::string name = QdUpper(QdBaseName(newTableName));
    if (name.size() > 8) name.resize(8);
    // Clears the 8 name bytes and the one after them, so a shorter name leaves no tail of the old
    // one.
    std::memset(m_area.data() + 4, 0, 9);
    std::memcpy(m_area.data() + 4, name.data(), name.size());
    writeHeaderArea();
}
