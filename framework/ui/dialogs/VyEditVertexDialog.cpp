/*
 * Provides a modal dialog that edits one vertex of an entity. It edits the vertex's X and Y and,
 * for polylines and polygons only, the segment type recorded under its index. Enter checks the
 * index, loads the controls and runs the dialog. OK writes the point back, adjusts the arc and
 * Bezier lists, then updates the entity's extension.
 */
#include "framework/ui/dialogs/VyEditVertexDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/ui/controls/VyNumEd.h"

namespace {

TVyNumEd *CoordinateEdit(QWidget *parent)
{
    // Coordinates get 14 integer digits and 4 decimals with fixed '.' and ',' separators, whatever
    // the user's locale.
    auto *ed = new TVyNumEd(parent);
    ed->SetDigits(14);
    ed->SetDecimals(4);
    ed->SetSeparators(QLatin1Char('.'), QLatin1Char(','));
    ed->SetAcceptNegatives(true);
    ed->BorderColor = 0x8396A0;
    ed->HotTrack = false;
    ed->WidthPad = -6;
    return ed;
}

// The segment type shown for vertex Index of a polyline or polygon.
template <class E> int SegmentTypeOf(E &e, int index)
{
    // Arcs are checked first, so an index in both lists reports 1. The codes 0, 1 and 2 match
    // SegmentType's radio buttons.
    if (e.HasArcSegments() && e.ArcSegments().IndexOf(index) >= 0) return 1;
    if (e.HasBezierPoints() && e.BezierPoints().IndexOfSegment(index) >= 0) return 2;
    return 0;
}

template <class E> void ApplySegmentType(E &e, int index, int type)
{
    TVyIntegerList &arcs = e.ArcSegments();
    if (type == 1) {
        // The arc list is re-sorted after each add or remove.
        if (arcs.IndexOf(index) < 0) arcs.Add(index);
        arcs.Sort();
    } else if (arcs.IndexOf(index) >= 0) {
        arcs.Remove(index);
        arcs.Sort();
    }
    TVyBezierPointList &beziers = e.BezierPoints();
    const int at = beziers.IndexOfSegment(index);
    // Any type but Bezier removes the index's Bezier entry. A Bezier is only created if the index
    // is not the last point and none exists yet.
    if (type != 2) {
        if (at >= 0) {
            beziers.Delete(at);
            beziers.Sort();
        }
    } else if (index < e.Points().Count() - 1 && at < 0) {
        e.SegmentToBezier(index);
    }
}

}  // namespace

TfrmEditVertex::TfrmEditVertex(QWidget *parent) : QDialog(parent)
{
    setFixedSize(205, 176);
    Label1 = new QLabel(QStringLiteral("X :"), this);
    Label1->setGeometry(8, 12, 24, 16);
    NumEd1 = CoordinateEdit(this);
    NumEd1->setGeometry(36, 8, 161, 22);
    Label2 = new QLabel(QStringLiteral("Y :"), this);
    Label2->setGeometry(8, 40, 24, 16);
    NumEd2 = CoordinateEdit(this);
    NumEd2->setGeometry(36, 36, 161, 22);
    rg1 = new QGroupBox(QStringLiteral("&Segment Type"), this);
    rg1->setGeometry(8, 64, 189, 72);
    auto *col = new QVBoxLayout(rg1);
    col->setContentsMargins(8, 2, 8, 2);
    col->setSpacing(0);
    rbLinear = new QRadioButton(QStringLiteral("Linear"), rg1);
    rbArc = new QRadioButton(QStringLiteral("Arc curve"), rg1);
    rbBezier = new QRadioButton(QStringLiteral("Bezier curve"), rg1);
    col->addWidget(rbLinear);
    col->addWidget(rbArc);
    col->addWidget(rbBezier);
    rbLinear->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(36, 144, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(122, 144, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Load replaces this title with the real index and point count.
    setWindowTitle(QStringLiteral("Edit Vertex %1 / %2").arg(0).arg(0));
}

int TfrmEditVertex::SegmentType() const
{
    if (rbArc->isChecked()) return 1;
    if (rbBezier->isChecked()) return 2;
    return 0;
}

void TfrmEditVertex::Load()
{
    const TVyPoint p = entity_->Points().GetPoint(index_);
    NumEd1->SetNumericValue(p.X);
    NumEd2->SetNumericValue(p.Y);
    int type = 0;
    bool curved = false;
    // Only polylines and polygons have segment types; for other entities the group is disabled and
    // shows Linear.
    if (auto *pl = dynamic_cast<TVyPolyLine *>(entity_)) {
        curved = true;
        type = SegmentTypeOf(*pl, index_);
    } else if (auto *pg = dynamic_cast<TVyPolygon *>(entity_)) {
        curved = true;
        type = SegmentTypeOf(*pg, index_);
    }
    rg1->setEnabled(curved);
    (type == 1 ? rbArc : type == 2 ? rbBezier : rbLinear)->setChecked(true);
    setWindowTitle(
        QStringLiteral("Edit Vertex %1 / %2").arg(index_).arg(entity_->Points().Count()));
}

int TfrmEditVertex::Enter(TVyEntity *entity, int index)
{
    // An invalid entity or index returns 0, the value exec gives for a rejected dialog, without
    // showing anything.
    if (!entity || index < 0 || index >= entity->Points().Count()) return 0;
    entity_ = entity;
    index_ = index;
    Load();
    return exec();
}

void TfrmEditVertex::OKBtnClick()
{
    if (entity_) {
        entity_->Points().PutPoint(index_, {NumEd1->NumericValue(), NumEd2->NumericValue()});
        // A disabled group means the entity has no segment types, so only the point is written.
        if (rg1->isEnabled()) {
            if (auto *pl = dynamic_cast<TVyPolyLine *>(entity_))
                ApplySegmentType(*pl, index_, SegmentType());
            else if (auto *pg = dynamic_cast<TVyPolygon *>(entity_))
                ApplySegmentType(*pg, index_, SegmentType());
        }
        entity_->UpdateExtension();  // the curves follow the moved vertex
    }
    accept();
}
