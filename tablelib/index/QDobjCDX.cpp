/*
 * Keeps a table's indexes in one file: a directory tag maps tag names to header offsets, and each
 * tag is a B-tree. Interior entries hold key, record and child offset; leaf entries pack a record
 * number with counts of bytes shared with the previous key and of padding dropped, then the
 * remaining key bytes. QDobjCDXTag encodes keys in byte order, reads and writes headers and nodes,
 * sizes and links split or emptied nodes, and builds tags bottom-up from sorted keys. QDobjCDXFile
 * hands out nodes only at the file's end and adds, deletes, updates and rebuilds tags.
 */
#include "tablelib/index/QDobjCDX.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdBytes.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/index/QdGeneralCollation.h"
#include "tablelib/index/TqdSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t NodeSize = QDobjCDXTag::NodeSize;
constexpr uint32_t HeaderSize = QDobjCDXTag::HeaderSize;
// Marks a missing left or right sibling in node headers.
constexpr uint32_t None = 0xFFFFFFFFu;
// Bytes of a leaf for entries and key bytes together: entries start at byte 24, and key bytes are
// written backwards from the node's end.
constexpr size_t KeyArea = 488;
// A split leaf keeps on its left the leading keys that need fewer bytes.
constexpr size_t SplitBytes = 250;
// HeaderRead rejects longer keys and TagCreate clamps to this bound; PageRead's 256-byte key
// buffer relies on it.
constexpr int MaxKeyLength = 240;
// Room for the directory's growth (its records are file offsets) while one
// key insertion allocates nodes.
constexpr uint32_t DirectoryGrowth = 1u << 20;

// Interior entries keep their record and child offset most significant byte first, unlike the
// little-endian header fields.
uint32_t getBE32(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
void putBE32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// How a compressed leaf packs its entries.
struct LeafLayout {
    // dupBits and trailBits size the shared-prefix and dropped-padding counts; recordBits and
    // recordMask hold the record number in the low bits of each entry.
    int dupBits = 0;
    int trailBits = 0;
    int recordBits = 0;
    int bytesPerEntry = 3;
    uint32_t recordMask = 0;
};

// dupBits and trailBits both get the bit width of keyLength, and the record gets the rest of three
// bytes, growing by whole bytes until the mask covers largestRecord. Key length 10 gives 4 bits
// each and 16 record bits; a largest record of 100000 exceeds 65535, so entries grow to four bytes
// with 24 record bits.
LeafLayout layoutFor(int keyLength, uint32_t largestRecord)
{
    LeafLayout l;
    int b = keyLength, i = 0;
    for (;;) {
        ++i;
        if (b < 2) break;
        b /= 2;
    }
    l.dupBits = l.trailBits = i;
    l.bytesPerEntry = 3;
    l.recordBits = 24 - 2 * i;
    uint64_t mask = (uint64_t(1) << l.recordBits) - 1;
    while (mask < largestRecord && l.recordBits < 32) {
        ++l.bytesPerEntry;
        l.recordBits += 8;
        mask = mask * 256 + 255;
    }
    // Overshoot is capped: key length 4 gives 3-bit fields and 18 record bits, which grow to 26
    // and then 34, so five-byte entries keep 32 record bits.
    if (l.recordBits > 32) {
        l.recordBits = 32;
        mask = 0xFFFFFFFFu;
    }
    l.recordMask = static_cast<uint32_t>(mask);
    return l;
}

void putNodeHeader(uint8_t *node, uint16_t attributes, uint16_t count, uint32_t left,
                   uint32_t right)
{
    QdPutU16LE(node, attributes);
    QdPutU16LE(node + 2, count);
    QdPutU32LE(node + 4, left);
    QdPutU32LE(node + 8, right);
}

// Packs keys into a leaf node; false when they do not fit.
bool packLeaf(uint8_t *node, const std::vector<std::pair<std::string_view, uint32_t>> &keys,
              int keyLength, const LeafLayout &l)
{
    // Clears everything after the 12-byte node header, so unused space in a rewritten leaf is
    // zero.
    std::memset(node + 12, 0, NodeSize - 12);
    size_t free = KeyArea;
    size_t keyEnd = NodeSize;
    std::string_view previous;
    const int entryBits = l.bytesPerEntry * 8;
    for (size_t n = 0; n < keys.size(); ++n) {
        const std::string_view key = keys[n].first.substr(0, size_t(keyLength));
        size_t dup = 0;
        if (n > 0)
            while (dup < key.size() && dup < previous.size() && key[dup] == previous[dup]) ++dup;
        // trail is how far the key falls short of keyLength; PageRead takes each key as keyLength
        // minus trail bytes.
        const size_t trail = size_t(keyLength) - key.size();
        const size_t stored = key.size() - dup;
        const size_t need = size_t(l.bytesPerEntry) + stored;
        if (need > free) return false;
        free -= need;
        uint64_t v = keys[n].second & l.recordMask;
        // Entry bits from the top: trail, then dup, then the record in the low bits; the dup shift
        // holds because layoutFor makes dupBits equal trailBits.
        v |= uint64_t(dup) << (entryBits - 2 * l.dupBits);
        v |= uint64_t(trail) << (entryBits - l.trailBits);
        uint8_t *entry = node + 24 + n * size_t(l.bytesPerEntry);
        // Entries are written least significant byte first, which PageRead's decoding mirrors.
        for (int b = 0; b < l.bytesPerEntry; ++b) entry[b] = static_cast<uint8_t>(v >> (8 * b));
        keyEnd -= stored;
        std::memcpy(node + keyEnd, key.data() + dup, stored);
        previous = key;
    }
    // Leaf header after the node header: free bytes at 12, record mask at 14, then the dup and
    // trail masks, the three bit counts and the entry size, which PageRead checks and uses.
    QdPutU16LE(node + 12, static_cast<uint16_t>(free));
    QdPutU32LE(node + 14, l.recordMask);
    node[18] = static_cast<uint8_t>((1u << l.dupBits) - 1);
    node[19] = static_cast<uint8_t>((1u << l.trailBits) - 1);
    node[20] = static_cast<uint8_t>(l.recordBits);
    node[21] = static_cast<uint8_t>(l.dupBits);
    node[22] = static_cast<uint8_t>(l.trailBits);
    node[23] = static_cast<uint8_t>(l.bytesPerEntry);
    return true;
}

// Bytes a key takes in a leaf after the key before it in the same leaf.
size_t leafNeed(std::string_view key, std::string_view previous, bool first, const LeafLayout &l)
{
    size_t dup = 0;
    if (!first)
        while (dup < key.size() && dup < previous.size() && key[dup] == previous[dup]) ++dup;
    return size_t(l.bytesPerEntry) + key.size() - dup;
}

}  // namespace

