// TfrmEditVertex: the coordinates of one vertex of an entity and, for
// polylines and polygons, the kind of the segment that starts at it
// (straight, arc or Bezier). OK writes into the entity; the caller stores
// it.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TVyEntity;
class TVyNumEd;

class TfrmEditVertex : public QDialog {
public:
    explicit TfrmEditVertex(QWidget *parent = nullptr);

    // Shows the dialog for vertex Index (from 0) of Entity; answers the
    // modal result (1 = OK). An index outside the entity's points shows
    // nothing and answers 0.
    int Enter(TVyEntity *entity, int index);

    QLabel *Label1;
    TVyNumEd *NumEd1;
    QLabel *Label2;
    TVyNumEd *NumEd2;
    QGroupBox *rg1;
    QRadioButton *rbLinear;
    QRadioButton *rbArc;
    QRadioButton *rbBezier;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // The selected segment type: 0 linear, 1 arc, 2 Bezier.
    int SegmentType() const;

private:
    void Load();
    void OKBtnClick();

    TVyEntity *entity_ = nullptr;
    int index_ = 0;
};
