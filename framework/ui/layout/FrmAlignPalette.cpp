/*
 * Builds a tool window of alignment buttons in two rows of five, each with an icon drawn in code,
 * and applies the chosen alignment to the selected entities of the bound page view. Align takes
 * the first selection layer that has records and loads its entities. It asks AlignmentOffsets for
 * offsets from the entities' extents and the paper size, shifts every point by its entity's
 * offset, and writes each entity back before repainting. Closing runs OnClosed once and then
 * clears it.
 */
#include "framework/ui/layout/FrmAlignPalette.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

#include <memory>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/view/layout/VyPreviewBox.h"

namespace {

struct TButtonDecl {
    TVyAlignment Alignment;
    const char *Name;
    const char *Hint;
};

// Table order sets the grid position: entry i goes to row i / 5, column i % 5, so the horizontal
// alignments fill the first row and the vertical ones the second.
const TButtonDecl kButtons[AlignmentCount] = {
    {alLeftEdges, "LeftEdges", "Align left edges"},
    {alHorzCenters, "HorzCenters", "Align horizontal centers"},
    {alRightEdges, "RightEdges", "Align right edges"},
    {alCenterHorzInPage, "CenterHinPage", "Center horizontally in page"},
    {alSpaceEquallyHorz, "SpaceEquallyHor", "Space equally, horizontally"},
    {alTopEdges, "TopEdges", "Align tops"},
    {alVertCenters, "VertCenters", "Align vertical centers"},
    {alBottomEdges, "BottomEdges", "Align bottoms"},
    {alCenterVertInPage, "CenterVertinPage", "Center vertically in page"},
    {alSpaceEquallyVert, "VSpaceequal", "Space equally, vertically "},
};

// A small picture of the alignment: three bars and the line they meet.
QIcon Glyph(TVyAlignment a)
{
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Every alignment from alTopEdges on is drawn rotated. k is the position within its group of
    // five: 0 the near edge, 1 centre, 2 the far edge, 3 centre in page, 4 equal spacing.
    const bool vertical = a >= alTopEdges;
    auto bar = [&](int along, int across, int length) {
        if (vertical)
            p.fillRect(QRect(along, across, 4, length), QColor(0, 0, 128));
        else
            p.fillRect(QRect(across, along, length, 4), QColor(0, 0, 128));
    };
    const int k = vertical ? int(a) - int(alTopEdges) : int(a);
    const int lengths[3] = {12, 7, 10};
    for (int i = 0; i < 3; ++i) {
        // The three bars lie 6 pixels apart, at 2, 8 and 14, with lengths 12, 7 and 10.
        const int along = 2 + i * 6, len = lengths[i];
        int across = 2;
        // Centring example: with k 1 and length 7, across is 10 - 3 = 7, so the bar spans 7 to 14
        // around the line at 10.
        if (k == 1) across = 10 - len / 2;
        if (k == 2) across = 18 - len;
        // For centre in page, each bar is shifted by -1, 0 and +1 so they read as staggered around
        // the centre.
        if (k == 3) across = 10 - len / 2 + (i - 1);
        // For equal spacing, each bar is a 4-pixel square placed at 2, 8 and 10.
        if (k == 4) across = 2 + i * 6 - (i == 2 ? 4 : 0);
        bar(along, across, k == 4 ? 4 : len);
    }
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The dotted reference line sits at 1 for the near edge, at 18 for the far edge and at 10 for
    // both centre kinds; spacing draws none.
    const int line = k == 0 ? 1 : k == 2 ? 18 : 10;
    if (k != 4) {
        if (vertical)
            p.drawLine(0, line, 19, line);
        else
            p.drawLine(line, 0, line, 19);
    }
    return QIcon(QPixmap::fromImage(img));
}

}  // namespace

TfrmAlignPalette::TfrmAlignPalette(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmAlignPalette"));
    setWindowTitle(QStringLiteral("Alignment palette"));
    // The palette is freed when it closes, so holders must keep it through a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < AlignmentCount; ++i) {
        const TButtonDecl &d = kButtons[i];
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(d.Name));
        b->setToolTip(QString::fromLatin1(d.Hint));
        b->setIcon(Glyph(d.Alignment));
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        grid->addWidget(b, i / 5, i % 5);
        buttons_[d.Alignment] = b;
        // The alignment is captured by value, so each button keeps its own value after the loop
        // variable changes.
        connect(b, &QToolButton::clicked, this, [this, a = d.Alignment] { Align(a); });
    }
}

void TfrmAlignPalette::Enter(TVyPreviewBox *box)
{
    box_ = box;
    show();
    raise();
}

void TfrmAlignPalette::Align(TVyAlignment alignment)
{
    // box_ is a QPointer, so it turns null when the view is destroyed and Align then does nothing.
    if (!box_) return;
    TVySelection &sel = box_->Selection();
    TVySelectionLayer *item = nullptr;
    // Only the first selection layer that has records is used. Entities selected on any other
    // layer are not moved.
    for (int i = 0; i < sel.Count() && !item; ++i)
        if (sel.Items(i) && sel.Items(i)->Recnos.Count() > 0) item = sel.Items(i);
    if (!item) return;
    std::vector<std::unique_ptr<TVyEntity>> entities;
    std::vector<int32_t> recnos;
    std::vector<TVyRect> extents;
    for (int i = 0; i < item->Recnos.Count(); ++i) {
        const int32_t recno = item->Recnos[i];
        std::unique_ptr<TVyEntity> e = item->Layer->LoadEntityWithRecno(recno);
        // Records that don't load are skipped. extents, recnos and entities grow together, so
        // index i refers to the same entity in all three and in the returned offsets.
        if (!e) continue;
        e->UpdateExtension();
        extents.push_back(e->Extent());
        recnos.push_back(recno);
        entities.push_back(std::move(e));
    }
    const TVyRect paper = box_->PaperRect();
    const std::vector<TVyPoint> moves =
        AlignmentOffsets(alignment, extents, paper.X2 - paper.X1, paper.Y2 - paper.Y1);
    for (size_t i = 0; i < entities.size(); ++i) {
        TVyVector &v = entities[i]->Points();
        for (int k = 0; k < v.Count(); ++k) {
            const TVyPoint p = v[k];
            // Each point moves by the same offset, so the entity keeps its shape.
            v.PutPoint(k, {p.X + moves[i].X, p.Y + moves[i].Y});
        }
        // The extent is refreshed after the move, before the entity is written back to its record.
        entities[i]->UpdateExtension();
        item->Layer->UpdateEntity(recnos[i], entities[i].get(), &box_->Grapher());
    }
    box_->Repaint();
}

void TfrmAlignPalette::closeEvent(QCloseEvent *event)
{
    if (OnClosed) OnClosed();
    // Clearing OnClosed makes a second close event call nothing.
    OnClosed = nullptr;
    QWidget::closeEvent(event);
}