// ---- tag

QDobjCDXTag::QDobjCDXTag(QDobjCDXFile &file, int64_t headerOffset, const std::string &name,
                         bool directory)
    : QDobjIndexTag(file), m_cdx(file), m_directory(directory)
{
    m_name = QdUpper(name);
    m_recordOrder = true;
    m_exactSeparators = true;
    // A negative offset asks for a new tag: two consecutive fresh nodes are taken for its header,
    // as Rebuild also does.
    if (headerOffset < 0) {
        m_headerOffset = file.NewPage();
        file.NewPage();
    } else {
        m_headerOffset = static_cast<uint32_t>(headerOffset);
    }
}

std::string QDobjCDXTag::EncodeNumber(double value)
{
    if (value == 0) value = 0;  // no negative zero
    uint64_t bits = std::bit_cast<uint64_t>(value);
    std::string out(8, '\0');
    if (bits >> 63) {
        // Negative: every byte inverted. All eight bytes stay, so that byte
        // order remains numeric order (-1.01 below -1.0).
        bits = ~bits;
        for (int i = 0; i < 8; ++i) out[size_t(i)] = static_cast<char>(bits >> (56 - 8 * i));
        return out;
    }
    // Positive values get the sign bit set, so they sort above every negative, and lose trailing
    // zero bytes: 1.0, bits 3FF0000000000000h, becomes the two bytes BFh F0h.
    bits |= uint64_t(1) << 63;
    for (int i = 0; i < 8; ++i) out[size_t(i)] = static_cast<char>(bits >> (56 - 8 * i));
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

std::string QDobjCDXTag::EncodeInteger(double value)
{
    // Integer fields are kept as 32-bit numbers: the sign bit inverted and
    // most significant byte first, so that byte order is numeric order;
    // trailing zero bytes are not stored.
    const double clamped = std::clamp(std::trunc(value), -2147483648.0, 2147483647.0);
    // For example, 5 becomes 80000005h, -1 becomes 7FFFFFFFh, and 256 becomes 80000100h, stored as
    // the three bytes 80h 00h 01h.
    const uint32_t bits = static_cast<uint32_t>(static_cast<int32_t>(clamped)) ^ 0x80000000u;
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[size_t(i)] = static_cast<char>(bits >> (24 - 8 * i));
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

void QDobjCDXTag::KeyAdjust(TqdVariant &key, bool trim) const
{
    // Text keys are converted to text, lose trailing blanks when asked, pass through QdGeneralKey
    // for GENERAL collation and are cut to the key length.
    if (m_keyType == 'C') {
        if (key.Type() != TqdVarType::Text) key.SetText(key.AsText());
        if (trim) key.CutBlanks();
        if (General() && !key.IsEmpty()) key.SetText(QdGeneralKey(key.Bytes()));
        if (key.Length() > m_keyLength) key.SetText(key.Bytes().substr(0, m_keyLength));
        return;
    }
    // A key that is already encoded is left alone, so adjusting a key twice does not encode it
    // twice.
    if (key.Type() == TqdVarType::Raw) return;
    if (m_keyType == 'I') {
        key.SetRaw(EncodeInteger(key.AsFloat()));
        return;
    }
    double value = 0;
    // Date keys are encoded as their Julian day number; an empty text date gives 0, and a Float is
    // taken as a day number already.
    if (m_keyType == 'D' && key.Type() != TqdVarType::Float)
        value = key.Type() == TqdVarType::Text && key.IsEmpty() ? 0 : key.AsJulian();
    else
        value = key.AsFloat();
    key.SetRaw(EncodeNumber(value));
}

void QDobjCDXTag::SearchAdjust(TqdVariant &key) const
{
    // A GENERAL key may be longer than the text it comes from; the stored
    // keys were cut from such keys, so a search key is cut the same way.
    if (m_keyType != 'C' || General()) {
        KeyAdjust(key, true);
        return;
    }
    // Plain text search keys lose trailing blanks but are not cut to the key length, unlike
    // KeyAdjust.
    if (key.Type() != TqdVarType::Text) key.SetText(key.AsText());
    key.CutBlanks();
}

void QDobjCDXTag::KeyToSort(TqdVariant &key) const
{
    // The sort drops trailing blanks of texts; a GENERAL key's last byte may
    // be a primary weight of 20h.
    if (General() && key.Type() == TqdVarType::Text) key.SetRaw(std::string(key.Bytes()));
}

// A single FFh byte, as text for character keys and raw otherwise, sorts after any key whose first
// byte is lower.
TqdVariant QDobjCDXTag::HighKey() const
{
    TqdVariant high;
    if (m_keyType == 'C')
        high.SetText("\xFF");
    else
        high.SetRaw("\xFF");
    return high;
}

void QDobjCDXTag::computeLayout(int keyLength)
{
    m_keyLength = static_cast<uint16_t>(keyLength);
    // Interior entries are the key, a four-byte record and a four-byte child offset.
    m_entrySize = static_cast<uint16_t>(keyLength + 8);
    // Interior nodes bound the keys of every node: a leaf holds as many even
    // without compression.
    m_maxKeys = static_cast<uint16_t>(500 / (keyLength + 8));
}

uint32_t QDobjCDXTag::largestRecord() const
{
    // Directory records are tag header offsets, so the next free offset bounds them; a table's
    // bound is its record count, and both are at least 1.
    if (m_directory) return static_cast<uint32_t>(std::max<int64_t>(m_cdx.NextFree(), 1));
    return static_cast<uint32_t>(std::max(m_file.Table().RecordCount(), 1));
}

uint32_t QDobjCDXTag::leafLargest(const QDobjIndexKey &page, bool forFit) const
{
    uint32_t largest = largestRecord();
    // When testing fit, directory leaves allow for offsets to grow by DirectoryGrowth; the max
    // keeps the old value should the sum wrap past 32 bits. Records already in the page count too.
    if (forFit && m_directory) largest = std::max(largest, largest + DirectoryGrowth);
    for (const QDobjIndexKeyData &k : page.keys) largest = std::max(largest, k.link);
    return largest;
}

// Keys as packLeaf stores them: cut to the key length and, for GENERAL collation, converted by
// QdGeneralToStored.
std::vector<std::string> QDobjCDXTag::storedKeys(const std::vector<QDobjIndexKeyData> &keys) const
{
    std::vector<std::string> out;
    out.reserve(keys.size());
    const bool general = General();
    for (const QDobjIndexKeyData &k : keys) {
        std::string bytes(k.value.Bytes().substr(0, m_keyLength));
        if (general) QdGeneralToStored(bytes);
        out.push_back(std::move(bytes));
    }
    return out;
}

bool QDobjCDXTag::PageFits(const QDobjIndexKey &page) const
{
    // Interior nodes are limited by their key count, leaves by their packed bytes, which must stay
    // strictly below KeyArea.
    if (!page.leaf) return static_cast<int>(page.keys.size()) <= m_maxKeys;
    const LeafLayout l = layoutFor(m_keyLength, leafLargest(page, true));
    const std::vector<std::string> stored = storedKeys(page.keys);
    size_t total = 0;
    for (size_t i = 0; i < stored.size(); ++i)
        total += leafNeed(stored[i], i > 0 ? stored[i - 1] : std::string_view(), i == 0, l);
    return total < KeyArea;
}

size_t QDobjCDXTag::SplitCount(const QDobjIndexKey &page) const
{
    const size_t n = page.keys.size();
    // Interior nodes and pages of fewer than two keys are halved, with the left half rounding up:
    // 5 keys give 3.
    if (!page.leaf || n < 2) return (n + 1) / 2;
    const LeafLayout l = layoutFor(m_keyLength, leafLargest(page, true));
    const std::vector<std::string> stored = storedKeys(page.keys);
    size_t total = 0, count = 0;
    while (count < n) {
        const size_t need = leafNeed(
            stored[count], count > 0 ? stored[count - 1] : std::string_view(), count == 0, l);
        // The left leaf takes keys while their bytes stay below SplitBytes: keys of 30 bytes each
        // stop at 8 (240 bytes), since a ninth would reach 270. The clamp leaves at least one key
        // on each side.
        if (total + need >= SplitBytes) break;
        total += need;
        ++count;
    }
    return std::clamp<size_t>(count, 1, n - 1);
}

void QDobjCDXTag::HeaderRead()
{
    const uint64_t size = m_file.FileSize();
    // The header must start on a node boundary and lie wholly inside the file.
    if (m_headerOffset % NodeSize != 0 || uint64_t(m_headerOffset) + HeaderSize > size)
        m_file.Corrupted();
    std::array<uint8_t, HeaderSize> h{};
    m_file.ReadBytes(m_headerOffset, h.data(), HeaderSize);
    // Header fields: root at 0, change counter at 8, key length at 12, option bits at 14,
    // collation name at 494, order at 502, expressions from 512.
    m_root = QdGetU32LE(h.data());
    m_counter = QdGetU32LE(h.data() + 8);
    const uint16_t keyLength = QdGetU16LE(h.data() + 12);
    const uint8_t options = h[14];
    m_unique = (options & 0x01) != 0;
    m_candidate = (options & 0x04) != 0;
    m_ascending = QdGetU16LE(h.data() + 502) == 0;
    const std::string_view collation(reinterpret_cast<const char *>(h.data() + 494),
                                     strnlen(reinterpret_cast<const char *>(h.data() + 494), 8));
    // Collation codes: 2 for GENERAL, 1 for MACHINE, 0 for any other name.
    m_collation = collation == "GENERAL" ? 2 : (collation == "MACHINE" ? 1 : 0);
    m_reversed = !m_ascending;
    if (m_root == 0 || m_root % NodeSize != 0 || uint64_t(m_root) + NodeSize > size ||
        keyLength == 0 || keyLength > MaxKeyLength)
        m_file.Corrupted();
    computeLayout(keyLength);
    const char *expr = reinterpret_cast<const char *>(h.data() + 512);
    m_keyExpr.assign(expr, strnlen(expr, 512));
    m_forExpr.clear();
    // The FOR expression follows the key expression's terminating NUL when option bit 08h is set.
    if ((options & 0x08) && m_keyExpr.size() + 1 < 512) {
        const char *forExpr = expr + m_keyExpr.size() + 1;
        m_forExpr.assign(forExpr, strnlen(forExpr, 512 - m_keyExpr.size() - 1));
    }
    m_keyType = 'C';
    if (m_directory) {
        // Directory keys are tag names of up to ten bytes, matching AddTag's limit.
        if (keyLength != 10) m_file.Corrupted();
        return;
    }
    if (m_keyExpr.empty()) m_file.Corrupted();
    TqdVariant probe;
    try {
        KeyExprCompile();
        ForExprCompile();
        KeyEvaluate(probe);
    } catch (const ECorvelExpression &e) {
        // Keys made without the field would be wrong keys: the file is not
        // opened, and the caller learns which tag failed.
        throw ECorvelExpression(
            QdFormat(qdmsg::TagNotEvaluable, {m_name, m_file.FileName(), e.what()}));
    }
    // The key expression's result on a probe evaluation sets the key type, and so the encoding
    // KeyAdjust uses.
    switch (probe.Type()) {
    // Four-byte numeric keys are those of integer fields.
    case TqdVarType::Float: m_keyType = keyLength == 4 ? 'I' : 'N'; break;
    case TqdVarType::Date: m_keyType = 'D'; break;
    default: m_keyType = 'C'; break;
    }
}

void QDobjCDXTag::HeaderWrite()
{
    std::array<uint8_t, HeaderSize> h{};
    QdPutU32LE(h.data(), m_root);
    QdPutU32LE(h.data() + 8, m_counter);
    QdPutU16LE(h.data() + 12, m_keyLength);
    // Option bits: 60h for tags and E0h for the directory, plus 01h unique, 04h candidate and 08h
    // FOR expression, the bits HeaderRead tests.
    uint8_t options = m_directory ? 0xE0 : 0x60;
    if (m_unique) options |= 0x01;
    if (m_candidate) options |= 0x04;
    if (!m_forExpr.empty()) options |= 0x08;
    h[14] = options;
    h[15] = 1;
    if (m_collation == 2 && !m_directory) {
        h[15] = 2;
        std::memcpy(h.data() + 494, "GENERAL", 8);
    }
    QdPutU16LE(h.data() + 502, m_ascending ? 0 : 1);
    // The key expression keeps at most 510 bytes and the FOR expression the rest, so both with
    // their NULs from the zeroed array fit in the 512 bytes from offset 512: a 400-byte key leaves
    // room for 110.
    const size_t keyLen = std::min<size_t>(m_keyExpr.size(), 510);
    const size_t forLen = std::min<size_t>(m_forExpr.size(), 510 - keyLen);
    QdPutU16LE(h.data() + 504, static_cast<uint16_t>(m_keyExpr.empty() ? 0 : keyLen + 1));
    QdPutU16LE(h.data() + 506, static_cast<uint16_t>(forLen + 1));
    QdPutU16LE(h.data() + 510, static_cast<uint16_t>(keyLen + 1));
    std::memcpy(h.data() + 512, m_keyExpr.data(), keyLen);
    std::memcpy(h.data() + 512 + keyLen + 1, m_forExpr.data(), forLen);
    m_file.WriteBytes(m_headerOffset, h.data(), HeaderSize);
}

void QDobjCDXTag::PageRead(uint32_t page, QDobjIndexKey &list)
{
    // A node offset must be non-zero, node-aligned and inside the file.
    if (page == 0 || page % NodeSize != 0 || !m_cdx.NodeInFile(page)) m_file.Corrupted();
    std::array<uint8_t, NodeSize> node{};
    m_file.ReadBytes(page, node.data(), NodeSize);
    const uint16_t attributes = QdGetU16LE(node.data());
    const uint16_t count = QdGetU16LE(node.data() + 2);
    // Bit 0 root, bit 1 leaf; FoxPro also sets bit 2 on the nodes it writes.
    if (attributes > 7) m_file.Corrupted();
    list.page = page;
    list.current = -1;
    list.leaf = (attributes & 2) != 0;
    list.left = QdGetU32LE(node.data() + 4);
    list.right = QdGetU32LE(node.data() + 8);
    list.keys.clear();
    list.keys.reserve(count);
    const bool general = General();
    if (!list.leaf) {
        if (count > m_maxKeys) m_file.Corrupted();
        for (size_t i = 0; i < count; ++i) {
            const uint8_t *e = node.data() + 12 + i * m_entrySize;
            QDobjIndexKeyData key;
            std::string_view bytes(reinterpret_cast<const char *>(e), m_keyLength);
            if (general) {
                // The padding stays: a key may end in a weight of 20h, and a
                // bound above the child's last key only lengthens a seek.
                const size_t used = bytes.find_last_not_of(' ') + 1;  // 0: all blanks
                std::string value(bytes.substr(0, used));
                QdGeneralFromStored(value);
                value.append(bytes.substr(used));
                key.value.SetText(value);
            } else if (m_keyType == 'C') {
                // Text keys end at the first NUL and lose trailing blanks; raw keys below lose
                // trailing zero bytes, which EncodeNumber and EncodeInteger never store.
                key.value.SetText(bytes.substr(0, bytes.find('\0')));
                key.value.CutBlanks();
            } else {
                while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
                key.value.SetRaw(bytes);
            }
            const uint32_t record = getBE32(e + m_keyLength);
            const uint32_t child = getBE32(e + m_keyLength + 4);
            // Child offsets must point at nodes in the file, and records must fit a signed 32-bit
            // value.
            if (child == 0 || child % NodeSize != 0 || !m_cdx.NodeInFile(child) ||
                record > 0x7FFFFFFFu)
                m_file.Corrupted();
            key.record = static_cast<int32_t>(record);
            key.link = child;
            list.keys.push_back(std::move(key));
        }
        return;
    }
    // The layout bytes come from the node itself, so each leaf is decoded with its own entry size
    // and bit counts.
    const int bytesPerEntry = node[23];
    const int recordBits = node[20], dupBits = node[21], trailBits = node[22];
    const uint32_t recordMask = QdGetU32LE(node.data() + 14);
    // Small tables get entries of one or two bytes from FoxPro.
    if (bytesPerEntry < 1 || bytesPerEntry > 8 || recordBits > 32 ||
        recordBits + dupBits + trailBits > bytesPerEntry * 8 || dupBits > 8 || trailBits > 8 ||
        24 + size_t(count) * size_t(bytesPerEntry) > NodeSize)
        m_file.Corrupted();
    const int entryBits = bytesPerEntry * 8;
    std::array<char, 256> work;
    // work keeps the previous key, so each entry copies only its bytes after the shared prefix, at
    // position dup; 256 bytes cover MaxKeyLength.
    work.fill(' ');
    size_t keyEnd = NodeSize;
    const size_t entriesEnd = 24 + size_t(count) * size_t(bytesPerEntry);
    size_t previousLength = 0;
    for (size_t n = 0; n < count; ++n) {
        const uint8_t *entry = node.data() + 24 + n * size_t(bytesPerEntry);
        uint64_t v = 0;
        // Entry bytes are assembled with the last byte most significant, undoing packLeaf; trail
        // then sits in the top bits and dup just below it.
        for (int b = bytesPerEntry - 1; b >= 0; --b) v = (v << 8) | entry[b];
        const uint32_t record = static_cast<uint32_t>(v) & recordMask;
        const size_t trail = (v >> (entryBits - trailBits)) & ((1u << trailBits) - 1);
        const size_t dup = (v >> (entryBits - trailBits - dupBits)) & ((1u << dupBits) - 1);
        // The first key shares nothing, a later key shares at most the previous key's length, and
        // record 0 is refused.
        if (trail > m_keyLength || dup + trail > m_keyLength || (n > 0 && dup > previousLength) ||
            (n == 0 && dup != 0) || record == 0 || record > 0x7FFFFFFFu)
            m_file.Corrupted();
        const size_t length = m_keyLength - trail;
        const size_t stored = length - dup;
        // Key bytes grow down from the node's end and must not reach into the entry area.
        if (keyEnd < entriesEnd + stored) m_file.Corrupted();
        keyEnd -= stored;
        std::memcpy(work.data() + dup, node.data() + keyEnd, stored);
        previousLength = length;
        QDobjIndexKeyData key;
        std::string_view bytes(work.data(), length);
        if (general) {
            std::string value(bytes);
            QdGeneralFromStored(value);
            key.value.SetText(value);
        } else if (m_keyType == 'C') {
            key.value.SetText(bytes.substr(0, bytes.find('\0')));
            key.value.CutBlanks();
        } else {
            key.value.SetRaw(bytes);
        }
        key.record = static_cast<int32_t>(record);
        // In a leaf the link is the record number, which leafLargest and PageWrite rely on.
        key.link = record;
        list.keys.push_back(std::move(key));
    }
}

void QDobjCDXTag::PageWrite(QDobjIndexKey &list)
{
    // Page 0 means a node not yet placed, which gets a fresh offset here.
    if (list.page == 0) list.page = m_cdx.NewPage();
    const bool root = list.page == m_root;
    std::array<uint8_t, NodeSize> node{};
    const size_t n = list.keys.size();
    if (!list.leaf && n > m_maxKeys) m_file.Corrupted();
    // Attributes: 2 for a leaf, plus 1 for the root.
    putNodeHeader(node.data(), static_cast<uint16_t>((list.leaf ? 2 : 0) + (root ? 1 : 0)),
                  static_cast<uint16_t>(n), list.left, list.right);
    if (list.leaf) {
        const std::vector<std::string> stored = storedKeys(list.keys);
        std::vector<std::pair<std::string_view, uint32_t>> keys;
        keys.reserve(n);
        // Leaf records are taken from link, as PageRead sets them.
        for (size_t i = 0; i < n; ++i) keys.emplace_back(stored[i], list.keys[i].link);
        // Splits keep every leaf within its key area; reaching here with
        // keys that do not fit is a fault of the caller.
        if (!packLeaf(node.data(), keys, m_keyLength,
                      layoutFor(m_keyLength, leafLargest(list, false))))
            m_file.Corrupted();
    } else {
        const bool general = General();
        for (size_t i = 0; i < n; ++i) {
            uint8_t *e = node.data() + 12 + i * m_entrySize;
            const QDobjIndexKeyData &k = list.keys[i];
            // Shorter keys are padded with blanks for text and zeros otherwise, which PageRead
            // strips again.
            std::memset(e, m_keyType == 'C' ? ' ' : 0, m_keyLength);
            std::string bytes(k.value.Bytes().substr(0, m_keyLength));
            // GENERAL keys lose their blank padding before conversion, and the blanks from the
            // memset pad them again.
            if (general) {
                while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
                QdGeneralToStored(bytes);
            }
            std::memcpy(e, bytes.data(), bytes.size());
            putBE32(e + m_keyLength, static_cast<uint32_t>(k.record));
            putBE32(e + m_keyLength + 4, k.link);
        }
    }
    m_file.WriteBytes(list.page, node.data(), NodeSize);
}

// Rewrites one four-byte field of a node on disk: offset 4 holds the left sibling and offset 8 the
// right.
void QDobjCDXTag::setSibling(uint32_t node, size_t at, uint32_t value)
{
    if (node % NodeSize != 0 || !m_cdx.NodeInFile(node)) m_file.Corrupted();
    std::array<uint8_t, NodeSize> bytes{};
    m_file.ReadBytes(node, bytes.data(), NodeSize);
    QdPutU32LE(bytes.data() + at, value);
    m_file.WriteBytes(node, bytes.data(), NodeSize);
}

void QDobjCDXTag::LinkSplit(QDobjIndexKey &left, QDobjIndexKey &page, uint32_t oldPage)
{
    (void)oldPage;
    // The new node takes the page's old place in the chain, between the old left neighbour and the
    // page.
    left.left = page.left;
    left.right = page.page;
    page.left = left.page;
    // The old left neighbour now points at the new node.
    if (left.left != None && left.left != 0) setSibling(left.left, 8, left.page);
}

void QDobjCDXTag::UnlinkEmpty(const QDobjIndexKey &page)
{
    // Readers that walk a level by its sibling chain must not meet the
    // emptied node (it keeps its old keys on disk).
    if (page.left != None && page.left != 0) setSibling(page.left, 8, page.right);
    if (page.right != None && page.right != 0) setSibling(page.right, 4, page.left);
}

// Writes a node with no keys at a fresh offset and makes it the root; the old root's nodes stay in
// the file.
void QDobjCDXTag::WriteEmptyRoot()
{
    QDobjIndexKey root;
    root.page = m_root = m_cdx.NewPage();
    PageWrite(root);
}

void QDobjCDXTag::writeInterior(std::vector<QDobjIndexKeyData> items)
{
    // Interior levels: nodes share their keys evenly up to the maximum,
    // linked to their siblings; each node's last key goes up with its offset.
    for (;;) {
        const size_t n = items.size();
        // Nodes per level round up, and keys spread evenly: 55 keys with a maximum of 27 give 3
        // nodes of 19, 18 and 18, whose 3 separators then fill one root.
        const size_t nodes = (n + m_maxKeys - 1) / m_maxKeys;
        std::vector<uint32_t> offsets(nodes);
        // Offsets are taken before any node is written, so each node knows both of its neighbours.
        for (uint32_t &o : offsets) o = m_cdx.NewPage();
        if (nodes == 1) m_root = offsets[0];
        std::vector<QDobjIndexKeyData> up;
        size_t next = 0;
        for (size_t j = 0; j < nodes; ++j) {
            const size_t take = n / nodes + (j < n % nodes ? 1 : 0);
            QDobjIndexKey list;
            list.page = offsets[j];
            list.leaf = false;
            list.left = j > 0 ? offsets[j - 1] : None;
            list.right = j + 1 < nodes ? offsets[j + 1] : None;
            list.keys.assign(
                std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(next)),
                std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(next + take)));
            next += take;
            PageWrite(list);
            // A separator is the node's last key, with its record kept and its link set to the
            // node.
            QDobjIndexKeyData separator = list.keys.back();
            separator.link = list.page;
            up.push_back(std::move(separator));
        }
        if (nodes == 1) break;
        items = std::move(up);
    }
}

