/*
 * Sorts pairs of key and record number by turning each key into bytes whose unsigned byte order is
 * the sort order, then sorting fixed-size batches and merging them. AddKey encodes text, float,
 * date and raw keys with the record number appended big-endian, so equal keys are ordered by
 * record number. Every RunKeys items are closed into one sorted run. The first FirstKey or NextKey
 * call ends the input and puts the runs in a heap. After that, each NextKey decodes the smallest
 * remaining key and advances its run, and AddKey raises.
 */
#include "tablelib/index/TqdSort.h"

#include "tablelib/core/QdMessages.h"

#include <algorithm>
#include <cstring>

namespace {

void putBigEndian(uint8_t *out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}

uint64_t getBigEndian(std::string_view in)
{
    uint64_t v = 0;
    for (char c : in) v = v << 8 | static_cast<unsigned char>(c);
    return v;
}

constexpr uint64_t SignBit = 0x8000000000000000ull;

}  // namespace

TqdSort::TqdSort(int keyLength, bool unique, bool ascending, const unsigned char *collation)
    : m_unique(unique), m_ascending(ascending), m_maxKeyLength(keyLength), m_collation(collation)
{
    if (keyLength < 1 || keyLength > MaxKeyLength)
        QdRaise(qdmsg::SortKeyLength, {std::to_string(MaxKeyLength), std::to_string(keyLength)});
}

TqdSort::~TqdSort() = default;

uint8_t TqdSort::weight(uint8_t b, bool inKey) const
{
    return (inKey && m_collation) ? m_collation[b] : b;
}

void TqdSort::ExpectKeys(size_t count)
{
    // Key bytes are reserved only up to a bound; beyond it the arena grows.
    constexpr size_t MaxReserved = size_t(256) << 20;
    const size_t keyBytes = static_cast<size_t>(m_maxKeyLength) + 4;
    // Arena bytes are reserved only when keys may not fit in the item. For example, a 12-byte key
    // length gives 16 bytes with the record number, all inline, so nothing is reserved unless a
    // collation is set.
    const size_t bytes = (m_collation || keyBytes > InlineBytes) ? count * keyBytes : 0;
    m_items.reserve(m_items.size() + count);
    if (bytes <= MaxReserved) m_arena.reserve(m_arena.size() + bytes);
}

std::string_view TqdSort::keyOf(const Item &item, char *buffer) const
{
    const size_t length = lengthOf(item);
    // where keeps the arena offset from bit 16 up, the length in bits 8-15 and the type code in
    // bits 0-7.
    if (inArena(item)) return {m_arena.data() + (item.where >> 16), length};
    putBigEndian(reinterpret_cast<uint8_t *>(buffer), item.hi, 8);
    putBigEndian(reinterpret_cast<uint8_t *>(buffer) + 8, item.lo, 8);
    return {buffer, length};
}

