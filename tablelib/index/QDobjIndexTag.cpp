/*
 * Keeps one index tag's place in a paged key tree and changes that tree. The place is m_path, the
 * pages from the root down to a leaf, each with its current entry. Seeks (seekFrom with
 * firstNotAbove) and moves (toFirst, toLast, stepNext, stepPrior) rebuild or walk that path, and
 * takeCurrent copies the leaf entry into m_current. KeyAdd and KeyDelete edit the leaf and push
 * splits or removals upward through fixOverflow and removeAt. While the file keeps pages and no
 * build runs, decoded pages move between m_path and m_decoded, and the file's page generation
 * decides which of them may be reused. Every seek needs the root loaded first, through RootLoad.
 */
#include "tablelib/index/QDobjIndexTag.h"

#include "tablelib/core/QdScope.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QDobjIndexFile.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/index/TqdSort.h"

#include <algorithm>
#include <cstring>
#include <utility>

QDobjIndexTag::QDobjIndexTag(QDobjIndexFile &file) : m_file(file) {}

QDobjIndexTag::~QDobjIndexTag() = default;

void QDobjIndexTag::KeyExprCompile()
{
    m_keyHandler.reset();
    // A handler is made even for an empty expression; KeyEvaluate then reports false when it has
    // no tree.
    m_keyHandler = std::make_unique<TqdExpHandler>(&m_file.Table().ExpLink(), false, m_keyExpr);
}

void QDobjIndexTag::ForExprCompile()
{
    m_forHandler.reset();
    // Without a FOR expression the handler stays null and ForEvaluate returns false, so callers
    // check HasFor first.
    if (!m_forExpr.empty())
        m_forHandler = std::make_unique<TqdExpHandler>(&m_file.Table().ExpLink(), false, m_forExpr);
}

bool QDobjIndexTag::ForEvaluate()
{
    if (!m_forHandler || !m_forHandler->HasTree()) return false;
    TqdVariant result;
    m_forHandler->EvaluateTyped(result);
    // A result that is not logical, such as a number, counts as false.
    return result.Type() == TqdVarType::Logical && result.AsBoolean();
}

bool QDobjIndexTag::KeyEvaluate(TqdVariant &key)
{
    if (!m_keyHandler || !m_keyHandler->HasTree()) return false;
    // Cleared so that no part of the caller's earlier value survives the evaluation.
    key.Clear();
    m_keyHandler->EvaluateTyped(key);
    return true;
}

int QDobjIndexTag::compare(const TqdVariant &search, const QDobjIndexKeyData &entry,
                           int prefix) const
{
    int matched = 0;
    // prefix -1 compares the whole key; 0 lets a stored key that begins with the search text
    // compare equal. The matched count is not used.
    const int result = search.Compare(&entry.value, matched, nullptr, prefix);
    // A descending tag turns, for example, 1 into -1, so every seek and every scope check moves
    // the other way.
    return m_descendingCompare ? -result : result;
}

void QDobjIndexTag::ForEachSortedTableKey(size_t keyWidth, bool ascending, bool adjustSorted,
                                          const std::function<void(TqdVariant &, int32_t)> &take,
                                          const std::function<void(size_t)> &counted)
{
    QDO_dBHandler &t = m_file.Table();
    const int count = t.RecordCount();
    // For an empty table nothing is reported and neither take nor counted is called.
    if (count <= 0) return;
    TqdSort sort(keyWidth, m_unique, ascending);
    sort.ExpectKeys(static_cast<size_t>(t.RecordCount()));
    ReportProgress(-1, 1, count);
    // Records are visited in record-number order, so each key goes to the sort with its record.
    for (int record = 1; record <= count; ++record) {
        t.GoRecord(record);
        ReportProgress(1, record, 0);
        // Records that fail the FOR condition are skipped but still count as one progress step
        // each.
        if (HasFor() && !ForEvaluate()) continue;
        TqdVariant key;
        KeyEvaluate(key);
        // Keys go to the sort adjusted and then in the format's sort form; adjustSorted applies
        // KeyAdjust again once they come back out.
        KeyAdjust(key, true);
        KeyToSort(key);
        sort.AddKey(key, record);
    }
    TqdVariant value;
    int32_t record = 0;
    ReportProgress(0, 0, 0);
    ReportProgress(-1, 2, sort.KeyCount());
    // Called before the first take, with the number of keys the sort holds.
    if (counted) counted(static_cast<size_t>(sort.KeyCount()));
    int fetched = 0;
    // Only distinct keys come back, so a unique tag's duplicate keys never reach take.
    for (bool more = sort.FirstKey(value, record); more;
         more = sort.NextDistinctKey(value, record)) {
        ReportProgress(2, ++fetched, 0);
        if (adjustSorted) KeyAdjust(value, true);
        take(value, record);
    }
    ReportProgress(0, 0, 0);
}

