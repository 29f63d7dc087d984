/*
 * Implements a single-tag B-tree index file. Page 0 is a header; every other page holds a key
 * count, a table of maxKeys + 1 two-byte slot offsets, and fixed-size entries made of a child
 * offset, a record number and a blank-padded key. QDobjNTXFile owns the one QDobjNTXTag, hands out
 * page offsets from a next-free cursor, and wraps zap and rebuild in a whole-file lock when the
 * disk is shared. The tag turns keys into fixed-width text, reads pages into in-memory lists that
 * end in the separator bounding the page from above, and writes them back. It removes keys by
 * raising a leaf's new last key into the ancestor entry it bounds. Building, whether from the
 * table or after a leaf empties, lays sorted keys out bottom-up through writeTree, one level of
 * evenly filled pages at a time, and writes the header last.
 */
#include "tablelib/index/QDobjNTX.h"
#include "tablelib/core/QdBytes.h"

#include "tablelib/core/QdTool.h"
#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/index/TqdSort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t PageSize = QDobjNTXTag::PageSize;
// Header byte offsets: the key expression field starts at 22 and spans 256 bytes, so it ends at
// 278, where the unique and descending flags sit; the FOR expression runs from 282 to the end of
// the header page.
constexpr size_t ExprOffset = 22, ExprSize = 256, ForOffset = 282;

// True only for exactly eight ASCII digits; KeyAdjust passes such text through unchanged as an
// already stored date.
bool isStoredDate(std::string_view text)
{
    return text.size() == 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The field named by an expression that is exactly a field name (an alias
// prefix allowed), or -1.
int fieldOfExpression(QDO_dBHandler &t, std::string expr)
{
    // Everything up to and including the last "->" is dropped, so "A->B->NAME" leaves "NAME";
    // blanks on both ends are then trimmed.
    const size_t arrow = expr.rfind("->");
    if (arrow != std::string::npos) expr = expr.substr(arrow + 2);
    while (!expr.empty() && expr.back() == ' ') expr.pop_back();
    while (!expr.empty() && expr.front() == ' ') expr.erase(expr.begin());
    if (expr.empty()) return -1;
    // FieldNo results of zero or below all become -1, so callers only test for a positive number.
    const int field = t.FieldNo(expr);
    return field > 0 ? field : -1;
}

}  // namespace

// ---- tag

QDobjNTXTag::QDobjNTXTag(QDobjNTXFile &file) : QDobjIndexTag(file), m_ntx(file)
{
    // The tag takes the file's base name, cut to at most 16 characters.
    m_name = QdBaseName(file.FileName());
    if (m_name.size() > 16) m_name.resize(16);
}

void QDobjNTXTag::KeyAdjust(TqdVariant &key, bool trim) const
{
    switch (m_keyType) {
    // Character keys become text; with trim set, their blanks are cut as well.
    case 'C':
        if (key.Type() != TqdVarType::Text) key.SetText(key.AsText());
        if (trim) key.CutBlanks();
        break;
    case 'D': {
        // Text already holding eight digits is left as it is; a float is read as a day number
        // truncated toward zero, and empty text counts as day 0.
        if (key.Type() == TqdVarType::Text && isStoredDate(key.Bytes())) break;
        const int32_t day =
            key.Type() == TqdVarType::Float
                ? static_cast<int32_t>(key.AsFloat())
                : (key.Type() == TqdVarType::Text && key.IsEmpty() ? 0 : key.AsJulian());
        // Days at or below zero become eight zeros instead of going through DTOS.
        key.SetText(day <= 0 ? std::string("00000000") : TqdDBFDate().DTOS(day));
        break;
    }
    // Numbers become fixed-width text: the magnitude is printed right-aligned in m_keyLength
    // columns with m_decimals decimals, after NaN and infinities are replaced by 0.
    default: {
        double value = key.AsFloat();
        if (!std::isfinite(value)) value = 0;
        const bool negative = value < 0;
        char text[400];
        std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(m_keyLength),
                      static_cast<int>(m_decimals), std::fabs(value));
        std::string digits(text);
        // With width 3 and no decimals, 12345 prints as "12345", becomes "99999" and keeps its
        // last three characters, "999".
        if (digits.size() > m_keyLength) {
            // Beyond the key's width: the largest magnitude the width holds.
            for (char &c : digits)
                if (c != '.') c = '9';
            digits.erase(0, digits.size() - m_keyLength);
        }
        // Leading blanks become zeros, and for a negative value each digit d becomes the character
        // 92 - d, so '0' turns into ',' and '9' into '#'. These lie below '0' and run in reverse,
        // so negatives sort below non-negatives and larger magnitudes sort lower. For example,
        // with width 5 and 2 decimals, -3.5 goes from " 3.50" to "03.50" to ",).',".
        for (char &c : digits) {
            if (c == ' ') c = '0';
            if (negative && c >= '0' && c <= '9') c = static_cast<char>(92 - c);
        }
        key.SetText(digits);
        break;
    }
    }
}

