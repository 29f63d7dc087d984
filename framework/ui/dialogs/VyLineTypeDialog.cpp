/*
 * A style dialog for a pen: line type, colour, width or scale, and flow. DoStart takes the pen of
 * the selected opened, non-text entity, or else the preferences' default pen. Each user edit sets
 * a per-property flag, and Apply copies only the flagged fields into every selected opened,
 * non-text entity, or into the default pen when nothing is selected. The list's rows map to a
 * plain pen, raster line types and vector line types. PaintPreview draws a fixed closed path with
 * the chosen kind. Calculate derives a scale that fits a repeat count along a selected entity's
 * first segment, and a bitmap can be turned into a new raster line type.
 */
#include "framework/ui/dialogs/VyLineTypeDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/drawing/VyVectorDraw.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyOpenedEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/dialogs/VyStylePreviewBox.h"
#include "framework/ui/styles/VyStyleItemPainters.h"
#include "framework/ui/styles/VyStyleListBoxes.h"

namespace {

// A closed sample path whose first and last points are equal. The length of its first segment
// sizes vector patterns in the preview.
const TVyPoint PreviewSample[] = {{79.5962, -183.5197},  {115.3312, -118.4707},
                                  {132.3612, -167.3272}, {180.1011, -119.8666},
                                  {180.1011, -183.5197}, {79.5962, -183.5197}};

}  // namespace

