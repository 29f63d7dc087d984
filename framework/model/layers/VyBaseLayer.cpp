#include "framework/model/layers/VyBaseLayer.h"

#include <algorithm>

#include "framework/model/spatial/RTree.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"

namespace {
// Index of the file-name part of a path: after the last "/" or "\".
qsizetype FileNameStart(const QString &path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    qsizetype backslash = path.lastIndexOf(QLatin1Char('\\'));
    return std::max(slash, backslash) + 1;
}
}  // namespace

TVyBaseLayer::TVyBaseLayer(TVyBaseLayers *layers, const QString &fileName) : layers_(layers)
{
    if (!fileName.isEmpty() && layers &&
        layers->IndexOfName(fileName.mid(FileNameStart(fileName))) < 0)
        layers->Append(this);
}

TVyBaseLayer::~TVyBaseLayer()
{
    LeaveList();
    layerInfo_.reset();
    Auxiliary.reset();
}

void TVyBaseLayer::LeaveList()
{
    if (tornDown_) return;
    tornDown_ = true;
    // Only a layer that is in the list reports its deletion: a second layer
    // object of the same name never entered it, and its end deletes nothing.
    if (layers_ && layers_->IndexOf(this) >= 0) {
        if (TVyLayerHost *gis = layers_->GIS()) gis->DoAfterDeleteLayer(layers_, name_);
        layers_->Remove(this);
    }
}

void TVyBaseLayer::Teardown()
{
    if (tornDown_) return;
    LeaveList();
    if (GetActive()) DoClose();
}

void TVyBaseLayer::SetFileName(const QString &name)
{
    qsizetype start = FileNameStart(name);
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    fileName_ = dot >= start ? name.left(dot) : name;
    name_ = name.mid(start);
}

void TVyBaseLayer::DoClose()
{
    if (TVyLayerHost *gis = GIS()) gis->DoBeforeCloseLayer(name_);
    // A hook installed for painting (a theme) goes with the open layer.
    BeforePaintEntityHook = nullptr;
}

void TVyBaseLayer::DoOpen()
{
    if (TVyLayerHost *gis = GIS()) gis->DoBeforeOpenLayer(name_);
}

void TVyBaseLayer::RecordsRenumbered()
{
    if (TVyLayerHost *gis = GIS()) gis->DoRecordsRenumbered(this);
}

int TVyBaseLayer::Index() const
{
    return layers_ ? layers_->IndexOfName(name_) : -1;
}

void TVyBaseLayer::BringToTop()
{
    if (layers_) layers_->BringToTop(Index());
}

TVyLayerHost *TVyBaseLayer::GIS() const
{
    return layers_ ? layers_->GIS() : nullptr;
}

void TVyBaseLayer::SetLayerInfo(std::unique_ptr<TVyBaseLayerInfo> info)
{
    layerInfo_ = std::move(info);
}