TqdVariant QDobjNTXTag::HighKey() const
{
    // Above every key in the tag's order: descending tags compare negated.
    TqdVariant high;
    high.SetText(m_descendingCompare ? std::string_view() : std::string_view("\xFF"));
    return high;
}

// Each entry is 4 bytes of child offset, 4 of record number and the key. The key count is the
// largest even number not above 1020 / (keyLength + 10) - 1, so a 10-byte key gives 1020 / 20 - 1
// = 50 keys and a 250-byte key gives 3 - 1 = 2.
void QDobjNTXTag::computeLayout(int keyLength)
{
    m_keyLength = static_cast<uint16_t>(keyLength);
    m_entrySize = static_cast<uint16_t>(keyLength + 8);
    const int f = 1020 / (keyLength + 10) - 1;
    m_maxKeys = static_cast<uint16_t>(2 * (f / 2));
}

// Reads the whole header page and takes each field from its fixed offset. It rejects any layout
// that could put a slot offset, an entry or the root outside a page or the file, and only then
// compiles the expressions.
void QDobjNTXTag::HeaderRead()
{
    std::array<uint8_t, PageSize> h{};
    m_file.ReadBytes(0, h.data(), PageSize);
    const uint16_t signature = QdGetU16LE(h.data());
    m_updateCounter = QdGetU16LE(h.data() + 2);
    m_root = QdGetU32LE(h.data() + 4);
    m_entrySize = QdGetU16LE(h.data() + 12);
    m_keyLength = QdGetU16LE(h.data() + 14);
    m_decimals = QdGetU16LE(h.data() + 16);
    m_maxKeys = QdGetU16LE(h.data() + 18);
    m_unique = h[278] != 0;
    // A zero byte at 279 means ascending; descending tags compare negated, which HighKey depends
    // on.
    m_ascending = h[279] == 0;
    m_descendingCompare = !m_ascending;
    const char *expr = reinterpret_cast<const char *>(h.data() + ExprOffset);
    m_keyExpr.assign(expr, strnlen(expr, ExprSize));
    m_forExpr.clear();
    // Bit 0 of the signature marks a FOR expression; the remaining bits must equal 6, as checked
    // below.
    if (signature & 1) {
        const char *forExpr = reinterpret_cast<const char *>(h.data() + ForOffset);
        m_forExpr.assign(forExpr, strnlen(forExpr, PageSize - ForOffset));
    }
    const uint64_t size = m_file.FileSize();
    // The sizes must describe pages that fit: every later offset and count
    // is checked against them.
    if ((signature & ~1u) != 6 || m_keyLength == 0 || m_keyLength > 250 ||
        m_entrySize != m_keyLength + 8u || m_maxKeys < 2 ||
        4u + 2u * m_maxKeys + (m_maxKeys + 1u) * m_entrySize > PageSize || m_root < PageSize ||
        uint64_t(m_root) + PageSize > size || m_decimals >= m_keyLength)
        m_file.Corrupted();
    KeyExprCompile();
    ForExprCompile();
    // The key type is not stored in the header: it comes from the type of a key evaluated now,
    // with float giving 'N', date giving 'D' and anything else 'C'.
    TqdVariant probe;
    KeyEvaluate(probe);
    switch (probe.Type()) {
    case TqdVarType::Float: m_keyType = 'N'; break;
    case TqdVarType::Date: m_keyType = 'D'; break;
    default: m_keyType = 'C'; break;
    }
}

