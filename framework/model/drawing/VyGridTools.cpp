/*
 * Copies the grid style objects field by field, using TVyPointTool::Assign for point members, and
 * seeds the thematic series.
 */
#include "framework/model/drawing/VyGridTools.h"

void TVyScreenGrid::Assign(const TVyScreenGrid &source)
{
    Color = source.Color;
    Show = source.Show;
    step_.Assign(source.step_);
}

void TVyGridInfo::Assign(const TVyGridInfo &source)
{
    grid_.Assign(source.grid_);
    offset_.Assign(source.offset_);
    ShowGrid = source.ShowGrid;
    DrawAsCross = source.DrawAsCross;
    GridColor = source.GridColor;
}

// The series starts with eleven colours; Add appends after them.
TVyThematicSeriesColor::TVyThematicSeriesColor()
    : colors_{0x0000FF, 0x00FFFF, 0xFFFF00, 0xFF0080, 0x8000FF, 0xFF00FF,
              clInfoBk, 0xC080FF, 0x808000, 0x0080FF, 0x80FF80}
{}