void QDobjCDXTag::build()
{
    // Leaves, all laid out for the largest record, are packed as the sorted
    // keys come: a leaf takes keys until its free bytes fall below twice the
    // most one key can take, leaving room for later inserts. The leaves are
    // consecutive nodes, gathered into runs of up to 1 MB for writing.
    const uint32_t largest = largestRecord();
    const LeafLayout l = layoutFor(m_keyLength, largest);
    const bool general = General();
    const size_t keyLength = m_keyLength;
    // Room for two of the largest entries: key length 10 with three-byte entries closes a leaf
    // once fewer than 42 free bytes remain.
    const size_t reserve = 2 * (size_t(l.bytesPerEntry) + keyLength + 8);
    const int entryBits = l.bytesPerEntry * 8;
    constexpr size_t ChunkNodes = 2048;

    std::vector<uint8_t> chunk;
    chunk.reserve(ChunkNodes * NodeSize);
    uint32_t chunkAt = 0;
    std::vector<QDobjIndexKeyData> items;
    std::string previous, generalKey, lastKey;
    previous.reserve(keyLength);
    generalKey.reserve(keyLength);
    uint8_t *node = nullptr;
    uint32_t offset = 0, firstNode = None;
    size_t free = 0, keyEnd = 0, count = 0;
    int32_t lastRecord = 0;

    // Writes the gathered consecutive leaves in one call, at the first one's offset.
    auto flush = [&] {
        if (!chunk.empty())
            m_file.WriteBytes(chunkAt, chunk.data(), static_cast<uint32_t>(chunk.size()));
        chunk.clear();
    };
    auto openLeaf = [&] {
        // A full chunk is written before a node is added, so the newest leaf is always still in
        // chunk.
        if (chunk.size() == ChunkNodes * NodeSize) flush();
        offset = m_cdx.NewPage();
        if (firstNode == None) firstNode = offset;
        if (chunk.empty()) chunkAt = offset;
        chunk.resize(chunk.size() + NodeSize);
        node = chunk.data() + chunk.size() - NodeSize;
        free = KeyArea;
        keyEnd = NodeSize;
        count = 0;
    };
    auto closeLeaf = [&] {
        // Leaves are consecutive, so their neighbours lie one node either side; the first has no
        // left, and the last one's right is set after the loop.
        putNodeHeader(node, 2, static_cast<uint16_t>(count),
                      offset == firstNode ? None : offset - NodeSize, offset + NodeSize);
        QdPutU16LE(node + 12, static_cast<uint16_t>(free));
        QdPutU32LE(node + 14, l.recordMask);
        node[18] = static_cast<uint8_t>((1u << l.dupBits) - 1);
        node[19] = static_cast<uint8_t>((1u << l.trailBits) - 1);
        node[20] = static_cast<uint8_t>(l.recordBits);
        node[21] = static_cast<uint8_t>(l.dupBits);
        node[22] = static_cast<uint8_t>(l.trailBits);
        node[23] = static_cast<uint8_t>(l.bytesPerEntry);
        // The separator keeps the key's full bytes, not its stored form, with the leaf's last
        // record and its offset.
        QDobjIndexKeyData separator;
        if (m_keyType == 'C')
            separator.value.SetText(lastKey);
        else
            separator.value.SetRaw(lastKey);
        separator.record = lastRecord;
        separator.link = offset;
        items.push_back(std::move(separator));
        node = nullptr;
    };
    auto add = [&](TqdVariant &value, int32_t record) {
        // Records outside 1..largest could not be held by the layout's record mask.
        if (record < 1 || static_cast<uint32_t>(record) > largest) m_file.Corrupted();
        std::string_view key = value.Bytes().substr(0, keyLength);
        if (general) {
            generalKey.assign(key);
            QdGeneralToStored(generalKey);
            key = generalKey;
        }
        if (!node) openLeaf();
        size_t dup = 0;
        if (count > 0)
            while (dup < key.size() && dup < previous.size() && key[dup] == previous[dup]) ++dup;
        const size_t stored = key.size() - dup;
        const size_t need = size_t(l.bytesPerEntry) + stored;
        if (need > free) m_file.Corrupted();
        free -= need;
        uint64_t v = static_cast<uint32_t>(record) & l.recordMask;
        v |= uint64_t(dup) << (entryBits - 2 * l.dupBits);
        v |= uint64_t(keyLength - key.size()) << (entryBits - l.trailBits);
        uint8_t *entry = node + 24 + count * size_t(l.bytesPerEntry);
        for (int b = 0; b < l.bytesPerEntry; ++b) entry[b] = static_cast<uint8_t>(v >> (8 * b));
        keyEnd -= stored;
        std::memcpy(node + keyEnd, key.data() + dup, stored);
        ++count;
        // previous holds the stored form for the next prefix comparison; lastKey holds the
        // original bytes for the separator.
        previous.assign(key);
        lastKey.assign(value.Bytes());
        lastRecord = record;
        if (free < reserve) closeLeaf();
    };
    // The directory has no table keys, so its build writes only an empty root.
    if (!m_directory)
        // GENERAL keys come back from the sort as raw bytes, already adjusted.
        ForEachSortedTableKey(m_keyLength + 1, true, !General(), add);
    if (node) closeLeaf();
    if (items.empty()) {
        WriteEmptyRoot();
        HeaderWrite();
        return;
    }
    // The last leaf has no right sibling; a single leaf is the root.
    uint8_t *last = chunk.data() + chunk.size() - NodeSize;
    // The last leaf is still in chunk, because flushing happens only when a new leaf opens.
    QdPutU32LE(last + 8, None);
    if (items.size() == 1) {
        // Attributes 3: leaf and root.
        QdPutU16LE(last, 3);
        m_root = firstNode;
    }
    flush();
    // With more than one leaf, writeInterior builds the levels above and sets m_root.
    if (items.size() > 1) writeInterior(std::move(items));
    HeaderWrite();
}