// Builds the header from the in-memory fields on a zeroed page, so unused bytes are zero. Each
// expression is cut one byte short of its field so its zero terminator survives.
void QDobjNTXTag::HeaderWrite()
{
    std::array<uint8_t, PageSize> h{};
    QdPutU16LE(h.data(), m_forExpr.empty() ? 6 : 7);
    QdPutU16LE(h.data() + 2, m_updateCounter);
    QdPutU32LE(h.data() + 4, m_root);
    QdPutU16LE(h.data() + 12, m_entrySize);
    QdPutU16LE(h.data() + 14, m_keyLength);
    QdPutU16LE(h.data() + 16, m_decimals);
    QdPutU16LE(h.data() + 18, m_maxKeys);
    // Half the maximum key count is stored next to it; HeaderRead does not read this field back.
    QdPutU16LE(h.data() + 20, static_cast<uint16_t>(m_maxKeys / 2));
    std::memcpy(h.data() + ExprOffset, m_keyExpr.data(),
                std::min<size_t>(m_keyExpr.size(), ExprSize - 1));
    h[278] = m_unique ? 1 : 0;
    h[279] = m_ascending ? 0 : 1;
    std::memcpy(h.data() + ForOffset, m_forExpr.data(),
                std::min<size_t>(m_forExpr.size(), PageSize - ForOffset - 1));
    m_file.WriteBytes(0, h.data(), PageSize);
}

// Counts from 1 to 0x7FFF and then wraps back to 1, so once advanced the counter is never 0.
void QDobjNTXTag::AdvanceUpdateCounter()
{
    if (m_updateCounter >= 0x7FFF) m_updateCounter = 0;
    ++m_updateCounter;
}

