/*
 * Keeps a walk position either over record numbers 1..count or over a list of record numbers from
 * an R-tree search. First, Next and Last take the layer's current count on each call.
 */
#include "framework/storage/layers/VyRecordWalk.h"

#include "framework/model/spatial/RTree.h"

void TVyRecordWalk::First(int32_t count)
{
    if (Filtered) {
        EndOfWalk = List.empty();
        // Position starts at 0, not -1, so Recno answers the first item at once.
        Position = 0;
    } else {
        EndOfWalk = count <= 0;
        if (!EndOfWalk) Current = 1;
    }
}

void TVyRecordWalk::Next(int32_t count)
{
    if (Filtered) {
        // Position stops on the last item, so Recno still answers it after the end.
        if (Position + 1 < int(List.size()))
            ++Position;
        else
            EndOfWalk = true;
    } else if (Current < count) {
        ++Current;
    } else {
        EndOfWalk = true;
    }
}

void TVyRecordWalk::Last(int32_t count)
{
    if (Filtered) {
        Position = int(List.size()) - 1;
        EndOfWalk = List.empty();
    } else {
        Current = count;
        EndOfWalk = count <= 0;
    }
}

bool TVyRecordWalk::SetWindow(TRTree *tree, uint8_t mode, const TVyRect &box, int32_t count)
{
    Filtered = false;
    List.clear();
    if (!tree || !tree->IsOpen()) return false;
    if (!tree->IsEmpty()) {
        TVyRect e;
        tree->Extension(e);
        // Example: a box (0,0)-(100,100) over a tree extent (10,10)-(50,50) covers it all, so the
        // walk stays unfiltered and answers false.
        if (box.X1 <= e.X1 && box.Y1 <= e.Y1 && box.X2 >= e.X2 && box.Y2 >= e.Y2) return false;
    }
    tree->Search(mode, box, true, count, List);
    Filtered = true;
    Position = -1;
    return true;
}
