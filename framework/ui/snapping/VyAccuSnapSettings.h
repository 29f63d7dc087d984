// TfrmAccuSnapSetts: the AccuSnap settings dialog. It opens with the
// command line's AccuSnap settings; OK writes them back (Enabled and the
// snap kind through their writers, the divisor rounded from its edit) and,
// when vertex snapping ends up off, erases the tracking lines and drops
// the vertex references.
#pragma once

#include <QDialog>
#include <QPointer>

#include "framework/view/cmdline/VyCmdLine.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class TfrmAccuSnapSetts : public QDialog {
public:
    explicit TfrmAccuSnapSetts(TVyCmdLine *cmdLine, QWidget *parent = nullptr);

    QCheckBox *EnabledBox() const { return enabled_; }
    QSpinBox *SensitivityEdit() const { return sensitivity_; }
    QComboBox *KindBox() const { return kind_; }
    QLineEdit *DivisorEdit() const { return divisor_; }
    QCheckBox *VertexSnapBox() const { return vertexSnap_; }
    // What OK does.
    void Apply();

private:
    QPointer<TVyCmdLine> cmdLine_;
    QCheckBox *enabled_ = nullptr;
    QSpinBox *sensitivity_ = nullptr;
    QComboBox *kind_ = nullptr;
    QLineEdit *divisor_ = nullptr;
    QCheckBox *vertexSnap_ = nullptr;
};