void QDobjNTXTag::PageRead(uint32_t page, QDobjIndexKey &list)
{
    // NewPage can hand out offsets beyond the current file size, so the limit is the larger of the
    // file size and the next free offset.
    const uint64_t end =
        std::max<uint64_t>(m_file.FileSize(), static_cast<uint64_t>(m_ntx.NextFree()));
    // A valid page offset lies past the header page and leaves room for a whole page before that
    // limit.
    auto validPage = [&](uint32_t at) { return at >= PageSize && uint64_t(at) + PageSize <= end; };
    if (!validPage(page)) m_file.Corrupted();
    std::array<uint8_t, PageSize> buf{};
    m_file.ReadBytes(page, buf.data(), PageSize);
    const uint16_t count = QdGetU16LE(buf.data());
    if (count > m_maxKeys) m_file.Corrupted();
    // Each slot offset must point past the count field and leave room for a full entry inside the
    // page.
    auto slot = [&](int k) -> const uint8_t * {
        const uint16_t at = QdGetU16LE(buf.data() + 2 + 2 * k);
        if (at < 2 || size_t(at) + m_entrySize > PageSize) m_file.Corrupted();
        return buf.data() + at;
    };
    list.page = page;
    list.current = -1;
    list.keys.clear();
    // Whether the page is a leaf is decided by the child offset in slot 0, which is read even when
    // the page counts no keys.
    list.leaf = QdGetU32LE(slot(0)) == 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t *e = slot(i);
        const uint32_t child = QdGetU32LE(e);
        const uint32_t record = QdGetU32LE(e + 4);
        // Record numbers must be 1 to 0x7FFFFFFF to fit the signed record field; leaf entries must
        // have no child, and interior entries need a valid child page.
        if (record == 0 || record > 0x7FFFFFFFu) m_file.Corrupted();
        if (list.leaf ? child != 0 : !validPage(child)) m_file.Corrupted();
        QDobjIndexKeyData key;
        // Blanks are cut from the fixed-width key text. The link is what a descent follows: the
        // record in a leaf, the child page otherwise.
        key.value.SetText(std::string_view(reinterpret_cast<const char *>(e + 8), m_keyLength));
        key.value.CutBlanks();
        key.record = static_cast<int32_t>(record);
        key.link = list.leaf ? record : child;
        list.keys.push_back(std::move(key));
    }
    // The bound: the entry above that this page lies left of, or "above
    // everything" on the rightmost path (record 0).
    std::vector<QDobjIndexKey> &path = Path();
    QDobjIndexKeyData bound;
    // The parent's current entry is the separator that sorts right after everything in this page;
    // the root page gets HighKey instead.
    if (path.empty()) {
        bound.value = HighKey();
    } else {
        const QDobjIndexKey &parent = path.back();
        bound = parent.keys[static_cast<size_t>(parent.current)];
    }
    // An interior list therefore holds count + 1 keys, the last one leading to the rightmost
    // child. A leaf off the rightmost path also ends in the separator above it, linked to that
    // separator's record, so every list ends in its upper bound.
    if (!list.leaf) {
        const uint32_t right = QdGetU32LE(slot(count));
        if (!validPage(right)) m_file.Corrupted();
        bound.link = right;
        list.keys.push_back(std::move(bound));
    } else if (bound.record != 0) {
        bound.link = static_cast<uint32_t>(bound.record);
        list.keys.push_back(std::move(bound));
    }
}

// True when the list is in the current path and every page above it stands on its last key, that
// is, when the page is reached by always following the last link.
bool QDobjNTXTag::onRightmostPath(const QDobjIndexKey &list)
{
    const std::vector<QDobjIndexKey> &path = Path();
    for (size_t level = 0; level < path.size(); ++level) {
        if (&path[level] != &list) continue;
        for (size_t above = 0; above < level; ++above)
            if (path[above].current + 1 != static_cast<int>(path[above].keys.size())) return false;
        return true;
    }
    // A page outside the path is the left half of a split.
    return false;
}

void QDobjNTXTag::PageWrite(QDobjIndexKey &list)
{
    if (list.page == 0) list.page = m_ntx.NewPage();
    const size_t n = list.keys.size();
    size_t count = n;
    // The last in-memory key is the bound copied from above, so it goes uncounted in interior
    // pages and in leaves off the rightmost path. Only a leaf on the rightmost path, which has no
    // bound key, counts all its keys.
    if (n > 0 && (!list.leaf || !onRightmostPath(list))) count = n - 1;
    // A list may hold at most one key more than the page may count; anything longer is reported as
    // corruption rather than written.
    if (count > m_maxKeys || n > m_maxKeys + 1u) m_file.Corrupted();
    std::array<uint8_t, PageSize> buf{};
    QdPutU16LE(buf.data(), static_cast<uint16_t>(count));
    // Entries follow the count and maxKeys + 1 slot offsets, and every slot offset is written in
    // order even when unused. With maxKeys 50 and entry size 18, slot k starts at 104 + 18k.
    const size_t first = 2u * m_maxKeys + 4;
    for (size_t k = 0; k <= m_maxKeys; ++k)
        QdPutU16LE(buf.data() + 2 + 2 * k, static_cast<uint16_t>(k * m_entrySize + first));
    for (size_t i = 0; i < n; ++i) {
        uint8_t *e = buf.data() + first + i * m_entrySize;
        const QDobjIndexKeyData &k = list.keys[i];
        QdPutU32LE(e, list.leaf ? 0 : k.link);
        // The uncounted slot of an interior page names only the rightmost
        // child: readers take a record there for one more entry.
        const bool uncounted = !list.leaf && i + 1 == n;
        QdPutU32LE(e + 4, list.leaf ? k.link : (uncounted ? 0 : static_cast<uint32_t>(k.record)));
        // Each key is blank-padded and cut to the key width; the uncounted slot is written too, so
        // the bound's text stays on disk.
        std::memset(e + 8, ' ', m_keyLength);
        const std::string_view text = k.value.Bytes();
        std::memcpy(e + 8, text.data(), std::min<size_t>(text.size(), m_keyLength));
    }
    m_file.WriteBytes(list.page, buf.data(), PageSize);
}