void QDobjIndexTag::ReportProgress(int kind, int value, int total)
{
    m_file.Table().Progress(kind, value, total);
}

bool QDobjIndexTag::SetScope(const std::string *low, const std::string *high, bool prefix)
{
    const bool was = ScopeActive();
    // A null bound turns that side off; two null bounds clear the scope.
    m_scopeLowOn = low != nullptr;
    m_scopeHighOn = high != nullptr;
    // The prefix rule applies only to the high bound; the low bound is always compared exactly.
    m_scopePrefix = prefix ? 0 : -1;
    if (low) {
        m_scopeLow.SetText(*low);
        // Bounds are stored adjusted, so compare can set them directly against stored keys.
        KeyAdjust(m_scopeLow, true);
    }
    if (high) {
        m_scopeHigh.SetText(*high);
        KeyAdjust(m_scopeHigh, true);
    }
    // Clearing a scope that was already clear returns false; replacing an active scope returns
    // true even with the same bounds.
    return was || ScopeActive();
}

int QDobjIndexTag::scopeSide(const QDobjIndexKeyData &key) const
{
    // A key is below the scope when the low bound compares greater than it.
    if (m_scopeLowOn && compare(m_scopeLow, key, -1) > 0) return -1;
    // With prefix 0, a key that begins with the high bound compares equal and so stays inside.
    if (m_scopeHighOn && compare(m_scopeHigh, key, m_scopePrefix) < 0) return 1;
    return 0;
}

// ---- the page path

void QDobjIndexTag::ReleasePages()
{
    // Pages that are still unchanged go back to the decoded pages instead of being dropped.
    truncatePath(0);
}

void QDobjIndexTag::RootLoad(int mode)
{
    // The old path is given up first, so that its pages, the root among them, can be reused by the
    // read that follows.
    truncatePath(0);
    QDobjIndexKey root;
    readPage(m_root, root);
    m_path.push_back(std::move(root));
    if (mode == 0) {
        // Top of the tag; TagSkip honours a low scope bound and loads the root again itself.
        TagSkip(-3);
    } else if (mode == 1) {
        const QDO_dBHandler &t = m_file.Table();
        TqdVariant key;
        // The record must exist, the tree must hold keys and the key must evaluate; otherwise the
        // position falls back to the top.
        if (t.RecNo() >= 1 && t.RecNo() <= t.RecordCount() && !m_path[0].keys.empty() &&
            KeyEvaluate(key)) {
            KeyAdjust(key, true);
            // An exact seek with the record as hint: record-ordered tags compare record numbers,
            // others compare the leaf link.
            const int r = seekFrom(0, key, t.RecNo(), -1);
            // 0 means the entry of this very record was found, so the path already stands on it.
            if (r == 0) {
                takeCurrent();
                m_bof = m_eof = false;
                return;
            }
        }
        TagSkip(-3);
    }
}

void QDobjIndexTag::Load()
{
    RootLoad(0);
}

namespace {
// Decoded pages: enough for the interior of any tree and many leaves.
constexpr size_t MaxDecoded = 16384;
}  // namespace

