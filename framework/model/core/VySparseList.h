// Sparse lists: values at integer positions where most positions are
// empty, without memory for the empty ones. A two-level pointer array
// (sections of 16 or 256 slots found through a directory), a list with a
// count on top of it, and a string list whose items carry an optional
// object reference (the table entity keeps each column's cell texts in one).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyErrors.h"

class TVyStream;

// Section size: small = 16 slots, large = 256 slots.
enum TSPAQuantum : uint8_t { SPASmall = 0, SPALarge = 1 };

inline constexpr const char *SListIndexError = "List Index Error!";
inline constexpr const char *SPutObjectError = "Put Object Error!";

class TSparsePointerArray {
public:
    explicit TSparsePointerArray(TSPAQuantum quantum);

    // The pointer at Index; null when its section or slot is empty.
    void *Get(int32_t index) const;
    // The slot of Index, creating the directory entries and the section that
    // are missing. Indexes at or beyond MaxIndex() + 1 (and negative ones)
    // raise EVyListError "List Index Error!".
    void **MakePointer(int32_t index);
    // Stores Value (nothing when it is null and the slot is already empty);
    // storing null lowers the high bound to the last slot still in use.
    void PutAt(int32_t index, void *value);
    // Callback(index, pointer) for every non-empty slot in ascending order,
    // until one answers non-zero, which is returned (else 0).
    int ForAll(const std::function<int(int32_t, void *)> &callback) const;

    int32_t HighBound() const { return highBound_; }
    int DirectorySize() const { return int(directory_.size()); }
    int SectionCount() const;
    int SectionSize() const { return sectionSize_; }
    // The largest usable index: the directory holds at most 65,535 entries.
    int32_t MaxIndex() const { return 65535 * int32_t(sectionSize_) - 1; }

private:
    std::vector<std::unique_ptr<void *[]>> directory_;
    uint16_t indexMask_;
    uint16_t sectionShift_;
    int32_t highBound_ = -1;
    uint16_t sectionSize_;
    mutable int32_t cachedIndex_ = -1;
    mutable void *cachedValue_ = nullptr;
};

class TSparseList {
public:
    explicit TSparseList(TSPAQuantum quantum = SPASmall);
    virtual ~TSparseList() = default;

    // A new, empty array (the contents are lost).
    void SetQuantum(TSPAQuantum quantum);

    int32_t Count() const { return count_; }
    void *Get(int32_t index) const;
    // Then count := high bound + 1.
    void Put(int32_t index, void *p);
    // Positions Index .. Count - 1 move up by one; count := max(count, index) + 1.
    void Insert(int32_t index, void *p);
    // Only for 0 <= Index < Count: later positions move down by one.
    void Delete(int32_t index);
    void Exchange(int32_t index1, int32_t index2);
    void Clear();
    int ForAll(const std::function<int(int32_t, void *)> &callback) const;

    const TSparsePointerArray &Array() const { return *array_; }

protected:
    // Raises EVyListError "List Index Error!".
    [[noreturn]] virtual void Error() const;

private:
    std::unique_ptr<TSparsePointerArray> array_;
    int32_t count_ = 0;
    TSPAQuantum quantum_;
};

// An item of the string list: the text and an object reference (not owned).
struct TStrItem {
    QString FString;
    void *FObject = nullptr;
};

class EStringSparseListError : public EVyError {
public:
    using EVyError::EVyError;
};

class TStringSparseList {
public:
    explicit TStringSparseList(TSPAQuantum quantum = SPASmall);
    ~TStringSparseList();
    TStringSparseList(const TStringSparseList &) = delete;
    TStringSparseList &operator=(const TStringSparseList &) = delete;

    // "" / null for an empty position.
    QString Get(int32_t index) const;
    void *GetObject(int32_t index) const;
    int32_t GetCount() const { return list_.Count(); }
    // Keeps the old item's object; "" without an object empties the position.
    void Put(int32_t index, const QString &s);
    // Sets the object of the item at Index; an empty position with an object
    // raises EStringSparseListError "Put Object Error!".
    void PutObject(int32_t index, void *object);
    void Insert(int32_t index, const QString &s);
    void Delete(int32_t index);
    void Exchange(int32_t index1, int32_t index2);  // no OnChange
    void Clear();

    // Called after every change but Exchange, with the list as sender.
    std::function<void(TStringSparseList *sender)> OnChange;

    // The texts (objects are not written): the number of non-empty positions
    // (i32), then each position (i32) and its text (length-prefixed). Reading
    // inserts each text at its position; a count beyond what remains, or
    // positions not ascending or beyond the usable range, raise EVyStreamError
    // and leave the list as it was.
    void SaveToStream(TVyStream &stream) const;
    void LoadFromStream(TVyStream &stream);

    const TSparseList &List() const { return list_; }

private:
    void Changed();
    TStrItem *Item(int32_t index) const { return static_cast<TStrItem *>(list_.Get(index)); }
    void FreeItems();

    TSparseList list_;
};