// Removes the current key of the page at the given level of the path and writes back each page it
// changes.
void QDobjNTXTag::removeAt(size_t level)
{
    std::vector<QDobjIndexKey> &path = Path();
    QDobjIndexKey &leaf = path[level];
    const size_t n = leaf.keys.size();
    const size_t at = static_cast<size_t>(leaf.current);
    // A key that is not the list's last is simply erased in place.
    if (at + 1 < n) {
        leaf.keys.erase(leaf.keys.begin() + static_cast<std::ptrdiff_t>(at));
        PageWrite(leaf);
        return;
    }
    // The last key of the list: a counted key on the rightmost path, else
    // the entry of the deepest page above that does not stand on its last
    // entry.
    int owner = -1;
    // Walking up from the nearest parent, the first page not standing on its last entry holds the
    // separator this subtree lies left of; on the rightmost path no such page exists.
    for (int above = static_cast<int>(level) - 1; above >= 0; --above) {
        const QDobjIndexKey &page = path[static_cast<size_t>(above)];
        if (page.current + 1 != static_cast<int>(page.keys.size())) {
            owner = above;
            break;
        }
    }
    // With two or more keys, or at the root, the last key is dropped. Off the rightmost path that
    // key is the bound copy, and the key before it becomes the new uncounted last one and is
    // copied into the owner's entry as the new separator. An emptied root becomes a leaf.
    if (n >= 2 || level == 0) {
        leaf.keys.pop_back();
        if (leaf.keys.empty()) leaf.leaf = true;
        PageWrite(leaf);
        if (owner >= 0) {
            // The leaf's new last key moves up into the entry it bounds.
            QDobjIndexKey &page = path[static_cast<size_t>(owner)];
            QDobjIndexKeyData &entry = page.keys[static_cast<size_t>(page.current)];
            entry.value = leaf.keys.back().value;
            entry.record = leaf.keys.back().record;
            PageWrite(page);
        }
        return;
    }
    // The leaf empties: the tree is laid out again from its keys.
    const QDobjIndexKeyData removed = leaf.keys[at];
    rebuildWithout(removed);
}

// Collects every key of the tag, skipping only the one that matches both the removed record and
// its key text, then lays the rest out with writeTree, which also writes the header.
void QDobjNTXTag::rebuildWithout(const QDobjIndexKeyData &removed)
{
    std::vector<Entry> entries;
    RootLoad(2);
    for (int record = TagSkip(-3); record != 0; record = TagSkip(-1)) {
        const QDobjIndexKeyData &key = CurrentKey();
        if (key.record == removed.record && key.value.Bytes() == removed.value.Bytes()) continue;
        entries.emplace_back(std::string(key.value.Bytes()), key.record);
    }
    // The path refers to the old pages, so it is dropped before the new tree replaces the root.
    Path().clear();
    writeTree(entries);
}