// A decoded page moves onto the path and back when the path leaves it
// (truncatePath), so that a seek copies no page.
void QDobjIndexTag::readPage(uint32_t page, QDobjIndexKey &list)
{
    // Without page keeping, or during a build, the map is given back with its buckets and the page
    // is read straight from the file.
    if (!m_file.KeepsPages() || m_building) {
        if (!m_decoded.empty()) m_decoded = {};
        PageRead(page, list);
        return;
    }
    // The file was written since these pages were decoded, so none of them can be reused. A map
    // of, say, 1000 buckets holding 100 pages is replaced, since 1000 is more than 4 × 100; a
    // smaller one is cleared.
    if (m_decodedGeneration != m_file.PageGeneration()) {
        // Written since: a small map is emptied, a large one given back.
        if (m_decoded.bucket_count() > 64 && m_decoded.bucket_count() > 4 * m_decoded.size())
            m_decoded = {};
        else
            m_decoded.clear();
        m_decodedGeneration = m_file.PageGeneration();
    }
    const auto it = m_decoded.find(page);
    if (it != m_decoded.end()) {
        // The page moves onto the path and leaves the map, so one decoded page is never in both at
        // once.
        list = std::move(it->second);
        m_decoded.erase(it);
    } else {
        PageRead(page, list);
        // Reading may have written nothing, but check rather than assume.
        if (m_decodedGeneration != m_file.PageGeneration()) return;
    }
    // A page from the map still carries the current entry it had on an earlier path.
    list.current = -1;
    // A page whose stored number differs from the one asked for is never filed back under that
    // number.
    list.decodedAt = list.page == page ? m_decodedGeneration : QDobjIndexKey::NotCached;
}

void QDobjIndexTag::truncatePath(size_t keep)
{
    // The same conditions under which readPage uses the map.
    const bool caching = m_file.KeepsPages() && !m_building;
    while (m_path.size() > keep) {
        QDobjIndexKey &p = m_path.back();
        // A page goes back only when it was decoded at the generation both the file and the map
        // hold now. Leaves stop going back once MaxDecoded pages are kept; interior pages always
        // go back.
        if (caching && p.decodedAt != QDobjIndexKey::NotCached &&
            p.decodedAt == m_file.PageGeneration() && p.decodedAt == m_decodedGeneration &&
            (m_decoded.size() < MaxDecoded || !p.leaf))
            m_decoded.try_emplace(p.page, std::move(p));
        m_path.pop_back();
    }
}

void QDobjIndexTag::forgetPathPages()
{
    // Pages edited in memory may no longer match the file even while the generation still matches.
    for (QDobjIndexKey &p : m_path) p.decodedAt = QDobjIndexKey::NotCached;
}

void QDobjIndexTag::descend(size_t level)
{
    QDobjIndexKey &parent = m_path[level];
    // A path of MaxDepth pages means a deeper tree than any valid file holds.
    if (m_path.size() >= MaxDepth) m_file.Corrupted();
    // The child number is read before truncatePath and push_back, since push_back may move the
    // vector and leave parent dangling.
    const uint32_t child = parent.keys[static_cast<size_t>(parent.current)].link;
    truncatePath(level + 1);
    QDobjIndexKey page;
    readPage(child, page);
    // Below an interior page there is never an empty page.
    if (page.keys.empty()) m_file.Corrupted();
    m_path.push_back(std::move(page));
}

void QDobjIndexTag::takeCurrent()
{
    const QDobjIndexKey &leaf = m_path.back();
    const QDobjIndexKeyData &entry = leaf.keys[static_cast<size_t>(leaf.current)];
    m_current = entry;
    // A leaf entry's link is its record number.
    m_current.record = static_cast<int32_t>(entry.link);
}

bool QDobjIndexTag::toFirst()
{
    // Only the root stays. An empty root means an empty tree; a page below it is never empty,
    // since descend rejects that.
    truncatePath(1);
    for (size_t level = 0;; ++level) {
        QDobjIndexKey &page = m_path[level];
        if (page.keys.empty()) {
            page.current = -1;
            return false;
        }
        page.current = 0;
        if (page.leaf) return true;
        descend(level);
    }
}

bool QDobjIndexTag::toLast()
{
    // Mirrors toFirst, taking the last entry at every level.
    truncatePath(1);
    for (size_t level = 0;; ++level) {
        QDobjIndexKey &page = m_path[level];
        if (page.keys.empty()) {
            page.current = -1;
            return false;
        }
        page.current = static_cast<int>(page.keys.size()) - 1;
        if (page.leaf) {
            page.current = static_cast<int>(page.keys.size()) - 1;
            return true;
        }
        descend(level);
    }
}