TfrmLineType::TfrmLineType(QWidget *parent)
    : TVyStyleDialog(parent, QStringLiteral("Line type"), 414, 279)
{
    ltlist1 = new TVyLinetypeListBox(this);
    ltlist1->setGeometry(8, 24, 180, 212);
    ltlist1->SetItemHeight(70);
    ltlist1->ColorBorder = 0x99A8AC;
    ltlist1->FlatScrollBar = true;
    ltlist1->Repit = 2;
    AddLabel(this, QStringLiteral("&Style :"), 8, 6, ltlist1);

    cboColor = new TVyColorBox(this);
    cboColor->setGeometry(264, 20, 64, 22);
    cboColor->SetCustomText(QStringLiteral("&More Colors..."));
    cboColor->Flat = true;
    cboColor->SetPopupSpacing(8);
    cboColor->SetShowSystemColors(false);
    AddLabel(this, QStringLiteral("&Color :"), 200, 24, cboColor);

    EdScale = new TVyNumEd(this);
    EdScale->setGeometry(264, 50, 64, 22);
    EdScale->SetDecimals(0);
    EdScale->BorderColor = 0x8396A0;
    EdScale->WidthPad = -6;
    EdScale->SetSeparators(QLatin1Char('.'), QLatin1Char(','));
    EdScale->setToolTip(QStringLiteral("Negative value for fixed size in points"));
    Label3 = AddLabel(this, QStringLiteral("Width :"), 200, 54, EdScale);

    chkFlow = new QCheckBox(QStringLiteral("&Flow"), this);
    chkFlow->move(336, 52);

    GroupBox1 = new QGroupBox(QStringLiteral("Sample"), this);
    GroupBox1->setGeometry(200, 80, 206, 110);
    PBox1 = new TVyStylePreviewBox(GroupBox1,
                                   [this](QPainter &c, const QRect &r) { PaintPreview(c, r); });
    PBox1->setGeometry(8, 20, 190, 82);

    Edit1 = new TVyNumEd(this);
    Edit1->setGeometry(264, 198, 48, 22);
    Edit1->SetDigits(5);
    Edit1->SetDecimals(0);
    // The repeat count starts at 2 and is used only by Calculate.
    Edit1->SetNumericValue(2);
    AddLabel(this, QStringLiteral("&Repeat :"), 200, 202, Edit1);
    btnCalc = new QPushButton(QStringLiteral("&Calculate"), this);
    btnCalc->setGeometry(320, 196, 86, 25);

    Button1 = new QPushButton(QStringLiteral("Add &linetype from bitmap..."), this);
    Button1->setGeometry(8, 246, 180, 25);
    OKBtn->setGeometry(248, 246, 75, 25);
    CancelBtn->setGeometry(331, 246, 75, 25);

    ltlist1->OnClick = [this](QObject *) { LineTypeChosen(); };
    cboColor->OnChange = [this](QObject *) {
        tool_.Color = cboColor->SelectionColor();
        // As with the other controls, the flag is raised only outside startup, so DoStart's
        // filling does not count as an edit.
        if (!starting_) colorChanged_ = true;
        PBox1->update();
    };
    EdScale->OnChange = [this](QObject *) {
        if (!starting_) widthChanged_ = true;
        PBox1->update();
    };
    // Editing the repeat count also marks the width as changed; Apply takes the width from
    // EdScale.
    Edit1->OnChange = [this](QObject *) {
        if (!starting_) widthChanged_ = true;
        PBox1->update();
    };
    // QCheckBox::clicked is emitted only by user interaction, not by setChecked in DoStart, so
    // this flag needs no starting_ check.
    connect(chkFlow, &QCheckBox::clicked, this, [this](bool checked) {
        tool_.SetFlow(checked);
        flowChanged_ = true;
        PBox1->update();
    });
    connect(btnCalc, &QPushButton::clicked, this, [this] { Guard([this] { Calculate(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { Guard([this] { AddLineTypeFromBitmap(); }); });
}

// Shared by user clicks and by DoStart; during startup starting_ keeps the change flag down. A
// negative line type code relabels the number as a scale instead of a width.
void TfrmLineType::LineTypeChosen()
{
    if (!starting_) lineTypeChanged_ = true;
    Label3->setText(ltlist1->GetLineType() < 0 ? QStringLiteral("Scale") : QStringLiteral("Width"));
    // The two label texts differ in width, so the label is resized to fit.
    Label3->adjustSize();
    PBox1->update();
}

void TfrmLineType::DoStart()
{
    std::unique_ptr<TVyEntity> entity = LoadSingleSelected(Selection());
    auto *opened = dynamic_cast<TVyOpenedEntity *>(entity.get());
    // Text entities are skipped even when they are opened entities, so their pens are never loaded
    // or edited here.
    if (opened && !IsTextEntity(*opened) && opened->PenTool())
        tool_.Assign(*opened->PenTool());
    else
        tool_.Assign(GlobalPreferences().DefaultPen);
    // The list is filled before the style is set, so SetLineType can find the matching row.
    ltlist1->PopulateList();
    ltlist1->SetLineType(tool_.Style);
    LineTypeChosen();
    cboColor->SetSelectionColor(tool_.Color);
    EdScale->SetNumericValue(tool_.Width);
    chkFlow->setChecked(tool_.GetFlow());
}

void TfrmLineType::Apply()
{
    if (!(lineTypeChanged_ || colorChanged_ || widthChanged_ || flowChanged_)) return;
    // Both values are read even when unchanged; the copy below only uses the flagged ones.
    tool_.Style = static_cast<int8_t>(ltlist1->GetLineType());
    tool_.Width = EdScale->NumericValue();
    auto copy = [this](TVyPenTool &target) {
        if (lineTypeChanged_) target.Style = tool_.Style;
        if (colorChanged_) target.Color = tool_.Color;
        if (widthChanged_) target.Width = tool_.Width;
        if (flowChanged_) target.Flow = tool_.Flow;
    };
    // With nothing selected, the edits go to the preferences' default pen.
    if (Selection().Count() == 0) {
        copy(GlobalPreferences().DefaultPen);
        return;
    }
    ApplyToSelected(Selection(), DrawBoxGrapher(), [&](TVyEntity &entity) {
        auto *opened = dynamic_cast<TVyOpenedEntity *>(&entity);
        if (!opened || IsTextEntity(entity) || !opened->PenTool()) return false;
        copy(*opened->PenTool());
        return true;
    });
}

// A raised frame is drawn first: highlight on the top and left, shadow on the bottom and right.
// Rows below 1 show only the frame. From row 1 on, c = row - 2 picks the kind of line.
void TfrmLineType::PaintPreview(QPainter &canvas, const QRect &client)
{
    QRect r = client.adjusted(1, 1, -1, -1);
    canvas.setPen(VyToQColor(clBtnHighlight));
    canvas.drawLine(r.topLeft(), r.topRight());
    canvas.drawLine(r.topLeft(), r.bottomLeft());
    canvas.setPen(VyToQColor(clBtnShadow));
    canvas.drawLine(r.bottomLeft(), r.bottomRight());
    canvas.drawLine(r.topRight(), r.bottomRight());
    const int row = ltlist1->ItemIndex();
    if (row < 1) return;
    r.adjust(2, 2, -2, -2);
    canvas.fillRect(r, palette().color(QPalette::Window));
    const int raster = RasterLineTypeCount();
    // For example, with 3 raster types: row 1 gives c = -1, a plain pen; rows 2 to 4 give raster
    // types 0 to 2; row 5 gives vector line type 0.
    const int c = row - 2;
    TVyLineType *vector = nullptr;
    if (c >= raster) {
        TVyLineTypes *types = GlobalLineTypes();
        if (!types || c - raster >= types->Count()) return;
        vector = &types->LineType(c - raster);
        const TVyRect e = vector->Extent();
        // A vector line type with an empty or inverted extent is not drawn.
        if (!(e.X1 <= e.X2 && e.Y1 <= e.Y2)) return;
    }
    TVyVector sample(6);
    // The box starts inverted so the first point sets it; the loop then grows it to the sample's
    // bounds.
    TVyRect box{1e100, 1e100, -1e100, -1e100};
    for (const TVyPoint &p : PreviewSample) {
        sample.AddPoint2D(p.X, p.Y);
        box = {std::min(box.X1, p.X), std::min(box.Y1, p.Y), std::max(box.X2, p.X),
               std::max(box.Y2, p.Y)};
    }
    TVyGrapher grapher;
    grapher.SetViewport(r.left(), r.top(), r.right(), r.bottom());
    // Adds a margin of 1/20 of the sample's size on each side; the sample is 180.1011 - 79.5962 =
    // 100.5049 wide, so gx is about 5.03.
    const double gx = (box.X2 - box.X1) / 20;
    const double gy = (box.Y2 - box.Y1) / 20;
    grapher.SetWindow(box.X1 - gx, box.X2 + gx, box.Y1 - gy, box.Y2 + gy);
    canvas.save();
    canvas.setClipRect(r);
    const TVyRect clip{box.X1 - gx, box.Y1 - gy, box.X2 + gx, box.Y2 + gy};
    const TColor color = cboColor->SelectionColor();
    // The width or scale is rounded to a whole number before it is used.
    const double scale = std::nearbyint(EdScale->NumericValue());
    TVyPenTool pen;
    pen.Style = 1;
    pen.Color = color;
    if (vector) {
        // The pen width is set so that n pattern lengths fit the first sample segment. That
        // segment is hypot(35.735, 65.049), about 74.22, so n = 2 with a pattern 10 wide gives
        // about 3.71.
        const double first = std::hypot(PreviewSample[1].X - PreviewSample[0].X,
                                        PreviewSample[1].Y - PreviewSample[0].Y);
        // Scales below 1, including negative ones, count as one repeat.
        const double n = std::max(1.0, scale);
        pen.Width = first / (n * (vector->Extent().X2 - vector->Extent().X1));
        const QRegion region(r);
        vector->DrawAlong(sample, pen, grapher, canvas, clip, IdentityMatrix, dmNormal, &region);
    } else if (c < 0) {
        // The plain pen's width is taken as points and converted to world units.
        pen.Width = grapher.PointsToWorld(scale);
        DrawOpened(sample, canvas, clip, box, grapher, pen, IdentityMatrix, dmNormal);
    } else if (TVyRasterLineTypes *types = GlobalRasterLineTypes()) {
        // Raster types draw in screen coordinates, so each sample point is converted and the whole
        // path is passed as one part.
        std::vector<TPoint> points;
        for (int i = 0; i < sample.Count(); ++i)
            points.push_back(grapher.WorldToScreen(sample.GetPoint(i)));
        const int32_t parts[1] = {int32_t(points.size())};
        // The raster width is rounded with a minimum of 1.
        const int width = std::max(1, int(std::nearbyint(grapher.PointsToWorld(scale))));
        types->DrawPolyline(c, points, parts, canvas, &grapher, color, width, false);
    }
    canvas.restore();
}

// Works only on a vector line type row with a repeat count of at least 1. It uses the first
// selected record, if that record is a polyline, polygon, rectangle or spline with two or more
// points. EdScale becomes the first segment length × 0.99 / (repeat × pattern width); for example
// 100 × 0.99 / (2 × 5) = 9.9.
void TfrmLineType::Calculate()
{
    const int raster = RasterLineTypeCount();
    const int row = ltlist1->ItemIndex();
    const double repeat = Edit1->NumericValue();
    if (row < raster + 2 || repeat < 1) return;
    TVyLineTypes *types = GlobalLineTypes();
    if (!types || row - raster - 2 >= types->Count()) return;
    const TVyRect e = types->LineType(row - raster - 2).Extent();
    const double pattern = std::fabs(e.X2 - e.X1);
    if (Selection().NumSelected() < 1 || pattern == 0) return;
    TVySelectionLayer *entry = nullptr;
    // Takes the first selection entry that holds any record and loads that entry's first record.
    for (int i = 0; i < Selection().Count() && !entry; ++i)
        if (Selection().Items(i)->Recnos.Count() > 0) entry = Selection().Items(i);
    if (!entry) return;
    std::unique_ptr<TVyEntity> entity = entry->Layer->LoadEntityWithRecno(entry->Recnos.Items(0));
    if (!entity) return;
    const TVyEntityID kind = entity->EntityID();
    if (kind != idPolyline && kind != idPolygon && kind != idRectangle && kind != idSpline) return;
    const TVyVector &points = entity->Points();
    if (points.Count() <= 1) return;
    const TVyPoint a = points.GetPoint(0);
    const TVyPoint b = points.GetPoint(1);
    EdScale->SetNumericValue(std::hypot(b.X - a.X, b.Y - a.Y) * 0.99 / (repeat * pattern));
}

void TfrmLineType::AddLineTypeFromBitmap()
{
    // A cancelled file dialog answers an empty name: nothing changes.
    const QString file = Dialogs().OpenFileName(QStringLiteral("Define bitmap file"), QString(),
                                                QStringLiteral("Windows Bitmaps (*.bmp)|*.bmp"));
    if (file.isEmpty()) return;
    QImageReader reader(file);
    const QImage bitmap = reader.read();
    // An unreadable image raises an error that carries the reader's message.
    if (bitmap.isNull())
        throw EVyError(
            QStringLiteral("Cannot load %1: %2").arg(file, reader.errorString()).toStdString());
    TVyRasterLineTypes *types = GlobalRasterLineTypes();
    if (!types) return;
    // The current line type code is kept so that the same type can be selected again once the list
    // is rebuilt.
    const int code = ltlist1->GetLineType();
    types->AddFromBitmap(bitmap, QString());
    // The raster line types are saved only when they have a file name.
    if (!types->FileName.isEmpty()) types->SaveToFile();
    ltlist1->PopulateList();
    // The row is restored with starting_ set, so LineTypeChosen, if it runs, does not flag a line
    // type change.
    starting_ = true;
    ltlist1->SetLineType(code);
    starting_ = false;
}