// Writes one new page at the next free offset holding the given counted entries with their left
// children, plus an uncounted slot that holds only the rightmost child, and returns the page's
// offset.
uint32_t QDobjNTXTag::writePage(const std::vector<const Entry *> &entries,
                                const std::vector<uint32_t> &lefts, uint32_t rightmost)
{
    const size_t first = 2u * m_maxKeys + 4;
    const size_t take = entries.size();
    std::array<uint8_t, PageSize> buf{};
    QdPutU16LE(buf.data(), static_cast<uint16_t>(take));
    for (size_t k = 0; k <= m_maxKeys; ++k)
        QdPutU16LE(buf.data() + 2 + 2 * k, static_cast<uint16_t>(k * m_entrySize + first));
    for (size_t i = 0; i <= take; ++i) {
        uint8_t *slot = buf.data() + first + i * m_entrySize;
        std::memset(slot + 8, ' ', m_keyLength);
        if (i == take) {
            // The uncounted slot: the rightmost child of an interior page.
            QdPutU32LE(slot, rightmost);
            break;
        }
        QdPutU32LE(slot, lefts[i]);
        QdPutU32LE(slot + 4, static_cast<uint32_t>(entries[i]->second));
        std::memcpy(slot + 8, entries[i]->first.data(),
                    std::min<size_t>(entries[i]->first.size(), m_keyLength));
    }
    const uint32_t page = m_ntx.NewPage();
    m_file.WriteBytes(page, buf.data(), PageSize);
    return page;
}

void QDobjNTXTag::writeTree(const std::vector<Entry> &entries, const std::vector<uint32_t> *lefts,
                            int firstLevel, uint32_t rightmost)
{
    // Level by level: each level's pages take up to the maximum number of
    // entries; between two pages one entry goes up as their separator.
    struct Item {
        const Entry *entry;
        uint32_t left;  // child page left of the entry (0 in leaves)
    };
    std::vector<Item> items;
    items.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        items.push_back({&entries[i], lefts ? (*lefts)[i] : 0});
    std::vector<const Entry *> pageEntries;
    std::vector<uint32_t> pageLefts;
    // Each pass writes one level and collects its separators, each with its left page, as the next
    // level's items; the pass whose level fits in one page makes that page the root.
    for (int level = firstLevel;; ++level) {
        // A level number past 31 is reported as corruption instead of looping on.
        if (level > 31) m_file.Corrupted();
        const size_t e = items.size();
        // The page count is (e + 1) / (maxKeys + 1) rounded up, and pages - 1 entries go up as
        // separators, so no page exceeds maxKeys. With maxKeys 4 and 12 entries this gives 3 pages
        // and 10 kept entries, filled 4, 3, 3, while the 5th and 9th entries go up.
        const size_t pages = std::max<size_t>(1, (e + 1 + m_maxKeys) / (m_maxKeys + 1u));
        const size_t kept = e - (pages - 1);
        std::vector<Item> up;
        uint32_t lastPage = 0;
        size_t next = 0;
        for (size_t p = 0; p < pages; ++p) {
            const size_t take = kept / pages + (p < kept % pages ? 1 : 0);
            pageEntries.clear();
            pageLefts.clear();
            for (size_t i = 0; i < take; ++i) {
                pageEntries.push_back(items[next + i].entry);
                pageLefts.push_back(items[next + i].left);
            }
            const bool lastOfLevel = p + 1 == pages;
            lastPage =
                writePage(pageEntries, pageLefts,
                          level == 0 ? 0 : (lastOfLevel ? rightmost : items[next + take].left));
            next += take;
            if (p + 1 < pages) {
                // The separator after this page goes up, with this page as its left child.
                up.push_back({items[next].entry, lastPage});
                ++next;
            }
        }
        if (pages == 1) {
            m_root = lastPage;
            break;
        }
        rightmost = lastPage;
        items = std::move(up);
    }
    HeaderWrite();
}