bool QDobjIndexTag::stepNext()
{
    if (m_path.empty()) return false;
    QDobjIndexKey &leaf = m_path.back();
    // Most steps stay inside the leaf.
    if (leaf.current + 1 < static_cast<int>(leaf.keys.size())) {
        ++leaf.current;
        return true;
    }
    // The deepest interior level that can still move on.
    size_t level = m_path.size() - 1;
    // Climbs until a page can advance. Example: a root at entry 0 of 3 breaks the loop; a root at
    // entry 2 of 3 means the end of the tag.
    while (level > 0) {
        --level;
        const QDobjIndexKey &page = m_path[level];
        if (page.current + 1 < static_cast<int>(page.keys.size())) break;
        if (level == 0) {
            // The leaf is left one past its last key, so that a later stepPrior comes back to it.
            leaf.current = static_cast<int>(leaf.keys.size());
            return false;
        }
    }
    // A tree of one page has no level to climb to.
    if (m_path.size() == 1) {
        leaf.current = static_cast<int>(leaf.keys.size());
        return false;
    }
    // The path below this level is replaced, first child by first child, down to a leaf.
    ++m_path[level].current;
    for (;; ++level) {
        descend(level);
        QDobjIndexKey &page = m_path[level + 1];
        page.current = 0;
        if (page.leaf) return true;
    }
}

bool QDobjIndexTag::stepPrior()
{
    if (m_path.empty()) return false;
    QDobjIndexKey &leaf = m_path.back();
    // Mirrors stepNext: the climb stops at a page that can move back, then the path goes down
    // through last entries.
    if (leaf.current > 0) {
        --leaf.current;
        return true;
    }
    size_t level = m_path.size() - 1;
    while (level > 0) {
        --level;
        if (m_path[level].current > 0) break;
        if (level == 0) {
            // -1 before the first key, so that a later stepNext reaches it.
            leaf.current = -1;
            return false;
        }
    }
    if (m_path.size() == 1) {
        leaf.current = -1;
        return false;
    }
    --m_path[level].current;
    for (;; ++level) {
        descend(level);
        QDobjIndexKey &page = m_path[level + 1];
        page.current = static_cast<int>(page.keys.size()) - 1;
        if (page.leaf) return true;
    }
}

// ---- seeking

int QDobjIndexTag::firstNotAbove(const QDobjIndexKey &page, int count, const TqdVariant &key,
                                 int32_t hint, int prefix) const
{
    // An interior page's last entry is always entered (it may stand for
    // "above everything"), so only the ones before it are searched.
    int low = 0, high = page.leaf ? count : count - 1;
    // A binary search for the first entry that does not compare below the key, with the same tie
    // rules as seekFrom.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const QDobjIndexKeyData &entry = page.keys[static_cast<size_t>(middle)];
        int result = compare(key, entry, prefix);
        // MaxHint puts the key after all equal keys, so an insert lands after its duplicates and a
        // bottom seek lands past the high bound.
        if (result == 0 && hint == MaxHint) result = 1;
        if (result == 0 && hint != -1 && m_recordOrder)
            result = hint > entry.record ? 1 : (hint < entry.record ? -1 : 0);
        if (result > 0)
            low = middle + 1;
        else
            high = middle;
    }
    // On an interior page the last entry is the furthest the search can go.
    return page.leaf ? low : std::min(low, count - 1);
}

int QDobjIndexTag::seekFrom(size_t level, const TqdVariant &key, int32_t hint, int prefix)
{
    // Pages below this level belong to an earlier seek and are given up.
    truncatePath(level + 1);
    QDobjIndexKey &page = m_path[level];
    const int count = static_cast<int>(page.keys.size());
    // Only the root can be empty. Current 0 is where KeyAdd inserts the first key.
    if (count == 0) {
        page.current = 0;
        return 1;
    }
    int result = 1;
    // The entries before the first one at or above the key only step right.
    const int first = firstNotAbove(page, count, key, hint, prefix);
    for (int i = first; i < count; ++i) {
        // Fetched again on each pass, since descend may move the vector's storage.
        QDobjIndexKey &here = m_path[level];
        here.current = i;
        result = compare(key, here.keys[static_cast<size_t>(i)], prefix);
        if (result == 0 && hint == MaxHint) result = 1;
        if (result == 0 && hint != -1 && m_recordOrder) {
            const int32_t record = here.keys[static_cast<size_t>(i)].record;
            result = hint > record ? 1 : (hint < record ? -1 : 0);
        }
        if (!here.leaf) {
            // Equal keys may continue in later children, so when the child is passed completely
            // the next entry is tried.
            if (result <= 0 || i == count - 1) {
                descend(level);
                result = seekFrom(level + 1, key, hint, prefix);
                // Past the end of the last child: the path keeps pointing
                // at that child, so that an insertion there and a split of
                // it find their parent entry.
                if (result <= 0 || i == count - 1) return result;
            }
            continue;
        }
        // Without record order, an equal key of another record counts as below, so the scan goes
        // on to the entry whose link is the hint.
        if (result == 0 && hint != -1 && !m_recordOrder &&
            static_cast<uint32_t>(hint) != here.keys[static_cast<size_t>(i)].link)
            result = 1;
        // 0 on the wanted entry, -1 on the first greater one.
        if (result <= 0) return result;
    }
    // Past every entry of this page; the caller decides whether a sibling follows.
    m_path[level].current = count;
    return 1;
}

