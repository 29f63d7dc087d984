// TVyDrawBoxList: the views showing a map. The list does not own them.
#pragma once

#include <vector>

class TVyMapView;

class TVyDrawBoxList {
public:
    int Add(TVyMapView *view);
    // Nothing when index is out of range.
    void Delete(int index);
    int Count() const { return static_cast<int>(list_.size()); }
    // EVyListError outside 0..Count-1.
    TVyMapView *Items(int index) const;
    int IndexOf(const TVyMapView *view) const;

private:
    std::vector<TVyMapView *> list_;
};
