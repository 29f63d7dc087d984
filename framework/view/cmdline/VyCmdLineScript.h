// What the script language reaches through the command line: the running
// action (points fed as clicks, a number or text as its input) and the map
// of the view (entities added to the current layer, attribute values,
// layers created and made current).
//
// NEWLAYER creates layers only inside the map's folders (the document's
// folder and its layer folder); a name whose folder lies elsewhere is
// refused with "Path is outside its folder: ...".
#pragma once

#include <memory>

#include "framework/languages/script/ScrContext.h"

class TVyAction;
class TVyBaseDrawBox;
class TVyBaseGIS;
class TVyCmdLine;

class TVyCmdLineScrContext : public TVyScrContext {
public:
    // cmdLine and target may be null (a script run without a command line:
    // input statements go nowhere).
    TVyCmdLineScrContext(TVyBaseDrawBox *view, TVyCmdLine *cmdLine, TVyAction *target);

    bool HasCommandLine() override { return cmdLine_ != nullptr; }
    void SendPoint(const TVyPoint &point) override;
    void SendRelativePoint(double dx, double dy) override;
    void SendPolarPoint(double distance, double angle) override;
    void SendVector(const TVyVector &points) override;
    void SetInputNumber(double value) override;
    void SetInputString(const QString &text) override;

    bool AddEntity(TVyEntity &entity) override;
    void RepaintRect(const TVyRect &box) override;
    void WriteAttribute(const QString &field, const QString &value) override;
    void CreateLayer(const QString &name, const QStringList *fieldLines) override;
    void SetCurrentLayerByName(const QString &name) override;
    TVyGrapher *Grapher() override;
    // Takes the key presses waiting for the view's window from the queue:
    // true when Esc was among them (the others are dropped, not typed).
    bool EscapePressed() override;
    // A map frame when the view is a page view (TVyPreviewBox), else none.
    std::unique_ptr<TVyEntity> CreatePreview(const TVyScrEntityArgs &args) override;

private:
    TVyBaseGIS *Map() const;
    bool TargetAlive() const;

    TVyBaseDrawBox *view_;
    TVyCmdLine *cmdLine_;
    TVyAction *target_;
    std::shared_ptr<const bool> targetAlive_;
};

// The layer path a NEWLAYER name gives in a map: a bare name stays as it
// is; a name with a folder is resolved inside the map's folders and its
// canonical path answered. Raises EVyError ("Path is outside its folder:
// ...") for a folder outside them or a map without a document.
QString ConfinedLayerName(TVyBaseGIS &map, const QString &name);
