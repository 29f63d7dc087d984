// The five-point frame of the custom picture and the bands bitmap: the
// corners P0, (P0.X, P1.Y), P1, (P1.X, P0.Y) and P0 again.
#pragma once

class TVyVector;

void UpdatePictureFrame(const TVyVector &points, TVyVector &frame);