int QDobjIndexTag::KeyFind(const TqdVariant &searchKey, bool exact, int32_t hint)
{
    RootLoad(2);
    // Copied because SearchAdjust changes the key.
    TqdVariant key = searchKey;
    SearchAdjust(key);
    m_bof = m_eof = false;
    // Builds and exact finds compare whole keys; other finds accept a prefix.
    const int r = seekFrom(0, key, hint, (exact || m_building) ? -1 : 0);
    if (r == 1) {
        m_eof = true;
        // Stand after the last key so that a step back reaches it.
        if (toLast()) ++m_path.back().current;
        if (m_reversed) std::swap(m_bof, m_eof);
        return 1;
    }
    takeCurrent();
    // A key outside the scope counts as not found; the path still stands on it.
    if (ScopeActive() && scopeSide(m_current) != 0) {
        m_eof = true;
        if (m_reversed) std::swap(m_bof, m_eof);
        return 1;
    }
    return r;
}

int QDobjIndexTag::TagSkip(int how)
{
    // Unknown codes change nothing and return 0.
    if (how < -5 || how > -1) return 0;
    if (m_path.empty()) return 0;
    // -1 and -2 swap, -3 and -4 swap; -5 is excluded because the chain would otherwise turn it
    // into -3.
    if (m_reversed && how != -5) how = how == -1 ? -2 : how == -2 ? -1 : how == -3 ? -4 : -3;
    // Only a re-read looks at whether the tag was off before this move.
    const bool wasOff = m_bof || m_eof;
    m_bof = m_eof = false;
    bool on = false;
    switch (how) {
    case -1:
        on = stepNext();
        if (!on) m_eof = true;
        break;
    case -2:
        on = stepPrior();
        if (!on) m_bof = true;
        break;
    case -3:
        RootLoad(2);
        if (m_scopeLowOn) {
            // The first key at or above the low bound.
            on = seekFrom(0, m_scopeLow, -1, 0) <= 0;
        } else {
            on = toFirst();
        }
        if (!on) m_bof = m_eof = true;
        break;
    case -4:
        RootLoad(2);
        if (m_scopeHighOn) {
            // Past the keys at or below the high bound, then one back.
            on = seekFrom(0, m_scopeHigh, MaxHint, m_scopePrefix) == 1 ? toLast() : stepPrior();
        } else {
            on = toLast();
        }
        if (!on) m_bof = m_eof = true;
        break;
    case -5: {
        const QDobjIndexKey &leaf = m_path.back();
        // A re-read keeps the position only when it was on a key whose leaf index is still in
        // range.
        on = !wasOff && leaf.current >= 0 && leaf.current < static_cast<int>(leaf.keys.size());
        if (!on) m_bof = m_eof = true;
        break;
    }
    }
    if (on) {
        takeCurrent();
        const int side = ScopeActive() ? scopeSide(m_current) : 0;
        if (side < 0) m_bof = true;
        if (side > 0) m_eof = true;
        // When top or bottom already falls outside the scope, the scope holds no key at all, so
        // both flags are set.
        if (side != 0 && (how == -3 || how == -4)) m_bof = m_eof = true;
    }
    if (m_reversed) std::swap(m_bof, m_eof);
    // Returns 0 whenever either flag is set.
    return Record();
}

