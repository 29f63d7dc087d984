/*
 * Implements the sparse lists. The pointer array splits an index into a directory section (the
 * index shifted right by 4 or 8) and a slot within it (the low 4 or 8 bits), and allocates a
 * section only when a non-null value is first stored there. TSparseList keeps a count over that
 * array and does Insert and Delete by moving each later pointer one slot at a time through Get and
 * PutAt. TStringSparseList owns heap TStrItem records held in that list and frees them on Put,
 * Delete, Clear and destruction. It reports changes through OnChange and streams only its
 * non-empty positions.
 */
#include "framework/model/core/VySparseList.h"

#include <algorithm>

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"

// --- TSparsePointerArray ---------------------------------------------------

TSparsePointerArray::TSparsePointerArray(TSPAQuantum quantum)
    : indexMask_(quantum == SPALarge ? 255 : 15), sectionShift_(quantum == SPALarge ? 8 : 4),
      sectionSize_(quantum == SPALarge ? 256 : 16)
{}

// A one-entry cache keeps the last index asked for and its pointer. MakePointer clears it, since
// the slot may be written through the pointer it returns. With SPASmall, index 37 reads section 37
// >> 4 = 2, slot 37 & 15 = 5; a negative index answers null.
void *TSparsePointerArray::Get(int32_t index) const
{
    if (index == cachedIndex_) return cachedValue_;
    void *value = nullptr;
    if (index >= 0) {
        const size_t section = size_t(index) >> sectionShift_;
        if (section < directory_.size() && directory_[section])
            value = directory_[section][size_t(index) & indexMask_];
    }
    cachedIndex_ = index;
    cachedValue_ = value;
    return value;
}

void **TSparsePointerArray::MakePointer(int32_t index)
{
    // With SPASmall, MaxIndex is 65535 * 16 - 1 = 1048559; with SPALarge it is 65535 * 256 - 1.
    if (index < 0 || index > MaxIndex()) throw EVyListError(SListIndexError);
    const size_t section = size_t(index) >> sectionShift_;
    // The directory grows to section + 1 entries, and the entries for skipped sections stay null.
    if (section >= directory_.size()) directory_.resize(section + 1);
    if (!directory_[section])
        directory_[section] = std::make_unique<void *[]>(sectionSize_);  // zero-filled
    // The high bound rises even if null is then stored through the pointer, which is why PutAt
    // scans again after a null store.
    highBound_ = std::max(highBound_, index);
    cachedIndex_ = -1;
    cachedValue_ = nullptr;
    return &directory_[section][size_t(index) & indexMask_];
}

void TSparsePointerArray::PutAt(int32_t index, void *value)
{
    // Storing null into an empty slot returns early, so no section is allocated just to hold
    // nothing.
    if (!value && !Get(index)) return;
    *MakePointer(index) = value;
    if (value) return;
    highBound_ = -1;
    // After a null store, the high bound is found again. Sections are scanned from the last
    // directory entry down and slots from the top of each, stopping at the first non-null pointer.
    // With nothing left it stays -1. Sections that become empty stay allocated.
    for (size_t s = directory_.size(); s-- > 0 && highBound_ < 0;) {
        if (!directory_[s]) continue;
        for (size_t k = sectionSize_; k-- > 0;)
            if (directory_[s][k]) {
                highBound_ = int32_t((s << sectionShift_) + k);
                break;
            }
    }
}

int TSparsePointerArray::ForAll(const std::function<int(int32_t, void *)> &callback) const
{
    for (size_t s = 0; s < directory_.size(); ++s) {
        if (!directory_[s]) continue;
        for (size_t k = 0; k < sectionSize_; ++k)
            if (void *p = directory_[s][k])
                if (const int r = callback(int32_t((s << sectionShift_) + k), p)) return r;
    }
    return 0;
}

// Counts only the allocated sections, not the directory entries that are still null.
int TSparsePointerArray::SectionCount() const
{
    return int(
        std::count_if(directory_.begin(), directory_.end(), [](const auto &s) { return bool(s); }));
}

// --- TSparseList -----------------------------------------------------------

TSparseList::TSparseList(TSPAQuantum quantum)
    : array_(std::make_unique<TSparsePointerArray>(quantum)), quantum_(quantum)
{}

void TSparseList::Error() const
{
    throw EVyListError(SListIndexError);
}

void TSparseList::SetQuantum(TSPAQuantum quantum)
{
    quantum_ = quantum;
    Clear();
}

void *TSparseList::Get(int32_t index) const
{
    if (index < 0) Error();
    return array_->Get(index);
}

void TSparseList::Put(int32_t index, void *p)
{
    if (index < 0) Error();
    array_->PutAt(index, p);
    // The count follows the high bound. With count 5, Put(9, p) gives count 10. Storing null at
    // the last used position shrinks the count to just past the next used one.
    count_ = array_->HighBound() + 1;
}

void TSparseList::Insert(int32_t index, void *p)
{
    // The count check leaves room for the last position to move up by one within MaxIndex.
    if (index < 0 || index > array_->MaxIndex() || count_ > array_->MaxIndex()) Error();
    // Moves run from the top down, so each pointer is copied before its slot is overwritten.
    for (int32_t i = count_ - 1; i >= index; --i) array_->PutAt(i + 1, array_->Get(i));
    array_->PutAt(index, p);
    // Inserting beyond the end leaves a gap: with count 5, Insert(8, p) gives count 9 and leaves
    // positions 5 to 7 empty.
    count_ = std::max(count_, index) + 1;
}