void TqdSort::AddKey(const TqdVariant &value, int32_t recNo)
{
    if (!m_accepting) QdRaise(qdmsg::SortKeysAfterRetrieval);
    if (static_cast<int64_t>(value.Length()) > m_maxKeyLength)
        QdRaise(qdmsg::SortKeyLength,
                {std::to_string(m_maxKeyLength), std::to_string(value.Length())});

    uint8_t key[MaxKeyLength + 8];
    size_t length = 0;
    uint8_t code = 0;
    switch (value.Type()) {
    case TqdVarType::Text: {
        std::string_view text = value.Bytes();
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        std::memcpy(key, text.data(), text.size());
        length = text.size();
        code = CodeText;
        break;
    }
    case TqdVarType::Float: {
        // The double's bits big-endian, ordered as unsigned bytes: positive
        // numbers get the sign bit set, negative ones every bit inverted.
        // All 8 bytes are kept, so the record number never competes with
        // bytes of the number.
        uint64_t bits = 0;
        const double x = value.AsFloat();
        std::memcpy(&bits, &x, 8);
        // Example: 1.0 (3FF0...) becomes BFF0..., 0.0 becomes 8000..., -1.0 (BFF0...) becomes
        // 400F..., and -2.0 (C000...) becomes 3FFF..., below -1.0, as it should be.
        bits = (bits & SignBit) ? ~bits : (bits | SignBit);
        putBigEndian(key, bits, 8);
        length = 8;
        code = CodeFloat;
        break;
    }
    case TqdVarType::Date:
        putBigEndian(key, static_cast<uint32_t>(value.AsJulian()), 4);
        length = 4;
        code = CodeDate;
        break;
    case TqdVarType::Raw: {
        const std::string_view bytes = value.Bytes();
        std::memcpy(key, bytes.data(), bytes.size());
        length = bytes.size();
        code = CodeRaw;
        break;
    }
    default: QdRaise(qdmsg::VariantNotSortable);
    }
    putBigEndian(key + length, static_cast<uint32_t>(recNo), 4);
    length += 4;

    // The offset is the arena size before this key is inserted, where its bytes will start. The
    // length fits in its 8 bits, since the longest key is 240 text bytes plus 4, i.e. 244.
    Item item{0, 0, uint64_t(m_arena.size()) << 16 | length << 8 | code};
    if (!m_collation) {
        // Without a collation the first sixteen bytes, zero-padded, fill hi and lo, so most
        // comparisons are two integer compares. With a collation both stay zero and every
        // comparison falls through to compareKeys.
        for (size_t i = 0; i < 8; ++i) item.hi = item.hi << 8 | (i < length ? key[i] : 0);
        for (size_t i = 8; i < 16; ++i) item.lo = item.lo << 8 | (i < length ? key[i] : 0);
    }
    if (inArena(item)) m_arena.insert(m_arena.end(), key, key + length);
    m_items.push_back(item);
    ++m_keyCount;
    // Runs close at exactly RunKeys pending items, so no run holds more than 65536 keys.
    if (m_items.size() - m_runBegin >= RunKeys) closeRun();
}

