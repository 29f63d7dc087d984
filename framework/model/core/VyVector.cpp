/*
 * Implements TVyVector, a growable point array that may be split into parts by a list of start
 * indices, with its binary and text forms and geometric queries. points_ is the storage, and its
 * size is the capacity; count_ is the number of points in use. GrowTo only ever enlarges the
 * storage, and kMaxPoints bounds both. Mutators end in Changed, which fires OnChange unless
 * DisableEvents is set; compound operations hold a SuspendEvents guard so nested mutators stay
 * silent. PartRange treats a start list of fewer than two entries as one part covering every
 * point.
 */
#include <cstdlib>
#include "framework/model/core/VyVector.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"

namespace {

// Largest number of points a vector holds (16 bytes each: 2 GB).
constexpr int32_t kMaxPoints = 134217727;

// Every index, count and capacity violation in this file ends here, so callers see a single
// exception type, EVyVectorError.
[[noreturn]] void OutOfBound()
{
    throw EVyVectorError();
}

TVyVector::TextParser &RegisteredParser()
{
    // A function-local static, so the parser stored by SetTextParser is shared by all vectors and
    // exists before its first use.
    static TVyVector::TextParser parser;
    return parser;
}

// Restores the suspension flag when it goes out of scope.
class SuspendEvents {
public:
    // Restoring the saved value rather than false keeps an outer suspension in force when guards
    // nest, as when Divide holds one while calling AddPoint.
    explicit SuspendEvents(bool &flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~SuspendEvents() { flag_ = saved_; }
    SuspendEvents(const SuspendEvents &) = delete;
    SuspendEvents &operator=(const SuspendEvents &) = delete;

private:
    bool &flag_;
    bool saved_;
};

// The point at distance `dist` from A towards B (exact along an axis).
TVyPoint PointAlong(const TVyPoint &A, const TVyPoint &B, double dist)
{
    // Vertical and horizontal segments skip trigonometry so the shared coordinate stays exact; A
    // (0,0), B (0,-5) and dist 2 give (0,-2).
    if (A.X == B.X) return {A.X, B.Y >= A.Y ? A.Y + dist : A.Y - dist};
    if (A.Y == B.Y) return {B.X >= A.X ? A.X + dist : A.X - dist, A.Y};
    const double a = Angle2D(A, B);
    return {A.X + dist * std::cos(a), A.Y + dist * std::sin(a)};
}

}  // namespace

// ---------------------------------------------------------------------------
// Storage

TVyVector::TVyVector(int32_t Capacity)
{
    if (Capacity < 0 || Capacity > kMaxPoints) OutOfBound();
    // Only the storage is sized and zero-filled here; count_ is not touched by this constructor.
    points_.resize(static_cast<size_t>(Capacity), TVyPoint{0.0, 0.0});
}

void TVyVector::Changed()
{
    // Silent while DisableEvents is set or when no handler is bound.
    if (!DisableEvents && OnChange) OnChange();
}

void TVyVector::GrowTo(int32_t N)
{
    if (N > kMaxPoints) OutOfBound();
    // The storage never shrinks: a smaller or negative N leaves it, and any points past count_, as
    // they were.
    if (N > Capacity()) points_.resize(static_cast<size_t>(N), TVyPoint{0.0, 0.0});
}

void TVyVector::SetCapacity(int32_t N)
{
    // Only growth takes effect; count_ is unchanged, so no notification is sent.
    if (N > Capacity()) GrowTo(N);
}

const TVyPoint &TVyVector::GetPoint(int32_t Index) const
{
    // Reads are limited to count_, not the capacity, so slots past the count cannot be reached
    // here.
    if (Index < 0 || Index >= count_) OutOfBound();
    return points_[static_cast<size_t>(Index)];
}

void TVyVector::PutPoint(int32_t Index, const TVyPoint &P)
{
    if (Index < 0) OutOfBound();
    // Writing past the end extends the vector. Index 10 on 3 points grows the storage and count_
    // to 11, and points 3 to 9 keep whatever the storage holds, which is zeros for newly grown
    // slots.
    if (Index >= Capacity()) {
        // A vector with CanGrow false can only be written within its existing capacity.
        if (!CanGrow || Index >= kMaxPoints) OutOfBound();
        GrowTo(Index + 1);
    }
    points_[static_cast<size_t>(Index)] = P;
    if (Index >= count_) count_ = Index + 1;
    assert(count_ <= Capacity());
    Changed();
}

void TVyVector::AddPoints(const TVyPoint *Points, int32_t N)
{
    if (N <= 0) return;
    // The sum is formed in 64 bits so that count_ + N cannot wrap before it is compared with the
    // limit.
    if (int64_t(count_) + N > kMaxPoints || (!CanGrow && count_ + N > Capacity())) OutOfBound();
    {
        // The guard is held while the storage grows and the block is copied; Changed fires once,
        // after the guard restores the flag.
        SuspendEvents suspend(DisableEvents);
        GrowTo(count_ + N);
        std::memcpy(&points_[static_cast<size_t>(count_)], Points, sizeof(TVyPoint) * size_t(N));
        count_ += N;
        assert(count_ <= Capacity());
    }
    Changed();
}

void TVyVector::SetCount(int32_t N)
{
    // Shrinking is always allowed, even with CanGrow false. Part starts are left as they are, and
    // PartRange clamps them to the new count.
    if (N < 0 || N > kMaxPoints || (N > count_ && !CanGrow)) OutOfBound();
    GrowTo(N);
    count_ = N;
    Changed();
}

void TVyVector::Clear()
{
    // The storage is kept; only the count and the part starts are reset.
    count_ = 0;
    parts_.Clear();
    Changed();
}

void TVyVector::Assign(const TVyVector &Source)
{
    // Self-assignment returns early without firing OnChange.
    if (&Source == this) return;
    // Checked before anything changes, so a failed assign leaves this vector intact.
    if (!CanGrow && Capacity() < Source.count_) OutOfBound();
    {
        SuspendEvents suspend(DisableEvents);
        count_ = 0;
        parts_.Clear();
        GrowTo(Source.count_);
        if (Source.count_)
            std::memcpy(points_.data(), Source.points_.data(),
                        sizeof(TVyPoint) * size_t(Source.count_));
        count_ = Source.count_;
        for (int32_t s : Source.parts_.Values()) parts_.Add(s);
    }
    // CanGrow is copied after the points have been placed, so a fixed-size target filled within
    // its capacity afterwards takes the source's flag.
    CanGrow = Source.CanGrow;
    Changed();
}

std::vector<int32_t> TVyVector::PartNumbers() const
{
    // Maps each point to its part index; starts {0, 3} over 5 points give {0,0,0,1,1}.
    std::vector<int32_t> numbers(static_cast<size_t>(count_), 0);
    const int32_t parts = PartCount();
    for (int32_t k = 0; k < parts; ++k) {
        int32_t first, last;
        PartRange(k, first, last);
        for (int32_t i = first; i < last; ++i) numbers[static_cast<size_t>(i)] = k;
    }
    return numbers;
}

void TVyVector::RebuildParts(const std::vector<int32_t> &partOfPoint)
{
    parts_.Clear();
    if (partOfPoint.empty()) return;
    // A new start is recorded wherever neighbouring part numbers differ, so {0,0,1,1,1} gives
    // {0,2}. A single run leaves no starts at all, which is the one-part form.
    std::vector<int32_t> starts{0};
    for (size_t i = 1; i < partOfPoint.size(); ++i)
        if (partOfPoint[i] != partOfPoint[i - 1]) starts.push_back(static_cast<int32_t>(i));
    if (starts.size() < 2) return;
    for (int32_t s : starts) parts_.Add(s);
}

void TVyVector::Delete(int32_t Index)
{
    if (Index < 0 || Index >= count_) OutOfBound();
    // Recomputing the starts from per-point numbers shifts every later start down by one, and
    // removes a part whose only point is deleted.
    if (parts_.Count() > 0) {
        std::vector<int32_t> numbers = PartNumbers();
        numbers.erase(numbers.begin() + Index);
        RebuildParts(numbers);
    }
    // Moves the tail left by one slot; the byte count is zero when the last point is removed.
    std::memmove(&points_[size_t(Index)], &points_[size_t(Index) + 1],
                 sizeof(TVyPoint) * size_t(count_ - Index - 1));
    --count_;
    Changed();
}

void TVyVector::Insert(int32_t Index, const TVyPoint &P)
{
    // Index must name an existing point, so Insert cannot append at Index == count_.
    if (Index < 0 || Index >= count_) OutOfBound();
    if (!CanGrow && count_ >= Capacity()) OutOfBound();
    {
        SuspendEvents suspend(DisableEvents);
        if (parts_.Count() > 0) {
            std::vector<int32_t> numbers = PartNumbers();
            // The new point joins the part of the point before it, or part 0 when Index is 0.
            // Inserting at Index 3 with starts {0,3} adds it to part 0 and moves the second start
            // to 4.
            const int32_t joins = numbers[size_t(Index > 0 ? Index - 1 : 0)];
            numbers.insert(numbers.begin() + Index, joins);
            RebuildParts(numbers);
        }
        GrowTo(count_ + 1);
        std::memmove(&points_[size_t(Index) + 1], &points_[size_t(Index)],
                     sizeof(TVyPoint) * size_t(count_ - Index));
        points_[size_t(Index)] = P;
        ++count_;
    }
    Changed();
}

void TVyVector::RemoveDuplicates()
{
    bool changed = false;
    {
        SuspendEvents suspend(DisableEvents);
        // Walks backwards so each Delete shifts only pairs that have already been checked; A A A B
        // becomes A B after two deletions.
        for (int32_t i = count_ - 1; i >= 1; --i) {
            // Equality is byte-for-byte, so 0.0 and -0.0 count as different points.
            if (points_[size_t(i)] == points_[size_t(i) - 1]) {
                Delete(i);
                changed = true;
            }
        }
    }
    // Every Delete was silenced by the guard, so one notification covers all removals, and none is
    // sent when nothing was removed.
    if (changed) Changed();
}

void TVyVector::Reverse()
{
    std::reverse(points_.begin(), points_.begin() + count_);
    const int32_t n = parts_.Count();
    if (n > 1) {
        std::vector<int32_t> old = parts_.Values();
        // Starts are mirrored so that the reversed part k begins where old part n-k ended. Starts
        // {0,3} over 5 points become {0,2}, because the old 2-point tail now comes first.
        for (int32_t k = 1; k < n; ++k) parts_.Put(k, count_ - old[size_t(n - k)]);
        parts_.Put(0, 0);
    }
    Changed();
}

bool TVyVector::IsEqual(const TVyVector &Other) const
{
    // Start lists are compared as stored, so an empty list and {0} differ even though both mean
    // one part.
    if (parts_.Values() != Other.parts_.Values() || count_ != Other.count_) return false;
    return count_ == 0 || std::memcmp(points_.data(), Other.points_.data(),
                                      sizeof(TVyPoint) * size_t(count_)) == 0;
}

TVyRect TVyVector::Extension() const
{
    // An empty vector returns EmptyRect unchanged.
    TVyRect box = EmptyRect;
    for (int32_t i = 0; i < count_; ++i) ExtendRectByPoint2D(box, points_[size_t(i)]);
    return box;
}

bool TVyVector::IsClockwise() const
{
    if (count_ == 0) return false;
    // Picks the lowest point, taking the rightmost among equal Y values, and judges the turn there
    // from its neighbours, wrapping at both ends. Parts are ignored, and the whole list is treated
    // as one ring.
    int32_t best = 0;
    for (int32_t i = 1; i < count_; ++i) {
        const TVyPoint &p = points_[size_t(i)];
        const TVyPoint &b = points_[size_t(best)];
        if (p.Y < b.Y || (p.Y == b.Y && p.X > b.X)) best = i;
    }
    const TVyPoint &prev = points_[size_t(best > 0 ? best - 1 : count_ - 1)];
    const TVyPoint &next = points_[size_t(best + 1 < count_ ? best + 1 : 0)];
    // Any Orientation result other than 1 answers true.
    return Orientation(prev, points_[size_t(best)], next) != 1;
}

// ---------------------------------------------------------------------------
// Parts

void TVyVector::PartRange(int32_t k, int32_t &First, int32_t &Last) const
{
    // Fewer than two starts means one part covering every point.
    if (parts_.Count() < 2) {
        First = 0;
        Last = count_;
        return;
    }
    const auto &s = parts_.Values();
    auto clamp = [&](int32_t v) { return v < 0 ? 0 : (v > count_ ? count_ : v); };
    // A k outside the start list gives the empty range at count_. Starts are clamped to 0..count_,
    // so stale starts left after a shrink give empty ranges rather than reads past the count.
    First = (k >= 0 && k < parts_.Count()) ? clamp(s[size_t(k)]) : count_;
    Last = (k + 1 < parts_.Count()) ? clamp(s[size_t(k) + 1]) : count_;
    // Starts that are out of order collapse to an empty range.
    if (Last < First) Last = First;
}

void TVyVector::StartNewPart()
{
    // The first call also records the implicit start 0, so after 4 points the starts become {0,4}
    // and later points form part 1. Repeating the call without adding points adds nothing.
    if (parts_.Count() == 0) parts_.Add(0);
    if (count_ > 0 && parts_.Values().back() != count_) parts_.Add(count_);
}

// ---------------------------------------------------------------------------
// Stream form

void TVyVector::SaveToStream(TVyStream &Stream) const
{
    // A single start is written as no starts, matching the one-part rule of PartRange, so {0} is
    // saved as a count of 0.
    const int32_t n = parts_.Count() < 2 ? 0 : parts_.Count();
    Stream.WriteInt32(n);
    for (int32_t k = 0; k < n; ++k) Stream.WriteInt32(parts_.Values()[size_t(k)]);
    Stream.WriteInt32(count_);
    // On little-endian hosts the packed in-memory doubles already match the stored layout (X then
    // Y, 16 bytes a point), so one block write is enough.
    if constexpr (std::endian::native == std::endian::little) {
        Stream.WriteBuffer(points_.data(), int64_t(count_) * 16);  // packed X, Y doubles
    } else {
        for (int32_t i = 0; i < count_; ++i) {
            Stream.WriteDouble(points_[size_t(i)].X);
            Stream.WriteDouble(points_[size_t(i)].Y);
        }
    }
}

int64_t TVyVector::StreamSize() const
{
    const int64_t n = parts_.Count() < 2 ? 0 : parts_.Count();
    // 3 parts and 10 points take 4 + 12 + 4 + 160 = 180 bytes.
    return 4 + 4 * n + 4 + 16 * int64_t(count_);
}

void TVyVector::LoadFromStream(TVyStream &Stream)
{
    // Everything is read and checked before the vector changes.
    const int32_t n = Stream.ReadInt32();
    std::vector<int32_t> starts;
    if (n > 1) {
        // Rejects a start count that the remaining bytes cannot hold, before the starts are
        // allocated.
        Stream.CheckAvailable(n, 4);
        starts.resize(size_t(n));
        for (int32_t &s : starts) s = Stream.ReadInt32();
    }
    const int32_t m = Stream.ReadInt32();
    // A negative or oversized point count throws here, before anything is allocated.
    Stream.CheckAvailable(m, 16);
    if (m > kMaxPoints) throw EVyStreamError(SStreamReadError);
    // Each start must lie within 0..m and none may be smaller than the one before; equal starts,
    // which make empty parts, are accepted.
    for (size_t k = 0; k < starts.size(); ++k)
        if (starts[k] < 0 || starts[k] > m || (k > 0 && starts[k] < starts[k - 1]))
            throw EVyStreamError(SStreamReadError);

    // Points are read into a temporary, so a short stream throws while this vector is still
    // untouched.
    std::vector<TVyPoint> pts(static_cast<size_t>(m));
    if constexpr (std::endian::native == std::endian::little) {
        Stream.ReadBuffer(pts.data(), int64_t(m) * 16);  // packed X, Y doubles
    } else {
        for (TVyPoint &p : pts) {
            p.X = Stream.ReadDouble();
            p.Y = Stream.ReadDouble();
        }
    }

    // The guard stays in force until the function returns, and Changed is never called, so loading
    // fires no OnChange.
    SuspendEvents suspend(DisableEvents);
    parts_.Clear();
    count_ = 0;
    GrowTo(m);
    if (m) std::memcpy(points_.data(), pts.data(), sizeof(TVyPoint) * size_t(m));
    count_ = m;
    for (int32_t s : starts) parts_.Add(s);
}

// ---------------------------------------------------------------------------
// Text form

QString FormatFloat15(double Value)
{
    // Zero, including -0.0, and also infinities and NaN, all print as "0".
    if (Value == 0.0) return QStringLiteral("0");
    if (!std::isfinite(Value)) return QStringLiteral("0");
    char buf[64];
    // At most 15 significant digits, in the shortest general form.
    auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    // The query language reads plain decimals only, so a value that the general
    // form writes with an exponent ("1.5e-07", "1e+20") is spelled out in full
    // ("0.00000015", "100000000000000000000") to read back as written.
    const auto e = s.find('e');
    if (e != std::string::npos) {
        const bool negative = s[0] == '-';
        std::string mant = s.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        int exp = std::atoi(s.c_str() + e + 1);
        const auto dot = mant.find('.');
        int intDigits = dot == std::string::npos ? int(mant.size()) : int(dot);
        if (dot != std::string::npos) mant.erase(dot, 1);
        // For 1.5e-07: mant is "15", intDigits is 1 and exp is -7, so point is -6 and the output
        // is "0." plus six zeros plus "15". For 1e+20, point is 21 and "1" is padded with 20
        // zeros.
        const int point = intDigits + exp;  // digits before the decimal point
        std::string out;
        if (point <= 0) {
            out = "0." + std::string(size_t(-point), '0') + mant;
        } else if (point >= int(mant.size())) {
            out = mant + std::string(size_t(point - int(mant.size())), '0');
        } else {
            out = mant.substr(0, size_t(point)) + "." + mant.substr(size_t(point));
        }
        s = (negative ? "-" : "") + out;
    }
    // The text holds only digits, a sign and a point, so Latin-1 conversion is enough.
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString TVyVector::AsString() const
{
    QString out;
    const QString crlf = QStringLiteral("\r\n");
    const int32_t parts = PartCount();
    for (int32_t k = 0; k < parts; ++k) {
        int32_t first, last;
        PartRange(k, first, last);
        // Parts are separated by ";" and an empty line. Every point line ends with CRLF, and every
        // point except the last of its part carries a trailing comma: "(1, 2),\r\n(3, 4)\r\n".
        if (k > 0) out += QStringLiteral(";") + crlf + crlf;
        for (int32_t i = first; i < last; ++i) {
            const TVyPoint &p = points_[size_t(i)];
            out += QLatin1Char('(') + FormatFloat15(p.X) + QStringLiteral(", ") +
                   FormatFloat15(p.Y) + QLatin1Char(')');
            if (i + 1 < last) out += QLatin1Char(',');
            out += crlf;
        }
    }
    return out;
}

void TVyVector::SetTextParser(TextParser Parser)
{
    RegisteredParser() = std::move(Parser);
}

void TVyVector::SetAsString(const QString &Text)
{
    // Empty text leaves the vector unchanged.
    if (Text.isEmpty()) return;
    const TextParser &parser = RegisteredParser();
    if (!parser) throw EVyError("No parser for the vector text form");
    QString text = Text;
    // Text that does not contain the word VECTOR, in any letter case, is wrapped in a vector
    // literal before it is parsed.
    if (!text.toUpper().contains(QStringLiteral("VECTOR")))
        text = QStringLiteral("VECTOR ([ ") + text + QStringLiteral(" ])");
    TVyVector parsed;
    // A failed parse returns silently. An equal result skips Assign, so OnChange fires only on a
    // real change.
    if (!parser(text, parsed)) return;
    if (!parsed.IsEqual(*this)) Assign(parsed);
}

// ---------------------------------------------------------------------------
// Geometry

void TVyVector::Divide(const TVyVector &Source, int32_t Count, const TDoubleArray *Distances,
                       TVyIntegerList *Indices)
{
    const int32_t n = Source.count_;
    // Only a single-part source with at least two points is divided; every early return leaves
    // this vector and Indices unchanged.
    if (n < 2 || Source.parts_.Count() > 1) return;
    if (Count == 0 && !Distances) return;
    if (Distances && Distances->empty()) return;
    double total = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i)
        total += Dist2D(Source.points_[size_t(i)], Source.points_[size_t(i) + 1]);
    if (total == 0.0) return;
    // With Distances, the first entry is the first gap and later entries are the gaps that follow.
    // Otherwise the gaps are equal: a 10-long line with Count 4 gets points at 2.5, 5 and 7.5.
    const double step = Distances ? (*Distances)[0] : total / Count;
    // A step that is zero, negative or not a number would never advance.
    if (!(step > 0.0)) return;

    SuspendEvents suspend(DisableEvents);
    // Clear and AddPoint run under the guard, and Changed is not called afterwards, so the
    // division fires no OnChange.
    Clear();
    if (Indices) Indices->Clear();
    AddPoint(Source.points_[0]);
    if (Indices) Indices->Add(0);
    // A division point that lands exactly on a source vertex is not added twice.
    auto addUnlessLast = [&](const TVyPoint &p) {
        if (!(points_[size_t(count_) - 1] == p)) AddPoint(p);
    };

    double target = step;
    size_t next = 1;  // next entry of Distances
    bool done = false;
    double walked = 0.0;
    for (int32_t i = 0; i + 1 < n && !done; ++i) {
        const TVyPoint &a = Source.points_[size_t(i)];
        const TVyPoint &b = Source.points_[size_t(i) + 1];
        const double len = Dist2D(a, b);
        while (!done && target <= walked + len) {
            // A target at or beyond the full length stops the division; the end point is added
            // after the loop.
            if (target >= total) {
                done = true;
                break;
            }
            AddPoint(PointAlong(a, b, target - walked));
            if (Indices) Indices->Add(count_ - 1);
            if (Distances) {
                // A missing or non-positive next distance ends the division, so later interior
                // vertices are skipped and only the end point follows.
                if (next >= Distances->size() || !((*Distances)[next] > 0.0))
                    done = true;
                else
                    target += (*Distances)[next++];
            } else {
                target += step;
            }
        }
        walked += len;
        // Interior source vertices are kept between division points so the result follows the
        // original shape; the last vertex is left to the final add.
        if (!done && i + 2 < n) addUnlessLast(b);
    }
    addUnlessLast(Source.points_[size_t(n) - 1]);
}

bool TVyVector::CrossesRect(const TVyRect &Rect, const TVyMatrix &Matrix) const
{
    if (count_ == 0) return false;
    TVyRect box = EmptyRect;
    for (int32_t i = 0; i < count_; ++i)
        ExtendRectByPoint2D(box, TransformPoint2D(points_[size_t(i)], Matrix));
    // When RectInRect2D holds for the transformed extent and Rect, the answer is true without
    // testing any segments.
    if (RectInRect2D(box, Rect)) return true;
    const int32_t parts = PartCount();
    for (int32_t k = 0; k < parts; ++k) {
        int32_t first, last;
        PartRange(k, first, last);
        // Segments are taken within each part, so no segment joins the end of one part to the
        // start of the next.
        for (int32_t i = first; i + 1 < last; ++i) {
            TVyPoint a = TransformPoint2D(points_[size_t(i)], Matrix);
            TVyPoint b = TransformPoint2D(points_[size_t(i) + 1], Matrix);
            if (ClipSegment2D(Rect, a, b) != csOutside) return true;
        }
    }
    return false;
}

int TVyVector::PickSegment(int Offset, const TVyPoint &Point, bool Closed, const TVyMatrix &Matrix,
                           double Aperture, double &Distance, int &PickedIndex) const
{
    // Returns -1 when some segment lies within Aperture, otherwise -3. Distance starts at
    // Aperture, so only segments no farther than it can be picked.
    PickedIndex = -3;
    Distance = Aperture;
    int result = -3;
    // Closed adds the segment from the last point back to the first. Parts are ignored here, and
    // an empty vector has no segments.
    const int32_t segments = Closed ? count_ : count_ - 1;
    for (int32_t i = 0; i < segments; ++i) {
        const TVyPoint a = TransformPoint2D(points_[size_t(i)], Matrix);
        const TVyPoint b = TransformPoint2D(points_[size_t(i + 1 < count_ ? i + 1 : 0)], Matrix);
        double d;
        if (!PointSegmentDistance(Point, a, b, d)) continue;
        // With <=, a later segment at the same distance replaces an earlier one; the index
        // reported is shifted by Offset.
        if (d <= Distance) {
            Distance = d;
            PickedIndex = Offset + i;
            result = -1;
        }
    }
    return result;
}

int TVyVector::PointInPolygon(const TVyPoint &Point, double &Distance, const TVyMatrix &Matrix,
                              double Aperture) const
{
    // Distance stays at 2 * Aperture unless some part contains the point; it then becomes Aperture
    // and -2 is returned.
    Distance = 2 * Aperture;
    const int32_t parts = PartCount();
    for (int32_t k = 0; k < parts; ++k) {
        int32_t first, last;
        PartRange(k, first, last);
        if (last - first < 1) continue;
        bool inside = false;
        // Even-odd ray casting towards +X for each part, starting with the closing edge from its
        // last point. The half-open Y test counts a vertex on the ray once and never takes a
        // horizontal edge, so the division cannot be by zero.
        TVyPoint prev = TransformPoint2D(points_[size_t(last) - 1], Matrix);
        for (int32_t j = first; j < last; ++j) {
            const TVyPoint pj = TransformPoint2D(points_[size_t(j)], Matrix);
            if ((pj.Y <= Point.Y && Point.Y < prev.Y) || (prev.Y <= Point.Y && Point.Y < pj.Y)) {
                const double x = pj.X + (Point.Y - pj.Y) * (prev.X - pj.X) / (prev.Y - pj.Y);
                if (Point.X < x) inside = !inside;
            }
            prev = pj;
        }
        // Each part is tested on its own, and the first part that contains the point decides the
        // result.
        if (inside) {
            Distance = Aperture;
            return -2;
        }
    }
    return -3;
}

bool VectorPointAtDistance(const TVyVector &Vector, double Distance, TVyPoint &P, int32_t &I1,
                           int32_t &I2)
{
    if (Vector.Count() < 2) return false;
    int32_t first, last;
    // Distance 0 gives the first point of part 0 and its following index, with no walk.
    if (Distance == 0.0) {
        Vector.PartRange(0, first, last);
        if (last - first < 1) first = 0;
        P = Vector[first];
        I1 = first;
        I2 = first + 1 < Vector.Count() ? first + 1 : first;
        return true;
    }
    double walked = 0.0;
    bool any = false;
    int32_t lastA = 0, lastB = 1;
    double lastStart = 0.0;
    for (int32_t k = 0; k < Vector.PartCount(); ++k) {
        Vector.PartRange(k, first, last);
        // Lengths are accumulated across parts one after another, and the jump from one part's end
        // to the next part's start is not counted.
        for (int32_t i = first; i + 1 < last; ++i) {
            const double len = Dist2D(Vector[i], Vector[i + 1]);
            // A negative Distance is met at the first segment and extrapolated backwards from its
            // start.
            if (Distance <= walked + len) {
                P = PointAlong(Vector[i], Vector[i + 1], Distance - walked);
                I1 = i;
                I2 = i + 1;
                return true;
            }
            any = true;
            lastA = i;
            lastB = i + 1;
            lastStart = walked;
            walked += len;
        }
    }
    // False when no part has at least two points.
    if (!any) return false;
    // Beyond the end: along the last segment of the last part.
    P = PointAlong(Vector[lastA], Vector[lastB], Distance - lastStart);
    I1 = lastA;
    I2 = lastB;
    return true;
}
