// Small persistent style values: a point, a polygon-clipping choice, the
// screen grid and the drawing grid, and the colour series of thematic maps.
// The Stream... constants are the defaults that property streaming leaves
// unwritten; they differ from the values after construction in places.
#pragma once

#include <vector>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyTypes.h"

class TVyPointTool {
public:
    TVyPointTool() = default;
    TVyPointTool(double x, double y) : X(x), Y(y) {}
    double X = 0.0;
    double Y = 0.0;
    double GetX() const { return X; }
    void SetX(double value) { X = value; }
    double GetY() const { return Y; }
    void SetY(double value) { Y = value; }
    void Assign(const TVyPointTool &source)
    {
        X = source.X;
        Y = source.Y;
    }
};

class TVyPolyClipTool {
public:
    static constexpr TVyPolyClipOp StreamDefaultOperation = pcUnion;
    static constexpr bool StreamDefaultPreserveOriginals = true;
    TVyPolyClipOp Operation = pcUnion;
    bool PreserveOriginals = true;
    void Assign(const TVyPolyClipTool &source)
    {
        Operation = source.Operation;
        PreserveOriginals = source.PreserveOriginals;
    }
};

class TVyScreenGrid {
public:
    static constexpr TColor StreamDefaultColor = clSilver;
    static constexpr bool StreamDefaultShow = false;
    TColor Color = 0;  // 0 after construction although clSilver is the streaming default
    bool Show = false;
    const TVyPointTool &Step() const { return step_; }
    void SetStep(const TVyPointTool &value) { step_.Assign(value); }
    void Assign(const TVyScreenGrid &source);

private:
    TVyPointTool step_;
};

class TVyGridInfo {
public:
    static constexpr TColor StreamDefaultGridColor = 0;
    static constexpr bool StreamDefaultDrawAsCross = false;
    bool ShowGrid = false;
    TColor GridColor = clMaroon;
    bool DrawAsCross = true;
    bool SnapToGrid = false;

    const TVyPointTool &Grid() const { return grid_; }
    void SetGrid(const TVyPointTool &value) { grid_.Assign(value); }
    const TVyPointTool &GridOffset() const { return offset_; }
    void SetGridOffset(const TVyPointTool &value) { offset_.Assign(value); }
    const TVyPointTool &GridSnap() const { return snap_; }
    void SetGridSnap(const TVyPointTool &value) { snap_.Assign(value); }
    void SetShowGrid(bool value) { ShowGrid = value; }
    void SetDrawAsCross(bool value) { DrawAsCross = value; }
    void SetSnapToGrid(bool value) { SnapToGrid = value; }

    // Copies Grid, GridOffset, ShowGrid, DrawAsCross and GridColor;
    // SnapToGrid and GridSnap stay.
    void Assign(const TVyGridInfo &source);

private:
    TVyPointTool grid_{1.0, 1.0};
    TVyPointTool offset_{0.0, 0.0};
    TVyPointTool snap_{0.5, 0.5};
};

// Colours that thematic maps take in turn.
class TVyThematicSeriesColor {
public:
    TVyThematicSeriesColor();
    void Add(TColor color) { colors_.push_back(color); }
    int Count() const { return static_cast<int>(colors_.size()); }
    TColor Items(int index) const { return colors_.at(static_cast<size_t>(index)); }

private:
    std::vector<TColor> colors_;
};