// Writes the tag's pages from the table's sorted keys and then the header.
void QDobjNTXTag::buildFromTable()
{
    if (m_unique) {
        // The number of distinct keys is known only at the end.
        std::vector<Entry> entries;
        ForEachSortedTableKey(m_keyLength + 1, m_ascending, false,
                              [&](TqdVariant &key, int32_t record) {
                                  entries.emplace_back(std::string(key.Bytes()), record);
                              });
        writeTree(entries);
        return;
    }
    // Every key is taken: the leaves are written as the keys come, filled as
    // writeTree fills them; the separators between them make the level above.
    size_t count = 0, pages = 0, kept = 0, page = 0;
    std::vector<Entry> leaf, separators;
    std::vector<const Entry *> leafEntries;
    std::vector<uint32_t> zeros(m_maxKeys, 0), lefts;
    uint32_t lastPage = 0;
    bool separatorNext = false;
    ForEachSortedTableKey(
        m_keyLength + 1, m_ascending, false,
        [&](TqdVariant &key, int32_t record) {
            // Right after each full leaf, the next key becomes the separator between that leaf and
            // the next one, with the leaf just written as its left page.
            if (separatorNext) {
                separators.emplace_back(std::string(key.Bytes()), record);
                lefts.push_back(lastPage);
                separatorNext = false;
                return;
            }
            leaf.emplace_back(std::string(key.Bytes()), record);
            // The fill of leaf number page follows writeTree's rule. Because it divides by pages,
            // the count callback must set pages before the first key arrives.
            const size_t take = kept / pages + (page < kept % pages ? 1 : 0);
            if (leaf.size() < take) return;
            leafEntries.clear();
            for (const Entry &e : leaf) leafEntries.push_back(&e);
            lastPage = writePage(leafEntries, zeros, 0);
            leaf.clear();
            separatorNext = ++page < pages;
        },
        [&](size_t keys) {
            // The total key count fixes the number of leaves and how many keys stay in them,
            // exactly as writeTree computes for its level 0.
            count = keys;
            pages = std::max<size_t>(1, (count + 1 + m_maxKeys) / (m_maxKeys + 1u));
            kept = count - (pages - 1);
            leaf.reserve(m_maxKeys);
        });
    // With no keys, writeTree writes one empty root leaf and the header.
    if (count == 0) {
        writeTree({});
        return;
    }
    // Every leaf must have been written and no separator may still be awaited; otherwise the
    // counts disagreed.
    if (page != pages || separatorNext) m_file.Corrupted();
    if (pages == 1) {
        m_root = lastPage;
        HeaderWrite();
        return;
    }
    // The separators, with their left leaves and the last leaf as rightmost child, make up level 1
    // and the levels above it.
    writeTree(separators, &lefts, 1, lastPage);
}

// Sets the expressions and the order, derives the key type, width and decimals from one evaluated
// key, zeroes the header page, then builds the tag.
void QDobjNTXTag::TagCreate(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                            bool unique)
{
    m_keyExpr = keyExpr;
    m_forExpr = forExpr;
    ForExprCompile();
    m_ascending = ascending;
    m_descendingCompare = !ascending;
    m_unique = unique;
    KeyExprCompile();
    TqdVariant probe;
    KeyEvaluate(probe);
    int length = 8;
    m_decimals = 0;
    switch (probe.Type()) {
    case TqdVarType::Float: {
        m_keyType = 'N';
        QDO_dBHandler &t = m_file.Table();
        // A numeric key that is a bare non-date field takes that field's width (1 to 250) and
        // decimals (at most width - 1); any other numeric expression gets width 18 with 4
        // decimals.
        const int field = fieldOfExpression(t, keyExpr);
        length = 18;
        m_decimals = 4;
        if (field > 0 && t.FieldType(field) != 'D') {
            length = std::clamp(t.FieldLen(field), 1, 250);
            m_decimals = static_cast<uint16_t>(std::clamp(t.FieldDec(field), 0, length - 1));
        }
        break;
    }
    case TqdVarType::Date: m_keyType = 'D'; break;
    default:
        m_keyType = 'C';
        // Character keys are as wide as the evaluated probe text, clamped to 1 to 250; dates keep
        // width 8.
        length = std::clamp<int>(static_cast<int>(probe.AsText().size()), 1, 250);
        break;
    }
    computeLayout(length);
    // The header page is zeroed before building; writeTree or the single-leaf path writes the real
    // header last.
    std::array<uint8_t, PageSize> zero{};
    m_file.WriteBytes(0, zero.data(), PageSize);
    buildFromTable();
}