void QDobjIndexTag::Resync(int record)
{
    // The position stays only when it is on a key of this record and the leaf entry under the path
    // is still that record's entry.
    if (!m_bof && !m_eof && m_current.record == record && !m_path.empty()) {
        // Only a path that really ends on the record's entry stays.
        const QDobjIndexKey &leaf = m_path.back();
        if (leaf.leaf && leaf.current >= 0 && leaf.current < static_cast<int>(leaf.keys.size()) &&
            leaf.keys[static_cast<size_t>(leaf.current)].link == static_cast<uint32_t>(record))
            return;
    }
    // Otherwise the record's key is evaluated and looked up again.
    RootLoad(1);
}

bool QDobjIndexTag::Seek(std::string_view text, bool exact)
{
    TqdVariant key;
    key.SetText(text);
    // Only an equal key counts; a position on the next greater key returns false.
    return KeyFind(key, exact) == 0;
}

int QDobjIndexTag::CompareCurrent(std::string_view text, int prefixResult) const
{
    TqdVariant key;
    key.SetText(text);
    SearchAdjust(key);
    // Compares against the last key taken, whether or not BOF or EOF is set.
    return compare(key, m_current, prefixResult);
}

int QDobjIndexTag::FindKey(std::string_view text)
{
    // Find without disturbing the position: the path is reloaded afterwards.
    const QDobjIndexKeyData saved = m_current;
    const bool bof = m_bof, eof = m_eof, loaded = !m_path.empty();
    TqdVariant key;
    key.SetText(text);
    int record = 0;
    try {
        if (KeyFind(key, true) == 0) record = m_current.record;
    } catch (...) {
        // On a throw, the position comes back without a path, and the exception goes on.
        truncatePath(0);
        m_current = saved;
        m_bof = bof;
        m_eof = eof;
        throw;
    }
    truncatePath(0);
    m_current = saved;
    m_bof = bof;
    m_eof = eof;
    if (loaded) {
        if (!bof && !eof) {
            RootLoad(2);
            // The saved entry is found again by its value, with its link, the record number, as
            // hint. If it is gone, only the root stays loaded.
            if (seekFrom(0, saved.value, static_cast<int32_t>(saved.link), -1) == 0) takeCurrent();
        } else {
            RootLoad(2);
        }
    }
    return record;
}

// ---- changing keys

void QDobjIndexTag::writeLevel(size_t level)
{
    PageWrite(m_path[level]);
}

void QDobjIndexTag::fixOverflow(size_t level)
{
    for (;;) {
        QDobjIndexKey &page = m_path[level];
        // A page that fits ends the climb; its parents need no change.
        if (PageFits(page)) {
            writeLevel(level);
            return;
        }
        // Example: five keys with four per page give (5+1)/2 = 3 keys on the left page and 2
        // staying.
        const size_t leftCount = SplitCount(page);
        QDobjIndexKey left;
        left.leaf = page.leaf;
        left.keys.assign(page.keys.begin(),
                         page.keys.begin() + static_cast<std::ptrdiff_t>(leftCount));
        page.keys.erase(page.keys.begin(),
                        page.keys.begin() + static_cast<std::ptrdiff_t>(leftCount));
        left.page = m_file.NewPage();
        const uint32_t oldPage = page.page;
        // A split root moves to a new page; the root keeps its location.
        if (level == 0) page.page = m_file.NewPage();
        LinkSplit(left, page, oldPage);
        PageWrite(left);
        // The separator keeps its record: formats whose interior entries are
        // index entries of their own store it.
        QDobjIndexKeyData separator = left.keys.back();
        // The separator links to the left page and carries its last key and record.
        separator.link = left.page;
        // Pages that hold as many keys as fit their bytes may need more than
        // one split: the rest stays on the path and splits again.
        const bool restFits = PageFits(page);
        if (level == 0) {
            // A new root keeps the root's page; the old root moves away.
            if (restFits) PageWrite(page);
            QDobjIndexKey root;
            root.page = m_root;
            root.leaf = false;
            root.keys.push_back(separator);
            QDobjIndexKeyData high;
            // Exact separators give the high entry the moved page's last key; otherwise it gets
            // HighKey.
            if (m_exactSeparators) {
                high = page.keys.back();
            } else {
                high.value = HighKey();
            }
            high.link = page.page;
            root.keys.push_back(std::move(high));
            PageWrite(root);
            if (restFits) {
                // The path is stale after a root split, so callers seek again.
                m_path.clear();
                return;
            }
            // The path becomes new root and rest, with the root pointing at its second entry, so
            // the rest can split at level 1.
            root.current = 1;
            QDobjIndexKey rest = std::move(page);
            m_path.clear();
            m_path.push_back(std::move(root));
            m_path.push_back(std::move(rest));
            level = 1;
            continue;
        }
        // Formats may look at the parent's entry while writing a page: the
        // page is written before the parent changes.
        if (restFits) PageWrite(page);
        QDobjIndexKey &parent = m_path[level - 1];
        // The parent's current entry belongs to this page, now the right half. The separator goes
        // in before it, so current then points at the separator.
        parent.keys.insert(parent.keys.begin() + parent.current, std::move(separator));
        if (!restFits) {
            // Back on this page's own entry, for the next split.
            ++parent.current;
            continue;
        }
        // The parent now holds one more entry and is checked on the next pass.
        m_path.resize(level);
        --level;
    }
}

