// Test scene of the style dialogs: the framework started (symbol and
// line-type libraries loaded), a memory layer of entities with mixed
// styles, a view of 400 x 300 pixels over the world box (0, 0)-(400, 300)
// that records repaints, and its selection. A copy of the layer ("wanted")
// receives by hand what a dialog is expected to write, so that the stored
// records can be compared byte for byte.
#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tests/support/VyTestLayer.h"

class TVyStyleTestView : public TVySelectionView {
public:
    TVyStyleTestView();
    TVyGrapher &SelectionGrapher() override { return grapher; }
    void RepaintRect(const TVyRect &rect) override { repainted.push_back(rect); }
    TVyGrapher grapher;
    std::vector<TVyRect> repainted;
};

class TVyStyleTestScene {
public:
    TVyStyleTestScene();
    ~TVyStyleTestScene();

    // Adds the entity to both layers; answers its record number.
    int32_t Add(std::unique_ptr<TVyEntity> entity);
    void Select(std::initializer_list<int32_t> recnos);
    // The expected copy of record Recno, to change by hand.
    TVyEntity &Wanted(int32_t recno);
    QByteArray Stored() { return layer->RecordBytes(); }
    QByteArray Expected() { return wanted->RecordBytes(); }

    TVyFrameworkScope framework;
    TVyTestHost host;
    TVyBaseLayers layers{&host};
    TVyTestLayer *layer;
    TVyTestLayer *wanted;
    TVyStyleTestView view;
    TVySelection selection{&view};
};

// Entities of the scene.
std::unique_ptr<TVyEntity> MakePolyline(double x1, double y1, double x2, double y2, TColor color,
                                        double width);
std::unique_ptr<TVyEntity> MakePolygon(double x, double y, double size, int8_t pattern,
                                       TColor fore);
std::unique_ptr<TVyEntity> MakeTrueTypeText(double x, double y, const QString &text, TColor color);
std::unique_ptr<TVyEntity> MakePlace(double x, double y, int symbol, double height);