int TqdSort::compareKeys(const std::string_view a, uint8_t aCode, const std::string_view b,
                         uint8_t bCode) const
{
    // Byte order, text bytes of the key proper by their collation weight.
    const size_t n = std::min(a.size(), b.size());
    if (!m_collation) {
        const int c = std::memcmp(a.data(), b.data(), n);
        if (c != 0) return c < 0 ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }
    // Collation weights apply only at positions inside the text of both keys. Record-number bytes
    // and bytes of non-text keys compare raw.
    const size_t aProper = aCode == CodeText ? a.size() - 4 : 0;
    const size_t bProper = bCode == CodeText ? b.size() - 4 : 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = weight(static_cast<uint8_t>(a[i]), i < aProper && i < bProper);
        const uint8_t y = weight(static_cast<uint8_t>(b[i]), i < aProper && i < bProper);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool TqdSort::before(const Item &a, const Item &b) const
{
    // Descending is the exact reverse of ascending, record numbers included.
    int c = 0;
    if (a.hi != b.hi) {
        c = a.hi < b.hi ? -1 : 1;
    } else if (a.lo != b.lo) {
        c = a.lo < b.lo ? -1 : 1;
    } else if (!inArena(a) && !inArena(b)) {
        // Equal padded bytes: the shorter key is a prefix of the other.
        c = lengthOf(a) < lengthOf(b) ? -1 : (lengthOf(a) > lengthOf(b) ? 1 : 0);
    } else {
        char x[InlineBytes], y[InlineBytes];
        c = compareKeys(keyOf(a, x), codeOf(a), keyOf(b, y), codeOf(b));
    }
    return m_ascending ? c < 0 : c > 0;
}

void TqdSort::closeRun()
{
    if (m_items.size() == m_runBegin) return;
    const auto first = m_items.begin() + static_cast<std::ptrdiff_t>(m_runBegin);
    // Only the items from m_runBegin on are sorted; earlier runs stay untouched.
    std::sort(first, m_items.end(), [this](const Item &a, const Item &b) { return before(a, b); });
    m_runs.push_back({m_runBegin, m_items.size()});
    m_runBegin = m_items.size();
}

bool TqdSort::heapAfter(size_t a, size_t b) const
{
    const Item &x = m_items[m_runs[a].at];
    const Item &y = m_items[m_runs[b].at];
    if (before(x, y)) return false;
    if (before(y, x)) return true;
    return a > b;  // a tie takes the earlier run first
}

bool TqdSort::FirstKey(TqdVariant &value, int32_t &recNo)
{
    if (m_accepting) {
        closeRun();
        m_accepting = false;
        m_heap.clear();
        for (size_t i = 0; i < m_runs.size(); ++i) m_heap.push_back(i);
        // Under this comparator a run ranks lower when its current key comes later, so the heap
        // front is the run whose key comes first.
        std::make_heap(m_heap.begin(), m_heap.end(),
                       [this](size_t a, size_t b) { return heapAfter(a, b); });
    }
    // When no key was added, closeRun made no run, and the first call answers false.
    if (m_runs.empty()) return false;
    return NextKey(value, recNo);
}

bool TqdSort::NextKey(TqdVariant &value, int32_t &recNo)
{
    if (m_accepting) return FirstKey(value, recNo);
    if (m_heap.empty()) return false;
    const auto after = [this](size_t a, size_t b) { return heapAfter(a, b); };
    const size_t run = m_heap.front();
    const Item &item = m_items[m_runs[run].at];

    char buffer[InlineBytes];
    const std::string_view key = keyOf(item, buffer);
    const std::string_view body = key.substr(0, key.size() - 4);
    // The last four key bytes are the record number and the body is everything before them; text
    // bodies come back without their trailing blanks.
    recNo = static_cast<int32_t>(static_cast<uint32_t>(getBigEndian(key.substr(key.size() - 4))));
    switch (codeOf(item)) {
    case CodeText: value.SetText(body); break;
    case CodeFloat: {
        uint64_t bits = getBigEndian(body);
        // This undoes AddKey's mapping: a set sign bit marks a number that was non-negative, whose
        // bits only had the sign bit added.
        bits = (bits & SignBit) ? (bits & ~SignBit) : ~bits;
        double x;
        std::memcpy(&x, &bits, 8);
        value.SetFloat(x);
        break;
    }
    case CodeDate:
        value.SetDate(static_cast<int32_t>(static_cast<uint32_t>(getBigEndian(body))));
        break;
    default: value.SetRaw(body); break;
    }

    // The run moves on: it sinks to its place, or leaves the heap when done.
    std::pop_heap(m_heap.begin(), m_heap.end(), after);
    // pop_heap parks the run's index at the back. push_heap puts it back with its next item as its
    // key, or pop_back drops it when the run is finished.
    if (++m_runs[run].at < m_runs[run].end)
        std::push_heap(m_heap.begin(), m_heap.end(), after);
    else
        m_heap.pop_back();
    // The last key returned is kept only for unique sorts, for NextDistinctKey to compare against.
    if (m_unique) {
        m_last = value;
        m_hasLast = true;
    }
    return true;
}

bool TqdSort::NextDistinctKey(TqdVariant &value, int32_t &recNo)
{
    if (!m_unique) return NextKey(value, recNo);
    // The previous key is captured once, before the loop. Later keys equal to it, as CompareKey
    // judges under the sort's collation, are skipped. Example: after A(1), the keys A(2) and B(3)
    // make NextDistinctKey skip A(2) and yield B(3).
    const bool hadPrevious = m_hasLast;
    const TqdVariant previous = m_last;
    for (;;) {
        if (!NextKey(value, recNo)) return false;
        if (!hadPrevious) return true;
        int matched = 0;
        if (value.CompareKey(&previous, matched, m_collation, -1) != 0) return true;
    }
}