void QDobjCDXTag::TagCreate(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                            bool unique)
{
    m_keyExpr = keyExpr;
    m_forExpr = forExpr;
    m_ascending = ascending;
    m_reversed = !ascending;
    m_unique = unique;
    // With no key expression, as for the directory, keys are 10-byte texts.
    int length = 10;
    m_keyType = 'C';
    ForExprCompile();
    if (!m_keyExpr.empty()) {
        KeyExprCompile();
        TqdVariant probe;
        KeyEvaluate(probe);
        switch (probe.Type()) {
        case TqdVarType::Float:
            // Numbers and dates take 8 bytes, the most EncodeNumber writes; TagCreate never makes
            // integer keys, which only HeaderRead recognises.
            m_keyType = 'N';
            length = 8;
            break;
        case TqdVarType::Date:
            m_keyType = 'D';
            length = 8;
            break;
        default:
            // Text keys are as long as the probe's text, from 1 up to MaxKeyLength.
            length = std::clamp<int>(static_cast<int>(probe.AsText().size()), 1, MaxKeyLength);
            // GENERAL keys take two bytes per character.
            if (m_collation == 2 && !m_directory) length = std::min(2 * length, MaxKeyLength);
            break;
        }
    }
    computeLayout(length);
    // The header area is zeroed before the build, which ends by writing the header.
    std::array<uint8_t, HeaderSize> zero{};
    m_file.WriteBytes(m_headerOffset, zero.data(), HeaderSize);
    build();
}

