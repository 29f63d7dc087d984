// A growable list of signed 32-bit integers: record numbers, part starts,
// selected vertices.
#pragma once

#include <cstdint>
#include <vector>

class TVyStream;

class TVyIntegerList {
public:
    TVyIntegerList() = default;

    int Add(int32_t v);  // returns the index
    void Insert(int index, int32_t v);
    void Put(int index, int32_t v);
    int32_t Items(int index) const;
    int32_t operator[](int index) const { return Items(index); }
    void Delete(int index);
    void Remove(int32_t v);  // first occurrence; nothing when absent
    int IndexOf(int32_t v) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void SetCount(int n);  // new items are 0
    int Capacity() const { return capacity_; }
    void SetCapacity(int n);
    void Clear();
    void Sort();
    // Every item becomes the number of its run of equal consecutive values:
    // 0, 0, 3, 3, 3, 7 -> 0, 0, 1, 1, 1, 2.
    void Renumber();

    // Signed 32-bit count n, then n signed 32-bit values. A count that is
    // negative or exceeds what remains raises EVyStreamError before anything
    // is allocated.
    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;

    const std::vector<int32_t> &Values() const { return items_; }
    bool operator==(const TVyIntegerList &o) const { return items_ == o.items_; }

private:
    void Grow();
    void CheckIndex(int index) const;

    std::vector<int32_t> items_;
    int capacity_ = 0;
};
