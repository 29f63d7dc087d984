#pragma once
// One ordered key sequence over a table (an index tag): its key expression,
// the loaded root-to-leaf page path, seeks, moves, key insertion and removal
// with page splits, and the key upkeep that runs on every record write. A
// format supplies its key form and its page and header layouts.
#include "tablelib/index/QDobjIndexKeyData.h"
#include "tablelib/index/QdIndexSlot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QDobjIndexFile;
class TqdExpHandler;

class QDobjIndexTag : public QdIndexTag {
public:
    static constexpr int32_t MaxHint = 0x7FFFFFFF;
    // Deepest page path accepted from a file.
    static constexpr size_t MaxDepth = 32;

    explicit QDobjIndexTag(QDobjIndexFile &file);
    ~QDobjIndexTag() override;

    // Format operations.
    virtual void KeyAdjust(TqdVariant &key, bool trim) const = 0;
    // The form a search key takes for a seek or a comparison with the
    // current key; the stored form unless a format keeps more of it.
    virtual void SearchAdjust(TqdVariant &key) const { KeyAdjust(key, true); }
    virtual void PageRead(uint32_t page, QDobjIndexKey &list) = 0;
    virtual void PageWrite(QDobjIndexKey &list) = 0;
    virtual void HeaderWrite() = 0;
    // The key that stands for "above everything" in an interior page's
    // last entry.
    virtual TqdVariant HighKey() const = 0;
    int MaxKeys() const { return m_maxKeys; }
    // Whether a page's keys fit in one page as it would be written now;
    // formats whose pages hold a fixed number of keys count them.
    virtual bool PageFits(const QDobjIndexKey &page) const
    {
        return static_cast<int>(page.keys.size()) <= m_maxKeys;
    }
    // How many leading keys of a page that does not fit go to the new page
    // on its left: at least one, fewer than all, and a number that fits.
    virtual size_t SplitCount(const QDobjIndexKey &page) const
    {
        return (page.keys.size() + 1) / 2;
    }
    // The form an adjusted key takes in the build's sort (and comes back in).
    virtual void KeyToSort(TqdVariant &key) const { (void)key; }

    // Evaluates the key expression for the table's current record.
    bool KeyEvaluate(TqdVariant &key);
    void KeyExprCompile();
    // The FOR condition: compiled when there is one; evaluated for the
    // table's current record, true only for a logical true.
    void ForExprCompile();
    bool ForEvaluate();
    bool HasFor() const { return !m_forExpr.empty(); }
    // Build progress to the table's status callback: kind 1 reads the
    // records, kind 2 writes the sorted keys; start (-1, kind, total), one
    // report per item (kind, item, 0), end (0, 0, 0).
    void ReportProgress(int kind, int value, int total);
    // The keys of every record of the table (deleted ones included: hiding
    // them is the walk's business) that pass the FOR condition, sorted in
    // keyWidth-byte slots; each distinct sorted key is handed to take with
    // its record, adjusted again first when adjustSorted. Reports progress.
    // counted, when given, learns the number of sorted keys before the first
    // is handed over (all of them reach take unless the tag is unique).
    void ForEachSortedTableKey(size_t keyWidth, bool ascending, bool adjustSorted,
                               const std::function<void(TqdVariant &, int32_t)> &take,
                               const std::function<void(size_t)> &counted = nullptr);

    // The scope: navigation restricted to keys between two bounds (texts,
    // adjusted like search keys). With prefix set, a key that begins with
    // the high bound still lies within it. Two absent bounds clear it.
    // Returns true when the scope changed.
    bool SetScope(const std::string *low, const std::string *high, bool prefix);
    bool ScopeActive() const { return m_scopeLowOn || m_scopeHighOn; }

    // Finds a key (prefix result -1 when exact, 0 otherwise); -1 positioned
    // on the next greater key, 0 on an equal key, 1 past the end.
    int KeyFind(const TqdVariant &key, bool exact, int32_t hint = -1);
    // Moves: -1 next, -2 prior, -3 top, -4 bottom, -5 re-read. Returns the
    // record under the position, 0 with BOF or EOF set.
    int TagSkip(int how);
    // Inserts a key for a record; false when a unique tag already has it.
    bool KeyAdd(const TqdVariant &key, int32_t record);
    // Removes the entry of key and record; false when there is none.
    bool KeyDelete(const TqdVariant &key, int32_t record);
    // Maintains the tag after a record write; true when it changed.
    bool KeyUpdate(int record, bool isAppend);
    // Releases the path and loads the root; mode 0 then goes to the top,
    // mode 1 to the table's current record, mode 2 stays at the root.
    void RootLoad(int mode);
    const QDobjIndexKeyData &CurrentKey() const { return m_current; }
    char KeyType() const { return m_keyType; }