// ---- file

QDobjCDXFile::QDobjCDXFile(QDO_dBHandler &table, const std::string &fileName, bool create)
    : QDobjIndexFile(table, QdDefaultExtension(fileName, ".cdx"), create)
{
    const std::string name = QdBaseName(FileName());
    // A file larger than one node is taken as existing, with its directory header at offset 0;
    // otherwise allocation restarts at 0, so the new directory's header takes offset 0.
    if (!create && FileSize() > NodeSize) {
        m_directoryTag = std::make_unique<QDobjCDXTag>(*this, 0, name, true);
        m_directoryTag->HeaderRead();
        readTags();
    } else {
        m_nextFree = 0;
        m_directoryTag = std::make_unique<QDobjCDXTag>(*this, -1, name, true);
        m_directoryTag->TagCreate("", "", true, false);
    }
    MarkProductionIndex();
}

QDobjCDXFile::~QDobjCDXFile()
{
    m_tags.clear();
    m_directoryTag.reset();
}

void QDobjCDXFile::readTags()
{
    QDobjCDXTag &dir = *m_directoryTag;
    dir.RootLoad(2);
    std::vector<std::pair<std::string, uint32_t>> found;
    // Each directory key is a tag name, and its record is that tag's header offset; more than 4096
    // entries is reported as corruption.
    for (int record = dir.TagSkip(-3); record != 0; record = dir.TagSkip(-1)) {
        if (found.size() >= 4096) Corrupted();
        found.emplace_back(std::string(dir.CurrentKey().value.Bytes()),
                           static_cast<uint32_t>(record));
    }
    // Directory pages are released before the tags' headers are read.
    dir.ReleasePages();
    for (const auto &[name, offset] : found) {
        auto tag = std::make_unique<QDobjCDXTag>(*this, offset, name, false);
        tag->HeaderRead();
        m_tags.push_back(std::move(tag));
    }
}

