// TVyBaseLayers: the ordered list of a map's layers. Index 0 is drawn
// first (bottom); names are unique, compared without regard to case. The
// list owns its layers. Creating and deleting layers of a kind belongs to
// the concrete list of the storage area.
#pragma once

#include <QString>
#include <QtContainerFwd>

#include <vector>

class TVyBaseLayer;
class TVyLayerHost;

inline constexpr const char *SLayerIndexOutOfRange = "Layer index out of range";

class TVyBaseLayers {
public:
    explicit TVyBaseLayers(TVyLayerHost *gis) : gis_(gis) {}
    // Frees every layer, then the list.
    virtual ~TVyBaseLayers();
    TVyBaseLayers(const TVyBaseLayers &) = delete;
    TVyBaseLayers &operator=(const TVyBaseLayers &) = delete;

    TVyLayerHost *GIS() const { return gis_; }
    int Count() const { return static_cast<int>(list_.size()); }
    // EVyError "Layer index out of range" outside 0..Count-1.
    TVyBaseLayer *Items(int index) const;
    int IndexOf(const TVyBaseLayer *layer) const;
    // First layer whose name equals name without regard to case; -1.
    int IndexOfName(const QString &name) const;
    TVyBaseLayer *LayerByName(const QString &name) const;
    // Moves the layer at index to the end and answers Count-1; 0 and no move
    // when index < 0 or index >= Count-1.
    int BringToTop(int index);
    // Exchanges the layer with the next one and answers index+1; -1 when
    // index < 0 or index >= Count-1.
    int MoveUp(int index);
    // Both indexes must be in range (EVyError "Layer index out of range").
    void Exchange(int index1, int index2);
    // Destroys every layer (each leaves the list as it goes), then empties it.
    void Clear();
    // Clears strings and adds each layer's Name in list order; objects, when
    // given, receives the layers at the same positions.
    void PopulateList(QStringList &strings, std::vector<TVyBaseLayer *> *objects = nullptr) const;

private:
    friend class TVyBaseLayer;
    void Append(TVyBaseLayer *layer) { list_.push_back(layer); }
    // Removes the layer without destroying it; false when absent.
    bool Remove(TVyBaseLayer *layer);

    TVyLayerHost *gis_;
    std::vector<TVyBaseLayer *> list_;
};
