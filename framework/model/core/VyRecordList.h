// The growable lists of fixed-size values that share one pattern: doubles,
// saved view records of the view history and node associations. Range and
// capacity violations raise EVyListError ("Word List error") and leave the
// list unchanged.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyTypes.h"

class TVyStream;

inline constexpr int32_t MaxRecordListSize = 134217727;  // 0x7FFFFFF

template <typename T> class TVyRecordList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TVyRecordList() = default;
    TVyRecordList(const TVyRecordList &o) { *this = o; }
    TVyRecordList &operator=(const TVyRecordList &o)
    {
        if (this != &o) {
            Clear();
            SetCapacity(o.count_);
            if (o.count_) std::memcpy(items_.get(), o.items_.get(), sizeof(T) * size_t(o.count_));
            count_ = o.count_;
        }
        return *this;
    }

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }

    const T &Items(int32_t index) const
    {
        Check(index);
        return items_[size_t(index)];
    }
    const T &operator[](int32_t index) const { return Items(index); }
    void Get(int32_t index, T &rec) const { rec = Items(index); }
    void PutItem(int32_t index, const T &v)
    {
        Check(index);
        items_[size_t(index)] = v;
    }

    int32_t Add(const T &v)
    {
        if (count_ == capacity_) Grow();
        items_[size_t(count_)] = v;
        return count_++;
    }

    void Delete(int32_t index)
    {
        Check(index);
        std::memmove(&items_[size_t(index)], &items_[size_t(index) + 1],
                     sizeof(T) * size_t(count_ - index - 1));
        --count_;
    }

    void SetCapacity(int32_t n)
    {
        if (n < count_ || n > MaxRecordListSize) throw EVyListError();
        if (n == capacity_) return;
        std::unique_ptr<T[]> fresh(n ? new T[size_t(n)] : nullptr);
        if (count_) std::memcpy(fresh.get(), items_.get(), sizeof(T) * size_t(count_));
        items_ = std::move(fresh);
        capacity_ = n;
    }

    void SetCount(int32_t n)
    {
        if (n < 0 || n > MaxRecordListSize) throw EVyListError();
        if (n > capacity_) SetCapacity(n);
        if (n > count_)
            std::memset(static_cast<void *>(&items_[size_t(count_)]), 0,
                        sizeof(T) * size_t(n - count_));
        count_ = n;
    }

    void Clear()
    {
        items_.reset();
        count_ = 0;
        capacity_ = 0;
    }

    const T *Data() const { return items_.get(); }

protected:
    T *MutableData() { return items_.get(); }
    void Grow()
    {
        const int32_t delta = capacity_ > 64 ? capacity_ / 4 : (capacity_ > 8 ? 16 : 4);
        SetCapacity(capacity_ + delta);
    }

private:
    void Check(int32_t index) const
    {
        if (index < 0 || index >= count_) throw EVyListError();
    }

    std::unique_ptr<T[]> items_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

class TVyDoubleList : public TVyRecordList<double> {
public:
    // Ascending; NaN values do not upset it.
    void Sort();
};

// A saved view of the view history (56 bytes): the visible world box, its
// centre and the scale in device pixels per unit of world distance.
struct TVyTransformParams {
    TVyRect Window;
    double CentreX;
    double CentreY;
    double Scale;
};
static_assert(sizeof(TVyTransformParams) == 56);

using TVyTransformParamsList = TVyRecordList<TVyTransformParams>;

// A network-node association of an entity record, kept verbatim.
struct TVyNodeAssoc {
    uint8_t Bytes[14];
};
static_assert(sizeof(TVyNodeAssoc) == 14);

class TVyNodeAssocList : public TVyRecordList<TVyNodeAssoc> {
public:
    uint8_t Flag = 0;

    // Flag byte, signed count n, then 14 x n bytes. Loading clears first; a
    // negative count or one exceeding what remains raises EVyStreamError.
    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;
};
