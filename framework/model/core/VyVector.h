// TVyVector: the growable list of world points behind every geometry, with
// part starts for multi-part shapes, a capacity with an optional ban on
// growth and a change notification. Range violations raise EVyVectorError
// ("Vector out of bound") and leave the vector as it was.
//
// Its drawing (polylines, filled polygons, line types) lives with the
// canvas code; its text form is parsed by the expression language, which
// registers itself through SetTextParser.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyTypes.h"

class TVyStream;

class TVyVector {
public:
    explicit TVyVector(int32_t Capacity = 0);
    TVyVector(const TVyVector &) = delete;
    TVyVector &operator=(const TVyVector &) = delete;

    // --- storage -------------------------------------------------------------
    int32_t Count() const { return count_; }
    int32_t Capacity() const { return static_cast<int32_t>(points_.size()); }
    void SetCapacity(int32_t N);  // grows only
    const TVyPoint &GetPoint(int32_t Index) const;
    const TVyPoint &operator[](int32_t Index) const { return GetPoint(Index); }
    void PutPoint(int32_t Index, const TVyPoint &P);
    void AddPoint(const TVyPoint &P) { PutPoint(count_, P); }
    void AddPoint2D(double X, double Y) { PutPoint(count_, {X, Y}); }
    // Appends Points[0..Count-1] with one notification.
    void AddPoints(const TVyPoint *Points, int32_t Count);
    void AddPoints(const TVyPointArray &Points)
    {
        AddPoints(Points.data(), static_cast<int32_t>(Points.size()));
    }
    void SetCount(int32_t N);
    void Clear();
    void Assign(const TVyVector &Source);
    void Delete(int32_t Index);
    void Insert(int32_t Index, const TVyPoint &P);
    void RemoveDuplicates();
    void Reverse();
    bool IsEqual(const TVyVector &Other) const;
    TVyRect Extension() const;
    bool IsClockwise() const;
    // The points in use (Count of them).
    const TVyPoint *Points() const { return points_.data(); }
    TVyPointArray ToArray() const
    {
        return TVyPointArray(points_.begin(), points_.begin() + count_);
    }

    bool CanGrow = true;
    bool DisableEvents = false;
    std::function<void()> OnChange;

    // --- parts ---------------------------------------------------------------
    // Start index of each part, ascending, first 0; fewer than two entries
    // mean one part over all points.
    TVyIntegerList &Parts() { return parts_; }
    const TVyIntegerList &Parts() const { return parts_; }
    int32_t PartCount() const { return parts_.Count() < 2 ? 1 : parts_.Count(); }
    // Points [First, Last) of part k, clamped to the points in use.
    void PartRange(int32_t k, int32_t &First, int32_t &Last) const;
    // Starts a new part at the current count (adds the first start 0 when
    // the vector had no parts yet).
    void StartNewPart();

    // --- stream form -----------------------------------------------------------
    // Part count (0 for fewer than two parts), the starts, point count, points.
    void SaveToStream(TVyStream &Stream) const;
    // Counts that exceed what remains, and part starts that are not ascending
    // within the point count, raise EVyStreamError before anything changes.
    void LoadFromStream(TVyStream &Stream);
    // Bytes SaveToStream writes.
    int64_t StreamSize() const;

    // --- text form -------------------------------------------------------------
    // One line "(x, y)," per point ("(x, y)" for the last of a part), a line
    // ";" and an empty line between parts, CR LF after every line. Numbers are
    // locale-free, shortest form with up to 15 significant digits.
    QString AsString() const;
    // Parses Text with the registered parser (a text without "VECTOR" is
    // wrapped as "VECTOR ([ text ])"). Syntax errors raise the parser's error
    // and leave the points unchanged. Nothing for an empty text.
    void SetAsString(const QString &Text);

    // The expression language's reader of vector literals: fills Result and
    // answers true when Text is a vector literal, false for another kind of
    // expression; raises its own error on a syntax error.
    using TextParser = std::function<bool(const QString &Text, TVyVector &Result)>;
    static void SetTextParser(TextParser Parser);

    // --- geometry --------------------------------------------------------------
    // Densifies Source (one part, >= 2 points) with points every L/Count or at
    // the cumulative Distances; Indices receives the new points' indexes.
    void Divide(const TVyVector &Source, int32_t Count, const TDoubleArray *Distances = nullptr,
                TVyIntegerList *Indices = nullptr);
    bool CrossesRect(const TVyRect &Rect, const TVyMatrix &Matrix) const;
    // -1 when a segment lies within Aperture (PickedIndex := Offset + its
    // first vertex, Distance := its distance), else -3 (PickedIndex -3).
    int PickSegment(int Offset, const TVyPoint &Point, bool Closed, const TVyMatrix &Matrix,
                    double Aperture, double &Distance, int &PickedIndex) const;
    // -2 inside (even-odd per part, first containing part wins), else -3.
    int PointInPolygon(const TVyPoint &Point, double &Distance, const TVyMatrix &Matrix,
                       double Aperture) const;

private:
    void Changed();
    void GrowTo(int32_t N);
    // Rebuilds the part starts from a part number per point.
    void RebuildParts(const std::vector<int32_t> &partOfPoint);
    std::vector<int32_t> PartNumbers() const;

    std::vector<TVyPoint> points_;  // its size is the capacity
    int32_t count_ = 0;
    TVyIntegerList parts_;
};

// The point at Distance along Vector (parts walked in turn); I1 and I2 are
// the indexes of the segment it lies on. False for fewer than 2 points.
bool VectorPointAtDistance(const TVyVector &Vector, double Distance, TVyPoint &P, int32_t &I1,
                           int32_t &I2);

// Locale-free shortest decimal with up to 15 significant digits ("1.5",
// "2", "1E-7"), as the text forms of the model write numbers.
QString FormatFloat15(double Value);
