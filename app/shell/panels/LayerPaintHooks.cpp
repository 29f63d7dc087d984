/*
 * Applies the open map's layer options through the map component's paint events. Before a layer,
 * the hooks pick its options entry, test its scale range and compile its expressions. Before each
 * entity, they apply the record filter, the label scale range and the text font. After the layer,
 * they free its label resources. CurrentLayerOptions and CurrentScale carry the layer's state from
 * the first hook to the other two. Expression errors are queued so that they show after the paint.
 */
#include "app/shell/panels/LayerPaintHooks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"

#include "framework/languages/gis/VyMainExpr.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

bool IsTextKind(TVyEntityID id)
{
    // These five entity kinds are the ones that the label scale range and the font overrides
    // touch.
    return id == idTrueTypeText || id == idJustifVectText || id == idFittedVectText ||
           id == idRtfText || id == idSplineText;
}

// A layer expression that does not compile is told once, after the drawing
// under way (no box opens in the middle of a paint); the layer is drawn
// without it.
void ReportExpression(const QString &kind, const QString &layer, const QString &expression,
                      const QString &why)
{
    const QString text = QStringLiteral("[%1] 레이어의 %2 \"%3\"을(를) 사용할 수 없어 "
                                        "%2 없이 그립니다.\n%4")
                             .arg(layer, kind, expression, why);
    // A zero timer runs the box once control returns to the event loop, after the current paint;
    // the text is captured by value because the paint's arguments are gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [text] { ShowWindowError(&WorkContext(), text); });
}

}  // namespace

QString TLayerPaintHooks::OptionsFileName(const QString &mapFileName)
{
    const QFileInfo info(mapFileName);
    // Only the last extension is replaced: "a.b.map" gives "a.b.opt", and "river", which has no
    // extension, gives "river.opt".
    const QString base = info.completeSuffix().isEmpty()
                             ? mapFileName
                             : mapFileName.left(mapFileName.size() - info.suffix().size() - 1);
    return base + QStringLiteral(".opt");
}

void TLayerPaintHooks::LoadForMap(const QString &mapFileName)
{
    auto options = std::make_unique<TVyLayersOptions>();
    const QString fileName = OptionsFileName(mapFileName);
    QString failure;
    try {
        options->LoadFromFile(fileName);
    } catch (const EVyStreamError &e) {
        failure = QStringLiteral("Layer options file %1 is corrupted (%2)")
                      .arg(QFileInfo(fileName).fileName(), QString::fromUtf8(e.what()));
        options = std::make_unique<TVyLayersOptions>();
    }
    // compiled_ is keyed by entry addresses, so it is cleared before the old list goes; a new
    // entry at a freed address could otherwise match a stale key and never be compiled.
    CurrentLayerOptions = nullptr;
    compiled_.clear();
    LayersOptions() = std::move(options);
    // The empty list is installed before the throw, so the map is painted without options while
    // the caller reports the error.
    if (!failure.isEmpty()) throw EVyStreamError(failure.toStdString());
}

void TLayerPaintHooks::SaveForMap(const QString &mapFileName)
{
    // With no map open there is no list, and nothing is written.
    if (!LayersOptions()) return;
    const QString fileName = OptionsFileName(mapFileName);
    if (QFileInfo::exists(fileName)) {
        // What cannot be read is not ours to replace.
        TVyLayersOptions probe;
        try {
            probe.LoadFromFile(fileName);
        } catch (const EVyStreamError &) {
            throw EVyStreamError(
                QStringLiteral("Layer options file %1 is corrupted; it is kept as it is")
                    .arg(QFileInfo(fileName).fileName())
                    .toStdString());
        }
    }
    LayersOptions()->SaveToFile(fileName);
}

void TLayerPaintHooks::Install(TVyBaseGIS &gis)
{
    // Each lambda drops the arguments that its hook does not use; all three capture this, so the
    // object must outlive the installation.
    gis.OnBeforePaintLayer = [this](void *, TVyBaseLayer *layer, TVyGrapher &grapher, bool &canShow,
                                    bool &, TVyEntityList *&,
                                    bool &) { PaintLayerHook(layer, grapher, canShow); };
    gis.OnBeforePaintEntity = [this](void *, TVyBaseLayer *layer, int32_t recno, TVyEntity *entity,
                                     TVyGrapher &grapher, QPainter &, const TVyRect &clip,
                                     TVyDrawMode, bool &canShow, TVyEntityList *&list,
                                     bool &listFlag) {
        PaintEntityHook(layer, recno, entity, grapher, clip, canShow, list, listFlag);
    };
    gis.OnAfterPaintLayer = [this](void *, TVyBaseLayer *, TVyGrapher &, TVyEntityList *&, bool &) {
        AfterPaintLayerHook();
    };
}

void TLayerPaintHooks::Uninstall(TVyBaseGIS &gis)
{
    gis.OnBeforePaintLayer = nullptr;
    gis.OnBeforePaintEntity = nullptr;
    gis.OnAfterPaintLayer = nullptr;
    CurrentLayerOptions = nullptr;
}

double TLayerPaintHooks::MainScale() const
{
    // Without a main view the scale is 0, which is then tested against every range.
    return MainView ? MainView->CurrentScale() : 0.0;
}