bool QDobjIndexTag::KeyAdd(const TqdVariant &value, int32_t record)
{
    RootLoad(2);
    // Runs on every return and on a throw, so no edited page returns to the decoded pages.
    QdScopeExit changed([this] { forgetPathPages(); });
    TqdVariant key = value;
    KeyAdjust(key, true);
    m_bof = m_eof = false;
    // A unique tag refuses a key that is already stored for any record.
    if (m_unique && seekFrom(0, key, -1, -1) == 0) return false;
    // A record-ordered tag places the key among its equals by record; otherwise it goes after all
    // of them.
    seekFrom(0, key, m_recordOrder ? record : MaxHint, -1);
    QDobjIndexKey &leaf = m_path.back();
    QDobjIndexKeyData entry;
    entry.value = key;
    entry.record = record;
    entry.link = static_cast<uint32_t>(record);
    const bool atEnd = leaf.current >= static_cast<int>(leaf.keys.size());
    leaf.keys.insert(leaf.keys.begin() + leaf.current, entry);
    // Each parent entry takes the new key, going up while the entry changed is its page's last.
    if (atEnd && m_exactSeparators) {
        // A new last key of a page becomes its entry above, up the chain of
        // last entries.
        for (size_t level = m_path.size() - 1; level-- > 0;) {
            QDobjIndexKey &page = m_path[level];
            QDobjIndexKeyData &above = page.keys[static_cast<size_t>(page.current)];
            above.value = entry.value;
            above.record = entry.record;
            PageWrite(page);
            if (page.current + 1 != static_cast<int>(page.keys.size())) break;
        }
    }
    fixOverflow(m_path.size() - 1);
    // Splits leave the path stale.
    m_path.clear();
    // During a build, KeyUpdate positions the tag itself afterwards.
    if (!m_building) {
        RootLoad(2);
        if (seekFrom(0, key, record, -1) == 0) takeCurrent();
    }
    return true;
}

void QDobjIndexTag::removeAt(size_t level)
{
    for (;;) {
        QDobjIndexKey &page = m_path[level];
        const bool wasLast = page.current == static_cast<int>(page.keys.size()) - 1;
        page.keys.erase(page.keys.begin() + page.current);
        if (level == 0) {
            // The last key of the tree is gone, so the root becomes an empty leaf.
            if (page.keys.empty()) page.leaf = true;
            if (!PageFits(page)) {
                fixOverflow(0);
                return;
            }
            writeLevel(0);
            return;
        }
        QDobjIndexKey &parent = m_path[level - 1];
        // The emptied page goes, and the loop then removes its entry from the parent.
        if (page.keys.empty()) {
            // The emptied page leaves its parent; its space is not reused.
            UnlinkEmpty(page);
            m_path.resize(level);
            --level;
            continue;
        }
        // An interior page lost its last entry; the new last entry must stand for everything above
        // it.
        if (!page.leaf && wasLast) page.keys.back().value = HighKey();
        const bool parentLast = parent.current == static_cast<int>(parent.keys.size()) - 1;
        // A leaf's last key changed. Its parent entry follows unless that entry is the parent's
        // last and separators are not exact.
        const bool newLast = wasLast && page.leaf && (!parentLast || m_exactSeparators);
        if (!PageFits(page)) {
            // Fewer keys may still not fit where entries grew since the page
            // was written (larger record numbers): split, parents follow.
            if (newLast) {
                // Set before the split, so the parent is written with it when fixOverflow reaches
                // that level.
                parent.keys[static_cast<size_t>(parent.current)].value = page.keys.back().value;
                parent.keys[static_cast<size_t>(parent.current)].record = page.keys.back().record;
            }
            fixOverflow(level);
            return;
        }
        writeLevel(level);
        if (newLast) {
            parent.keys[static_cast<size_t>(parent.current)].value = page.keys.back().value;
            parent.keys[static_cast<size_t>(parent.current)].record = page.keys.back().record;
            // Only the direct parent is updated and written here.
            writeLevel(level - 1);
        }
        return;
    }
}

