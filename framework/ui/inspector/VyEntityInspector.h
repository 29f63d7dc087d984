// TfrmInspector: the "Entity attributes" tool window. On the view of one
// command line the user clicks an entity; the window lists its properties
// for its kind and its script text. Apply writes the marked rows back into
// that entity and into every selected entity of the same kind, as one undo
// step.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "framework/model/core/VyTypes.h"
#include "framework/view/tracking/VyActionTracker.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TVyBaseLayer;
class TVyCmdLine;
class TVyInspector;

class TfrmInspector : public QWidget {
public:
    explicit TfrmInspector(QWidget *owner = nullptr);
    ~TfrmInspector() override;

    // Restores the layout, starts a tracked entity click "GRAPH_INFO" on
    // every layer of the command line's view and shows the window.
    void Start(TVyCmdLine *cmdLine);
    void LoadEntity(TVyBaseLayer *layer, int32_t recno);
    // Writes the marked rows (BtnApply).
    void Apply();
    void ApplyTo(TVyBaseLayer &layer, int32_t recno, bool first);

    TVyBaseLayer *LoadedLayer() const { return layer_; }
    int32_t LoadedRecno() const { return recno_; }

    QToolButton *BtnApply;
    QLabel *LblLayer;
    QTabWidget *PageControl1;
    TVyInspector *Inspector1;
    QWidget *Panel2;
    QLabel *LblProperty;
    QLabel *LblDesc;
    QPlainTextEdit *Memo1;
    TVyActionTracker Launcher1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ClearEntity();
    void PropertyHint(const QString &name);
    void PropertyChange(const QString &name);

    QPointer<TVyCmdLine> cmdLine_;
    TVyBaseLayer *layer_ = nullptr;
    int32_t recno_ = 0;
    uint8_t firstKind_ = 0;
    TVyRect repaint_ = EmptyRect;
};