int64_t QDobjCDXFile::NextFree()
{
    if (m_nextFree < 0) {
        const uint64_t size = FileSize();
        // The cached end is the file size rounded up to a whole node, computed only while
        // m_nextFree is negative.
        m_nextFree = static_cast<int64_t>((size + NodeSize - 1) / NodeSize * NodeSize);
    }
    return m_nextFree;
}

bool QDobjCDXFile::NodeInFile(uint64_t node)
{
    const uint64_t end = node + NodeSize;
    // Nodes below the cached end pass without touching the file.
    const int64_t known = NextFree();
    if (end <= static_cast<uint64_t>(known)) return true;
    // Never below the pages handed out already.
    ForgetFileEnd();
    m_nextFree = std::max(known, NextFree());
    return end <= static_cast<uint64_t>(m_nextFree);
}

uint32_t QDobjCDXFile::NewPage()
{
    const int64_t offset = NextFree();
    // Offsets stay within a signed 32-bit value, since the directory stores them as int32 records.
    if (offset > int64_t(0x7FFFFFFF) - NodeSize) Corrupted();
    m_nextFree = offset + NodeSize;
    return static_cast<uint32_t>(offset);
}

void QDobjCDXFile::AddTag(const std::string &tagName, const std::string &keyExpr,
                          const std::string &forExpr, bool ascending, bool unique)
{
    // Tag names are upper-cased, lose trailing blanks and are cut to ten bytes, the directory's
    // key length.
    std::string name = QdUpper(tagName);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > 10) name.resize(10);
    QDobjCDXTag &dir = *m_directoryTag;
    for (auto it = m_tags.begin(); it != m_tags.end(); ++it) {
        if (QdUpper((*it)->TagName()) != name) continue;
        // The old tag's nodes stay in the file unused.
        TqdVariant key;
        key.SetText(name);
        dir.KeyDelete(key, static_cast<int32_t>(static_cast<QDobjCDXTag &>(**it).HeaderOffset()));
        m_tags.erase(it);
        break;
    }
    auto tag = std::make_unique<QDobjCDXTag>(*this, -1, name, false);
    tag->SetCollation(m_collation);
    QDobjCDXTag &created = *tag;
    // The tag joins the list before its build; a failed build takes it out and rethrows, and the
    // directory learns the name only after success.
    m_tags.push_back(std::move(tag));
    try {
        created.TagCreate(keyExpr, forExpr, ascending, unique);
    } catch (...) {
        m_tags.pop_back();
        throw;
    }
    TqdVariant key;
    key.SetText(name);
    dir.KeyAdd(key, static_cast<int32_t>(created.HeaderOffset()));
    dir.ReleasePages();
}

