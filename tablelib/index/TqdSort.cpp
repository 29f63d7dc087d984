#include "tablelib/index/TqdSort.h"

#include "tablelib/core/QdMessages.h"

#include <cstring>

namespace {

void putBigEndian(std::string &out, uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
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
    m_blocks.push_back(std::make_unique<Node[]>(BlockNodes));
}

TqdSort::~TqdSort() = default;

TqdSort::Node &TqdSort::node(uint32_t index)
{
    if (index == 0) return m_root;
    const uint32_t i = index - 1;
    return m_blocks[i / BlockNodes][i % BlockNodes];
}

uint32_t TqdSort::newNode()
{
    const uint32_t i = m_nodesUsed++;
    if (i / BlockNodes >= m_blocks.size()) m_blocks.push_back(std::make_unique<Node[]>(BlockNodes));
    m_blocks[i / BlockNodes][i % BlockNodes] = Node{};
    return i + 1;
}

uint8_t TqdSort::weight(uint8_t b, bool inKey) const
{
    return (inKey && m_collation) ? m_collation[b] : b;
}

void TqdSort::AddKey(const TqdVariant &value, int32_t recNo)
{
    if (!m_accepting) QdRaise(qdmsg::SortKeysAfterRetrieval);
    if (static_cast<int64_t>(value.Length()) > m_maxKeyLength)
        QdRaise(qdmsg::SortKeyLength,
                {std::to_string(m_maxKeyLength), std::to_string(value.Length())});

    std::string key;
    uint8_t code = 0;
    switch (value.Type()) {
    case TqdVarType::Text: {
        std::string_view text = value.Bytes();
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        key.assign(text);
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
        bits = (bits & SignBit) ? ~bits : (bits | SignBit);
        putBigEndian(key, bits, 8);
        code = CodeFloat;
        break;
    }
    case TqdVarType::Date:
        putBigEndian(key, static_cast<uint32_t>(value.AsJulian()), 4);
        code = CodeDate;
        break;
    case TqdVarType::Raw:
        key.assign(value.Bytes());
        code = CodeRaw;
        break;
    default: QdRaise(qdmsg::VariantNotSortable);
    }
    const size_t keyProper = code == CodeText ? key.size() : 0;
    putBigEndian(key, static_cast<uint32_t>(recNo), 4);

    // Node memory is bounded: write the trie out when this key might not fit.
    if (m_nodesUsed + key.size() >= static_cast<size_t>(MaxBlocks) * BlockNodes) writeRun();
    insert(key, keyProper, code);
    ++m_keyCount;
}

void TqdSort::insert(const std::string &key, size_t keyProper, uint8_t code)
{
    uint32_t current = 0;  // the root
    size_t pos = 0;
    while (pos < key.size()) {
        const uint8_t b = static_cast<uint8_t>(key[pos]);
        // A first child holding inline bytes gives its first one to a new
        // only child.
        const uint32_t first = node(current).child;
        if (first && node(first).inlineCount > 0) {
            const uint32_t split = newNode();
            Node &c = node(first);
            Node &m = node(split);
            m.byte = c.inlineBytes[0];
            m.inlineCount = static_cast<uint8_t>(c.inlineCount - 1);
            std::memcpy(m.inlineBytes, c.inlineBytes + 1, m.inlineCount);
            m.typeCode = c.typeCode;
            m.child = c.child;
            m.end = c.end;
            c.child = split;
            c.inlineCount = 0;
            c.end = false;
            c.sibling = 0;
        }

        // Find the byte in the level's sibling list (ascending or descending
        // by weight).
        const bool inKey = pos < keyProper;
        const uint8_t w = weight(b, inKey);
        uint32_t prev = 0;
        uint32_t at = node(current).child;
        while (at) {
            const uint8_t aw = weight(node(at).byte, inKey);
            if (aw == w || (m_ascending ? aw > w : aw < w)) break;
            prev = at;
            at = node(at).sibling;
        }
        if (at && weight(node(at).byte, inKey) == w) {
            current = at;
            ++pos;
            continue;
        }
        const bool onlyNode = node(current).child == 0;
        const uint32_t fresh = newNode();
        Node &n = node(fresh);
        n.byte = b;
        n.typeCode = code;
        n.sibling = at;
        if (prev)
            node(prev).sibling = fresh;
        else
            node(current).child = fresh;
        ++pos;
        if (onlyNode) {
            while (n.inlineCount < 4 && pos < key.size())
                n.inlineBytes[n.inlineCount++] = static_cast<uint8_t>(key[pos++]);
        }
        current = fresh;
    }
    node(current).end = true;
    node(current).typeCode = code;
}

void TqdSort::emit(uint32_t index, std::string &buffer, TqdPageCollection &run)
{
    for (uint32_t at = index; at; at = node(at).sibling) {
        const Node &n = node(at);
        const size_t mark = buffer.size();
        buffer.push_back(static_cast<char>(n.byte));
        buffer.append(reinterpret_cast<const char *>(n.inlineBytes), n.inlineCount);
        // A key that is a prefix of others comes before them ascending and
        // after them descending.
        if (n.end && m_ascending) run.Add(n.typeCode, buffer);
        if (n.child) emit(n.child, buffer, run);
        if (n.end && !m_ascending) run.Add(n.typeCode, buffer);
        buffer.resize(mark);
    }
}

void TqdSort::writeRun()
{
    if (!m_root.child) return;
    auto run = std::make_unique<TqdPageCollection>();
    std::string buffer;
    emit(m_root.child, buffer, *run);
    run->Rewind();
    m_runs.push_back(std::move(run));
    m_root = Node{};
    m_nodesUsed = 0;
}

bool TqdSort::FirstKey(TqdVariant &value, int32_t &recNo)
{
    if (m_accepting) {
        writeRun();
        m_blocks.clear();
        m_accepting = false;
    }
    if (m_runs.empty()) return false;
    return NextKey(value, recNo);
}

int TqdSort::compareKeys(const std::string_view a, uint8_t aCode, const std::string_view b,
                         uint8_t bCode) const
{
    // Byte order, text bytes of the key proper by their collation weight.
    const size_t aProper = aCode == CodeText ? a.size() - 4 : 0;
    const size_t bProper = bCode == CodeText ? b.size() - 4 : 0;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = weight(static_cast<uint8_t>(a[i]), i < aProper && i < bProper);
        const uint8_t y = weight(static_cast<uint8_t>(b[i]), i < aProper && i < bProper);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool TqdSort::NextKey(TqdVariant &value, int32_t &recNo)
{
    if (m_accepting) return FirstKey(value, recNo);
    TqdPageCollection *best = nullptr;
    for (auto &run : m_runs) {
        if (run->Exhausted()) continue;
        if (!best) {
            best = run.get();
            continue;
        }
        const int c = compareKeys(run->CurrentKey(), run->CurrentType(), best->CurrentKey(),
                                  best->CurrentType());
        if (m_ascending ? c < 0 : c > 0) best = run.get();  // a tie keeps the earlier run
    }
    if (!best) return false;

    const std::string_view key = best->CurrentKey();
    const std::string_view body = key.substr(0, key.size() - 4);
    recNo = static_cast<int32_t>(static_cast<uint32_t>(getBigEndian(key.substr(key.size() - 4))));
    switch (best->CurrentType()) {
    case CodeText: value.SetText(body); break;
    case CodeFloat: {
        uint64_t bits = getBigEndian(body);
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
    best->Advance();
    m_last = value;
    m_hasLast = true;
    return true;
}

bool TqdSort::NextDistinctKey(TqdVariant &value, int32_t &recNo)
{
    const bool hadPrevious = m_hasLast;
    const TqdVariant previous = m_last;
    for (;;) {
        if (!NextKey(value, recNo)) return false;
        if (!m_unique || !hadPrevious) return true;
        int matched = 0;
        if (value.CompareKey(&previous, matched, m_collation, -1) != 0) return true;
    }
}