bool QDobjIndexTag::KeyDelete(const TqdVariant &value, int32_t record)
{
    RootLoad(2);
    QdScopeExit changed([this] { forgetPathPages(); });
    TqdVariant key = value;
    KeyAdjust(key, true);
    // Exact seek for this record's entry; without it nothing changes.
    if (seekFrom(0, key, record, -1) != 0) return false;
    removeAt(m_path.size() - 1);
    // The path is stale after removal and the position is not restored.
    m_path.clear();
    return true;
}

bool QDobjIndexTag::KeyUpdate(int record, bool isAppend)
{
    QDO_dBHandler &t = m_file.Table();
    const size_t length = static_cast<size_t>(t.RecordLength());
    const bool hasFor = !m_forExpr.empty();
    // An unchanged record with no FOR condition cannot change the tag.
    if (!isAppend && !hasFor && std::memcmp(t.SavedRecord(), t.RecordBuffer(), length) == 0)
        return false;
    const bool loaded = !m_path.empty();
    const QDobjIndexKeyData position = m_current;
    const bool bof = m_bof, eof = m_eof;
    bool updated = false;
    // Building turns off the decoded pages and the repositioning inside KeyAdd, since the position
    // is restored below.
    m_building = true;
    try {
        TqdVariant key;
        if (!KeyEvaluate(key)) {
            m_building = false;
            return false;
        }
        bool include = hasFor ? ForEvaluate() : true;
        if (isAppend) {
            if (include) {
                KeyAdd(key, record);
                updated = true;
            }
        } else {
            std::vector<uint8_t> current(t.RecordBuffer(), t.RecordBuffer() + length);
            // The saved record is put in the buffer for a moment so that the old key can be
            // evaluated.
            std::memcpy(t.RecordBuffer(), t.SavedRecord(), length);
            TqdVariant old;
            try {
                KeyEvaluate(old);
            } catch (...) {
                // The buffer is restored before the exception goes on.
                std::memcpy(t.RecordBuffer(), current.data(), length);
                throw;
            }
            std::memcpy(t.RecordBuffer(), current.data(), length);
            TqdVariant a = key, b = old;
            KeyAdjust(a, true);
            KeyAdjust(b, true);
            int matched = 0;
            // Keys are compared in adjusted form; a change of type alone counts as a change.
            const bool same = a.Type() == b.Type() && a.Compare(&b, matched, nullptr, -1) == 0;
            RootLoad(2);
            const bool found = seekFrom(0, b, record, -1) == 0;
            m_path.clear();
            // A changed key, or a record that left the FOR condition, loses its old entry.
            if (!same || !include) {
                if (found) {
                    KeyDelete(old, record);
                    updated = true;
                }
            } else {
                // An unchanged key stays where it is; one missing from the
                // tag is added.
                include = !found;
            }
            if (include) {
                KeyAdd(key, record);
                updated = true;
            }
        }
    } catch (...) {
        m_building = false;
        m_path.clear();
        throw;
    }
    m_building = false;
    m_path.clear();
    m_current = position;
    m_bof = bof;
    m_eof = eof;
    // The pages under the position changed: stand on its entry again, or
    // leave the path empty (the next resync finds the table's record) when
    // the entry went.
    if (loaded && !bof && !eof) {
        RootLoad(2);
        if (seekFrom(0, position.value, position.record, -1) == 0 &&
            m_path.back().keys[static_cast<size_t>(m_path.back().current)].link ==
                static_cast<uint32_t>(position.record))
            takeCurrent();
        else
            m_path.clear();
    }
    return updated;
}