bool QDobjCDXFile::DeleteTag(const std::string &tagName)
{
    const std::string name = QdUpper(tagName);
    for (auto it = m_tags.begin(); it != m_tags.end(); ++it) {
        if (QdUpper((*it)->TagName()) != name) continue;
        TqdVariant key;
        key.SetText(name);
        m_directoryTag->KeyDelete(
            key, static_cast<int32_t>(static_cast<QDobjCDXTag &>(**it).HeaderOffset()));
        m_tags.erase(it);
        m_directoryTag->ReleasePages();
        // Removing the last tag rebuilds the file down to its directory.
        if (m_tags.empty()) Rebuild();
        return true;
    }
    return false;
}

void QDobjCDXFile::UpdateKeys(int record)
{
    const bool append = record == 0;
    // Record 0 means an append, keyed by the table's current record.
    const int n = append ? Table().RecNo() : record;
    ForgetFileEnd();
    bool changed = false;
    // KeyUpdate comes first in each expression, so every tag is updated even after one has
    // reported a change.
    for (auto &tag : m_tags) changed = tag->KeyUpdate(n, append) || changed;
    if (changed) {
        // Any change bumps the directory's counter and rewrites its header.
        m_directoryTag->SetCounter(m_directoryTag->Counter() + 1);
        m_directoryTag->HeaderWrite();
    }
}