// ---- file

QDobjNTXFile::QDobjNTXFile(QDO_dBHandler &table, const std::string &fileName, bool create)
    : QDobjIndexFile(table, QdDefaultExtension(fileName, ".ntx"), create)
{
    // The file holds exactly one tag, kept both in the shared tag list and as m_ntxTag.
    auto tag = std::make_unique<QDobjNTXTag>(*this);
    m_ntxTag = tag.get();
    m_tags.push_back(std::move(tag));
    // A new file starts allocating at offset 0 until AddTag moves past the header; an existing
    // file has its header read and checked.
    if (create)
        m_nextFree = 0;
    else
        m_ntxTag->HeaderRead();
}

void QDobjNTXFile::AddTag(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                          bool unique)
{
    m_nextFree = PageSize;  // the header takes offset 0
    m_ntxTag->ResetUpdateCounter();
    m_ntxTag->TagCreate(keyExpr, forExpr, ascending, unique);
}

// Computed lazily from the file size rounded up to whole pages, and never below the first page
// after the header; a file 2.5 pages long yields the start of page 3.
int64_t QDobjNTXFile::NextFree()
{
    if (m_nextFree < 0) {
        const uint64_t size = FileSize();
        m_nextFree = static_cast<int64_t>((size + PageSize - 1) / PageSize * PageSize);
        if (m_nextFree < PageSize) m_nextFree = PageSize;
    }
    return m_nextFree;
}

uint32_t QDobjNTXFile::NewPage()
{
    const int64_t offset = NextFree();
    // Offsets are 32-bit, so a page that would end beyond that range is reported as corruption.
    if (offset > int64_t(0xFFFFFFFFu) - PageSize) Corrupted();
    m_nextFree = offset + PageSize;
    return static_cast<uint32_t>(offset);
}

void QDobjNTXFile::UpdateKeys(int record)
{
    // The update counter is advanced and the header written before the base class changes any
    // keys.
    m_ntxTag->AdvanceUpdateCounter();
    m_ntxTag->HeaderWrite();
    QDobjIndexFile::UpdateKeys(record);
}

// Empties the index under a whole-file lock when the disk is shared, releasing the lock on both
// normal and exceptional exit.
void QDobjNTXFile::Zap()
{
    QDO_DiskFile &disk = Disk();
    const bool locked = disk.IsShared() && disk.LockWholeFile();
    try {
        m_ntxTag->ReleasePages();
        // Only two pages remain, the header and a zeroed root at offset PageSize; later pages are
        // allocated after them.
        disk.Truncate(2 * PageSize);
        m_ntxTag->SetRoot(PageSize);
        m_nextFree = 2 * PageSize;
        m_ntxTag->ResetUpdateCounter();
        m_ntxTag->HeaderWrite();
        std::array<uint8_t, PageSize> zero{};
        WriteBytes(PageSize, zero.data(), PageSize);
    } catch (...) {
        if (locked) disk.Unlock();
        throw;
    }
    if (locked) disk.Unlock();
}

// Builds the tag again from the table using its own expressions and flags. Zap takes and releases
// its own lock before this one is taken.
void QDobjNTXFile::Rebuild()
{
    Zap();
    QDO_DiskFile &disk = Disk();
    const bool locked = disk.IsShared() && disk.LockWholeFile();
    try {
        m_ntxTag->TagCreate(m_ntxTag->KeyExpression(), m_ntxTag->ForExpression(),
                            m_ntxTag->Ascending(), m_ntxTag->Unique());
    } catch (...) {
        if (locked) disk.Unlock();
        throw;
    }
    if (locked) disk.Unlock();
}