void TLayerPaintHooks::Compile(TVyLayerOptions &options, TVyBaseLayer *layer)
{
    // The key joins the four inputs that affect compiling. For example, filter on with "A>1" and
    // labels off gives "1\nA>1\n0\n".
    const QString key = QString::number(options.UseFilter) + QLatin1Char('\n') +
                        options.FilterExpr + QLatin1Char('\n') +
                        QString::number(options.ShowLabels) + QLatin1Char('\n') + options.LabelExpr;
    auto it = compiled_.find(&options);
    if (it != compiled_.end() && it->second == key) return;
    // The key is stored before compiling, so an expression that fails is reported once and not
    // again on every paint until its text changes.
    compiled_[&options] = key;
    options.FilterCompiled.reset();
    if (options.UseFilter && !options.FilterExpr.trimmed().isEmpty()) {
        try {
            auto expr =
                std::make_unique<TVyMainExpr>(dynamic_cast<TVyBaseGIS *>(layer->GIS()), layer);
            expr->ParseExpression(options.FilterExpr);
            // A filter is kept only when it parses to a boolean; otherwise FilterCompiled stays
            // empty and the layer is drawn unfiltered.
            if (expr->Expression() && expr->Expression()->ExprType() == ttBoolean)
                options.FilterCompiled = std::move(expr);
            else
                ReportExpression(QStringLiteral("필터식"), layer->Name(), options.FilterExpr,
                                 QStringLiteral("The filter is not a boolean expression."));
        } catch (const std::exception &e) {
            // A filter that does not compile filters nothing.
            ReportExpression(QStringLiteral("필터식"), layer->Name(), options.FilterExpr,
                             QString::fromUtf8(e.what()));
        }
    }
    if (options.ShowLabels) {
        try {
            options.CompileLabelExpr(layer);
        } catch (const std::exception &e) {
            options.LabelCompiled.reset();
            ReportExpression(QStringLiteral("라벨식"), layer->Name(), options.LabelExpr,
                             QString::fromUtf8(e.what()));
        }
    }
}

void TLayerPaintHooks::PaintLayerHook(TVyBaseLayer *layer, TVyGrapher &grapher, bool &canShow)
{
    TVyLayersOptions *list = LayersOptions().get();
    if (!list || !layer) return;
    CurrentLayerOptions = list->OptionsOfLayer(layer->Name());
    const double scale = MainScale();
    // canShow is only ever cleared here, never set, so a hiding already decided by other code
    // stands.
    if (CurrentLayerOptions && !CurrentLayerOptions->ShownAtScale(scale)) canShow = false;
    // The scale is recorded even for a layer without options, so the entity hook uses the same
    // scale as the layer test.
    CurrentScale = scale;
    if (!CurrentLayerOptions) return;
    Compile(*CurrentLayerOptions, layer);
    CurrentLayerOptions->PrepareLabels(layer, grapher);
}

void TLayerPaintHooks::PaintEntityHook(TVyBaseLayer *layer, int32_t recno, TVyEntity *entity,
                                       TVyGrapher &grapher, const TVyRect &clip, bool &canShow,
                                       TVyEntityList *&list, bool &listFlag)
{
    TVyLayerOptions *o = CurrentLayerOptions;
    if (!o || !layer || !entity) return;
    if (o->UseFilter && o->FilterCompiled) {
        // The filter reads the layer's current record, so the cursor is moved to this entity's
        // record and synchronized before the expression is evaluated.
        if (layer->GetRecno() != recno) layer->SetRecno(recno);
        layer->Synchronize();
        canShow = o->FilterCompiled->Expression()->AsBoolean();
        // A filtered-out record gets neither a font override nor labels.
        if (!canShow) return;
    }
    if (IsTextKind(entity->EntityID())) {
        if (!o->LabelsShownAtScale(CurrentScale)) canShow = false;
        // The font is applied only to a text that is still shown after the label range test.
        if (canShow && o->ApplyFont()) ApplyTextStyle(*o, *entity, grapher);
    }
    // A label list from DrawLayerLabels replaces the one that list held, which is deleted first.
    std::unique_ptr<TVyEntityList> labels =
        DrawLayerLabels(*o, layer, recno, clip, grapher, entity);
    listFlag = true;
    if (labels) {
        if (list && listFlag) delete list;
        list = labels.release();
    }
}

void TLayerPaintHooks::ApplyTextStyle(const TVyLayerOptions &o, TVyEntity &entity,
                                      TVyGrapher &grapher)
{
    const TVyFontTool &font = o.Font;
    // Heights given in points are converted to world units at the grapher's current scale;
    // otherwise the stored height is used as world units.
    const double height = o.FontHeightInPoints() ? grapher.PointsToWorld(font.Height) : font.Height;
    switch (entity.EntityID()) {
    case idTrueTypeText: {
        TVyFontTool *f = entity.FontTool();
        if (!f) return;
        const bool all =
            o.ApplyFontName() && o.ApplyFontHeight() && o.ApplyFontColor() && o.ApplyFontStyle();
        // With all four parts enabled, the whole font is copied; otherwise only the enabled parts
        // are copied.
        if (all) {
            *f = font;
        } else {
            if (o.ApplyFontName()) f->Name = font.Name;
            if (o.ApplyFontHeight()) f->Height = font.Height;
            if (o.ApplyFontColor()) f->Color = font.Color;
            if (o.ApplyFontStyle()) f->Style = font.Style;
        }
        // The converted height overrides whatever the copy set, even when height was not among the
        // enabled parts.
        if (o.FontHeightInPoints()) f->Height = height;
        break;
    }
    // Vector texts always take the colour and the height, whatever the apply flags say.
    case idJustifVectText: {
        auto &text = static_cast<TVyJustifVectorText &>(entity);
        text.SetColor(font.Color);
        text.SetHeight(height);
        break;
    }
    case idFittedVectText: {
        auto &text = static_cast<TVyFittedVectorText &>(entity);
        text.SetColor(font.Color);
        text.SetHeight(height);
        break;
    }
    default: break;
    }
}

void TLayerPaintHooks::AfterPaintLayerHook()
{
    // This pairs with PrepareLabels in the layer hook.
    if (CurrentLayerOptions) CurrentLayerOptions->FreeLabelResources();
}