void QDobjCDXFile::Rebuild()
{
    QDO_DiskFile &disk = Disk();
    // Shared files are locked whole while rebuilding; the lock is released on both the normal and
    // the exception path.
    const bool locked = disk.IsShared() && disk.LockWholeFile();
    try {
        for (auto &tag : m_tags) tag->ReleasePages();
        m_directoryTag->ReleasePages();
        // The file shrinks to the directory header and one node, and allocation resumes right
        // after the header, so the directory's empty root takes that node.
        disk.Truncate(HeaderSize + NodeSize);
        m_nextFree = HeaderSize;
        QDobjCDXTag &dir = *m_directoryTag;
        dir.SetCounter(0);
        dir.WriteEmptyRoot();
        dir.HeaderWrite();
        for (auto &tag : m_tags) {
            auto &cdx = static_cast<QDobjCDXTag &>(*tag);
            // Each tag gets two fresh nodes for its header and is built again from the table.
            cdx.SetHeaderOffset(NewPage());
            NewPage();
            cdx.SetCounter(0);
            cdx.TagCreate(cdx.KeyExpression(), cdx.ForExpression(), cdx.Ascending(), cdx.Unique());
            TqdVariant key;
            key.SetText(cdx.TagName());
            dir.KeyAdd(key, static_cast<int32_t>(cdx.HeaderOffset()));
        }
        dir.ReleasePages();
    } catch (...) {
        if (locked) disk.Unlock();
        throw;
    }
    if (locked) disk.Unlock();
}
