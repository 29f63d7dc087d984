/*
 * Finds the hit on layerName (any letter case) with recno and returns the next index, wrapping to
 * 0.
 */
#include "framework/view/tracking/VyPickHits.h"

int NextHitAfter(const TVyHitList &hits, const QString &layerName, int32_t recno)
{
    const int n = int(hits.size());
    for (int i = 0; i < n; ++i)
        if (hits[i].Recno == recno &&
            hits[i].LayerName.compare(layerName, Qt::CaseInsensitive) == 0)
            return (i + 1) % n;
    return -1;
}