    // QdIndexTag
    std::string TagName() const override { return m_name; }
    std::string KeyExpression() const override { return m_keyExpr; }
    std::string ForExpression() const override { return m_forExpr; }
    bool Ascending() const override { return m_ascending; }
    bool Unique() const override { return m_unique; }
    bool HasScope() const override { return ScopeActive(); }
    void ClearScope() override { SetScope(nullptr, nullptr, false); }
    void ReleasePages() override;
    void Load() override;
    void Move(int code) override { TagSkip(code); }
    int Record() const override { return (m_bof || m_eof) ? 0 : m_current.record; }
    bool Eof() const override { return m_eof; }
    bool Bof() const override { return m_bof; }
    void Resync(int record) override;
    bool Seek(std::string_view key, bool exact) override;
    int CompareCurrent(std::string_view key, int prefixResult = -1) const override;
    int FindKey(std::string_view key) override;

protected:
    QDobjIndexFile &m_file;
    std::string m_name;
    std::string m_keyExpr;
    uint16_t m_keyLength = 0;
    uint16_t m_entrySize = 0;
    uint16_t m_maxKeys = 0;
    uint32_t m_root = 0;
    bool m_ascending = true;
    bool m_unique = false;
    char m_keyType = 'C';
    bool m_building = false;
    // Comparisons are negated (tags whose pages hold keys in descending order).
    bool m_descendingCompare = false;
    // Equal keys are kept in record order, and the record takes part in seeks.
    bool m_recordOrder = false;
    // Top and bottom, next and prior are exchanged (keys stored ascending for
    // a descending tag).
    bool m_reversed = false;
    // Interior entries hold the last key of their child, the root's last
    // entry included (else the root's last entry is HighKey()).
    bool m_exactSeparators = false;
    std::unique_ptr<TqdExpHandler> m_keyHandler;
    std::string m_forExpr;
    std::unique_ptr<TqdExpHandler> m_forHandler;

    // The loaded root-to-leaf path; while a page is read below the path, its
    // parent is the path's last page.
    std::vector<QDobjIndexKey> &Path() { return m_path; }
    // Removes the current key of the page at a level of the path and keeps
    // the pages above in step.
    virtual void removeAt(size_t level);
    // A page splits: left takes its first keys and is written first; the
    // format links siblings here.
    virtual void LinkSplit(QDobjIndexKey &left, QDobjIndexKey &page, uint32_t oldLeft)
    {
        (void)left;
        (void)page;
        (void)oldLeft;
    }
    // A page emptied by a removal leaves the tree; formats that link
    // siblings take it out of the chain here.
    virtual void UnlinkEmpty(const QDobjIndexKey &page) { (void)page; }

private:
    int compare(const TqdVariant &search, const QDobjIndexKeyData &entry, int prefix) const;
    // -1 below the low bound, 1 above the high bound, 0 within the scope.
    int scopeSide(const QDobjIndexKeyData &key) const;
    void descend(size_t level);
    // Reads a page into the path; while the file keeps its pages, decoded
    // pages are kept too (until the file is written) and copied from there.
    void readPage(uint32_t page, QDobjIndexKey &list);
    // Shortens the path to Keep pages; pages decoded unchanged since go back
    // to the decoded pages they were taken from.
    void truncatePath(size_t keep);
    // Pages on the path of a change may differ from the file: none goes back.
    void forgetPathPages();
    // The first entry of a page at which a seek stops going right (all
    // before it compare greater than the key).
    int firstNotAbove(const QDobjIndexKey &page, int count, const TqdVariant &key, int32_t hint,
                      int prefix) const;
    int seekFrom(size_t level, const TqdVariant &key, int32_t hint, int prefix);
    bool toFirst();
    bool toLast();
    bool stepNext();
    bool stepPrior();
    void takeCurrent();
    void writeLevel(size_t level);
    void fixOverflow(size_t level);

    std::vector<QDobjIndexKey> m_path;
    std::unordered_map<uint32_t, QDobjIndexKey> m_decoded;
    uint64_t m_decodedGeneration = 0;
    QDobjIndexKeyData m_current;
    TqdVariant m_scopeLow, m_scopeHigh;
    bool m_scopeLowOn = false, m_scopeHighOn = false;
    int m_scopePrefix = -1;
    bool m_bof = true;
    bool m_eof = true;
};
