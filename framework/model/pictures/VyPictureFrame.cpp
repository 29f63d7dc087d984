/*
 * Builds a closed rectangle outline from exactly two corners; any other point count leaves the
 * frame unchanged.
 */
#include "framework/model/pictures/VyPictureFrame.h"

#include "framework/model/core/VyVector.h"

void UpdatePictureFrame(const TVyVector &points, TVyVector &frame)
{
    if (points.Count() != 2) return;
    const TVyPoint p0 = points.GetPoint(0), p1 = points.GetPoint(1);
    frame.Clear();
    frame.CanGrow = true;
    frame.AddPoints({p0, {p0.X, p1.Y}, p1, {p1.X, p0.Y}, p0});
    frame.CanGrow = false;
}
