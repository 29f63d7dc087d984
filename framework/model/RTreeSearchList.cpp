/*
 * Collects the record numbers found by an R-tree search in hits_, which is either the list's own
 * vector or a buffer the caller lends. AppendTo then adds them to the caller's results in
 * ascending order, each number once.
 */
#include "framework/model/RTreeSearchList.h"

#include <algorithm>
#include <bit>

TSearchList::TSearchList(int32_t capacity) : hits_(own_), smallest_(capacity) {}

TSearchList::TSearchList(int32_t capacity, std::vector<int32_t>& buffer)
    : hits_(buffer), smallest_(capacity) {
  // A borrowed buffer is emptied so leftovers from an earlier search cannot show up as hits.
  hits_.clear();
}

void TSearchList::AppendTo(std::vector<int32_t>& results) {
  if (hits_.empty()) return;
  const int64_t lo = *std::min_element(hits_.begin(), hits_.end());
  const int64_t span = int64_t(largest_) - lo + 1;
  const int64_t n = int64_t(hits_.size());
  // A bit set over the span when the hits are dense in it, else a sort.
  if (span <= 32 * n) {
    std::vector<uint64_t> bits(size_t((span + 63) / 64), 0);
    for (int32_t r : hits_) {
      int64_t k = int64_t(r) - lo;
      bits[size_t(k >> 6)] |= uint64_t(1) << (k & 63);
    }
    for (size_t w = 0; w < bits.size(); ++w) {
      uint64_t word = bits[w];
      while (word) {
        int b = std::countr_zero(word);
        results.push_back(int32_t(lo + int64_t(w) * 64 + b));
        word &= word - 1;
      }
    }
  } else {
    std::sort(hits_.begin(), hits_.end());
    results.insert(results.end(), hits_.begin(), std::unique(hits_.begin(), hits_.end()));
  }
}
