#include "framework/model/spatial/RTreeSearchList.h"

#include <algorithm>
#include <bit>

TSearchList::TSearchList(int32_t capacity) : hits_(own_), scratch_(ownScratch_), smallest_(capacity)
{}

TSearchList::TSearchList(int32_t capacity, std::vector<int32_t> &buffer,
                         std::vector<int32_t> &scratch)
    : hits_(buffer), scratch_(scratch), smallest_(capacity)
{
    hits_.clear();
}

void TSearchList::AppendTo(std::vector<int32_t> &results)
{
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
        RadixSort(hits_);
        results.insert(results.end(), hits_.begin(), std::unique(hits_.begin(), hits_.end()));
    }
}

// Least-significant-digit radix sort by bytes, skipping the bytes in which
// all keys agree (record numbers rarely use the top one). Negative numbers
// sort as std::sort would: the sign bit is flipped for the digits.
void TSearchList::RadixSort(std::vector<int32_t> &v)
{
    if (v.size() < 64) {
        std::sort(v.begin(), v.end());
        return;
    }
    uint32_t all = ~0u, any = 0;
    for (int32_t x : v) {
        const uint32_t k = uint32_t(x) ^ 0x80000000u;
        all &= k;
        any |= k;
    }
    const uint32_t varying = all ^ any;
    scratch_.resize(v.size());
    int32_t *src = v.data();
    int32_t *dst = scratch_.data();
    const size_t n = v.size();
    for (int shift = 0; shift < 32; shift += 8) {
        if (((varying >> shift) & 0xFF) == 0) continue;
        size_t count[256] = {};
        for (size_t i = 0; i < n; ++i) ++count[((uint32_t(src[i]) ^ 0x80000000u) >> shift) & 0xFF];
        size_t sum = 0;
        for (size_t &c : count) {
            const size_t t = c;
            c = sum;
            sum += t;
        }
        for (size_t i = 0; i < n; ++i)
            dst[count[((uint32_t(src[i]) ^ 0x80000000u) >> shift) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != v.data()) std::copy(src, src + n, v.data());
}