void TSparseList::Delete(int32_t index)
{
    if (index < 0 || index >= count_) return;
    // Each later pointer moves down one slot; the pointers themselves are not freed here.
    for (int32_t i = index; i < count_; ++i) array_->PutAt(i, array_->Get(i + 1));
    --count_;
}

void TSparseList::Exchange(int32_t index1, int32_t index2)
{
    // The swap goes through Put, so the count follows a null that lands in the last position.
    void *a = Get(index1);
    void *b = Get(index2);
    Put(index1, b);
    Put(index2, a);
}

void TSparseList::Clear()
{
    // Replacing the array frees every section and the directory at once; the pointers stored in
    // them are not freed.
    array_ = std::make_unique<TSparsePointerArray>(quantum_);
    count_ = 0;
}

int TSparseList::ForAll(const std::function<int(int32_t, void *)> &callback) const
{
    return array_->ForAll(callback);
}

// --- TStringSparseList -----------------------------------------------------

TStringSparseList::TStringSparseList(TSPAQuantum quantum) : list_(quantum) {}

TStringSparseList::~TStringSparseList()
{
    FreeItems();
}

void TStringSparseList::FreeItems()
{
    // Deletes each item in place, then empties the list. OnChange is not called here; Clear and
    // LoadFromStream call it themselves.
    list_.ForAll([](int32_t, void *p) {
        delete static_cast<TStrItem *>(p);
        return 0;
    });
    list_.Clear();
}

QString TStringSparseList::Get(int32_t index) const
{
    const TStrItem *item = Item(index);
    return item ? item->FString : QString();
}

void *TStringSparseList::GetObject(int32_t index) const
{
    const TStrItem *item = Item(index);
    return item ? item->FObject : nullptr;
}

void TStringSparseList::Put(int32_t index, const QString &s)
{
    // The old item is held in a unique_ptr and freed once the new one is stored. Its object
    // carries over to the new item.
    std::unique_ptr<TStrItem> old(Item(index));
    void *object = old ? old->FObject : nullptr;
    std::unique_ptr<TStrItem> fresh;
    // An empty text with no object stores null. The position then empties, and if it was the last
    // one the count shrinks.
    if (!s.isEmpty() || object) fresh.reset(new TStrItem{s, object});
    list_.Put(index, fresh.get());
    // The list takes ownership only after Put returns, so a throwing Put frees the new item.
    fresh.release();
    Changed();
}

void TStringSparseList::PutObject(int32_t index, void *object)
{
    if (TStrItem *item = Item(index))
        item->FObject = object;
    else if (object)
        throw EStringSparseListError(SPutObjectError);
    Changed();
}

void TStringSparseList::Insert(int32_t index, const QString &s)
{
    // Unlike Put, Insert always stores an item, even for empty text.
    auto item = std::make_unique<TStrItem>(TStrItem{s, nullptr});
    list_.Insert(index, item.get());
    item.release();
    Changed();
}

void TStringSparseList::Delete(int32_t index)
{
    if (index < 0 || index >= list_.Count()) return;
    // The item is freed before the shift, because Delete in the list only moves pointers.
    delete Item(index);
    list_.Delete(index);  // the later positions move over the freed one
    Changed();
}

void TStringSparseList::Exchange(int32_t index1, int32_t index2)
{
    list_.Exchange(index1, index2);
}

void TStringSparseList::Clear()
{
    FreeItems();
    Changed();
}

void TStringSparseList::Changed()
{
    if (OnChange) OnChange(this);
}

void TStringSparseList::SaveToStream(TVyStream &stream) const
{
    // The non-empty positions are counted in a first pass because the count is written ahead of
    // them. GetCount would include empty positions.
    int32_t count = 0;
    list_.ForAll([&](int32_t, void *) { return ++count, 0; });
    stream.WriteInt32(count);
    list_.ForAll([&](int32_t index, void *p) {
        stream.WriteInt32(index);
        WriteStrToStream(static_cast<TStrItem *>(p)->FString, stream);
        return 0;
    });
}

void TStringSparseList::LoadFromStream(TVyStream &stream)
{
    const int32_t count = stream.ReadInt32();
    stream.CheckAvailable(count, 8);  // position and text length each
    // Every entry is read and checked into this vector first. The list is emptied only after the
    // whole stream has been read, so a failure leaves it as it was.
    std::vector<std::pair<int32_t, QString>> texts;
    texts.reserve(size_t(count));
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        // Positions are written in ascending order, so each text lands past the
        // end and nothing has to move.
        const int32_t index = stream.ReadInt32();
        if (index <= previous || index > list_.Array().MaxIndex())
            throw EVyStreamError(SStreamReadError);
        previous = index;
        texts.emplace_back(index, ReadStrFromStream(stream));
    }
    FreeItems();
    for (const auto &[index, text] : texts) {
        auto item = std::make_unique<TStrItem>(TStrItem{text, nullptr});
        list_.Insert(index, item.get());
        item.release();
    }
    Changed();
}
