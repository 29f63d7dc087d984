// Result collector of one R-tree search: the record numbers reported, with
// the smallest and largest seen. The results come out in ascending order
// without duplicates; the memory used follows the number of hits, not the
// size of the record numbers (which come from files).
#pragma once

#include <cstdint>
#include <vector>

class TSearchList {
public:
    explicit TSearchList(int32_t capacity);
    // Collects into buffer (emptied first) and leaves the hits there, so
    // that a caller can keep one buffer across searches.
    TSearchList(int32_t capacity, std::vector<int32_t> &buffer, std::vector<int32_t> &scratch);

    void Add(int32_t recNo)
    {
        hits_.push_back(recNo);
        if (recNo < smallest_) smallest_ = recNo;
        if (recNo > largest_) largest_ = recNo;
    }
    void Add(const int32_t *recNos, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (recNos[i] < smallest_) smallest_ = recNos[i];
            if (recNos[i] > largest_) largest_ = recNos[i];
        }
        hits_.insert(hits_.end(), recNos, recNos + n);
    }
    // Number of additions (duplicates included).
    int32_t Count() const { return int32_t(hits_.size()); }
    int32_t Smallest() const { return smallest_; }
    int32_t Largest() const { return largest_; }
    // Appends the distinct record numbers in ascending order.
    void AppendTo(std::vector<int32_t> &results);

private:
    void RadixSort(std::vector<int32_t> &v);

    std::vector<int32_t> own_;
    std::vector<int32_t> ownScratch_;
    std::vector<int32_t> &hits_;
    std::vector<int32_t> &scratch_;
    int32_t smallest_;
    int32_t largest_ = 0;
};
