/*
 * A style dialog with two tabs: vector fonts (name, height, colour) and TrueType fonts (name,
 * height, colour, bold, italic, underline, character set). The colour box and size editor are
 * shared by both tabs. DoStart fills both font lists and starts each working tool from the
 * preferences' defaults. When a vector or TrueType text is selected, its font replaces the
 * matching working tool. Every user edit goes through Changed, which sets one "changed" flag per
 * property. Apply then writes only the flagged properties, into each selected text of the matching
 * kind, or into the two preference defaults when the selection is empty.
 */
#include "framework/ui/dialogs/VyFontStyleDialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

#include <cmath>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyFontFaces.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyFlatComboBox.h"
#include "framework/ui/controls/VyFlatListBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/dialogs/VyStylePreviewBox.h"
#include "framework/ui/dialogs/VyVectorFontAccess.h"

// The rows of cboCharSet follow this table's order, so a combo row index is also an index here:
// DoStart finds the row for a stored value, and Apply reads the value back from the row.
const TVyCharSetName VyCharSets[19] = {
    {"ANSI", 0},          {"DEFAULT", 1},      {"SYMBOL", 2},    {"MAC", 77},
    {"SHIFTJIS", 128},    {"HANGEUL", 129},    {"JOHAB", 130},   {"GB2312", 134},
    {"CHINESEBIG5", 136}, {"GREEK", 161},      {"TURKISH", 162}, {"VIETNAMESE", 163},
    {"HEBREW", 177},      {"ARABIC", 178},     {"BALTIC", 186},  {"RUSSIAN", 204},
    {"THAI", 222},        {"EASTEUROPE", 238}, {"OEM", 255},
};

namespace {

// Both vector text kinds take the same vector-font editing; any other entity is not treated as
// vector text here.
bool IsVectorText(const TVyEntity &e)
{
    return e.EntityID() == idJustifVectText || e.EntityID() == idFittedVectText;
}

// Rounds to three decimals, for example 12.34567 gives round(12345.67) / 1000 = 12.346.
double Round3(double v)
{
    return std::round(v * 1000) / 1000;
}

}  // namespace

TfrmFontStyle::TfrmFontStyle(QWidget *parent)
    : TVyStyleDialog(parent, QStringLiteral("Font Style"), 330, 368)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(8, 8, 314, 170);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Vectorial"));
    PageControl1->addTab(TabSheet2, QStringLiteral("True Type"));

    LstFonts = new TVyFlatListBox(TabSheet1);
    LstFonts->setGeometry(6, 6, 296, 126);
    LstFonts->SetItemHeight(18);
    LstFonts->ColorBorder = 0x99A8AC;

    LstTTFonts = new TVyFlatListBox(TabSheet2);
    LstTTFonts->setGeometry(6, 6, 176, 126);
    LstTTFonts->SetItemHeight(18);
    LstTTFonts->ColorBorder = 0x99A8AC;
    cboCharSet = new TVyFlatComboBox(TabSheet2);
    cboCharSet->setGeometry(190, 22, 112, 21);
    // Items are added in table order, which keeps the combo row and the VyCharSets index the same.
    for (const TVyCharSetName &c : VyCharSets) cboCharSet->addItem(QString::fromLatin1(c.Name));
    AddLabel(TabSheet2, QStringLiteral("CharSet :"), 190, 6, cboCharSet);
    ChkBold = new QCheckBox(QStringLiteral("&Bold"), TabSheet2);
    ChkBold->move(190, 56);
    ChkItalic = new QCheckBox(QStringLiteral("&Italic"), TabSheet2);
    ChkItalic->move(190, 80);
    ChkUnderline = new QCheckBox(QStringLiteral("&Underline"), TabSheet2);
    ChkUnderline->move(190, 104);

    cboColor = new TVyColorBox(this);
    cboColor->setGeometry(80, 188, 64, 22);
    cboColor->SetCustomText(QStringLiteral("&More Colors..."));
    cboColor->Flat = true;
    cboColor->SetPopupSpacing(8);
    cboColor->SetShowSystemColors(true);
    AddLabel(this, QStringLiteral("&Color :"), 8, 192, cboColor);

    CboSize = new TVyNumEd(this);
    CboSize->setGeometry(222, 188, 100, 22);
    CboSize->SetDecimals(0);
    CboSize->SetAcceptNegatives(false);
    CboSize->EditFormat().SetRightInfo(QStringLiteral(" Pts."));
    CboSize->DisplayFormat().SetRightInfo(QStringLiteral(" Pts."));
    CboSize->DisplayFormat().SetNegUseParens(true);
    AddLabel(this, QStringLiteral("&Size :"), 160, 192, CboSize);

    Edit1 = new QLineEdit(QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMm"), this);
    Edit1->setGeometry(96, 218, 226, 22);
    AddLabel(this, QStringLiteral("Sample &Text :"), 8, 222, Edit1);

    PaintBox1 =
        new TVyStylePreviewBox(this, [this](QPainter &c, const QRect &r) { PaintPreview(c, r); });
    PaintBox1->setGeometry(8, 264, 314, 62);
    AddLabel(this, QStringLiteral("&View :"), 8, 246, PaintBox1);

    OKBtn->setGeometry(166, 336, 75, 25);
    CancelBtn->setGeometry(247, 336, 75, 25);
    // The TrueType tab is shown by default; DoStart switches to the vector tab only when it starts
    // on a vector text.
    PageControl1->setCurrentWidget(TabSheet2);

    // Switching tabs only repaints the preview, because PaintPreview draws whichever tab is
    // current; no change flag is set.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PaintBox1->update(); });
    LstFonts->OnClick = [this](QObject *) { Changed(vectorNameChanged_); };
    LstTTFonts->OnClick = [this](QObject *) { Changed(ttNameChanged_); };
    for (QCheckBox *check : {ChkBold, ChkItalic, ChkUnderline})
        connect(check, &QCheckBox::clicked, this, [this] { Changed(styleChanged_); });
    connect(cboCharSet, &QComboBox::activated, this, [this] { Changed(charSetChanged_); });
    // One colour serves both tools, so a colour change flagged here reaches vector and TrueType
    // texts alike.
    cboColor->OnChange = [this](QObject *) {
        vectorTool_.Color = cboColor->SelectionColor();
        ttTool_.Color = cboColor->SelectionColor();
        Changed(colorChanged_);
    };
    CboSize->OnChange = [this](QObject *) { Changed(sizeChanged_); };
    // The sample text only feeds the preview and is never applied.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { PaintBox1->update(); });
}

// A flag is raised only while starting_ is false, so filling the controls during startup does not
// count as a user edit; the preview repaints either way.
void TfrmFontStyle::Changed(bool &flag)
{
    if (!starting_) flag = true;
    PaintBox1->update();
}

// Bit 1 is bold, 2 italic and 4 underline, the same bits DoStart reads back; for example bold plus
// underline gives 1 | 4 = 5.
uint8_t TfrmFontStyle::StyleFromChecks() const
{
    return uint8_t((ChkBold->isChecked() ? 1 : 0) | (ChkItalic->isChecked() ? 2 : 0) |
                   (ChkUnderline->isChecked() ? 4 : 0));
}

void TfrmFontStyle::DoStart()
{
    QStringList families = QFontDatabase::families();
    LstTTFonts->SetItems(families);
    const TVyVectorFontAccess &access = VectorFontAccess();
    LstFonts->SetItems(access.FontNames ? access.FontNames() : QStringList());

    vectorTool_.Assign(GlobalPreferences().DefaultFont);
    ttTool_.Assign(GlobalPreferences().DefaultTTFont);
    startedOnVectorText_ = false;
    // Only when this yields an entity can the dialog start from a selected text; otherwise the
    // preference defaults stay.
    std::unique_ptr<TVyEntity> entity = LoadSingleSelected(Selection());
    if (entity && IsVectorText(*entity) && entity->FontTool()) {
        // For a vector text only name, height and colour are taken; the remaining fields keep the
        // preference default values.
        const TVyFontTool &f = *entity->FontTool();
        vectorTool_.Name = f.Name;
        vectorTool_.Height = f.Height;
        vectorTool_.Color = f.Color;
        startedOnVectorText_ = true;
        PageControl1->setCurrentWidget(TabSheet1);
    } else if (entity && entity->EntityID() == idTrueTypeText && entity->FontTool()) {
        ttTool_.Assign(*entity->FontTool());
        PageControl1->setCurrentWidget(TabSheet2);
    }
    // The colour box's OnChange writes into both tools, so these copies are what the end of
    // DoStart restores after the controls are filled.
    const TVyFontTool vectorStart = vectorTool_;
    const TVyFontTool ttStart = ttTool_;
    TVyGrapher &grapher = DrawBoxGrapher();
    // indexOf answers -1 for a name that is not in the list, which leaves no row selected.
    LstFonts->SetItemIndex(int(LstFonts->Items().indexOf(vectorStart.Name)));
    cboColor->SetSelectionColor(vectorStart.Color);
    // The height is stored in world units; the editor shows it in points, rounded to three
    // decimals.
    CboSize->SetNumericValue(Round3(grapher.WorldToPoints(vectorStart.Height)));
    // If several rows share a value, the last one wins; no match leaves -1, which clears the
    // combo.
    int charSetRow = -1;
    for (int i = 0; i < 19; ++i)
        if (VyCharSets[i].Value == ttStart.CharSet) charSetRow = i;
    cboCharSet->setCurrentIndex(charSetRow);
    LstTTFonts->SetItemIndex(int(LstTTFonts->Items().indexOf(VyFontFamily(ttStart.Name))));
    ChkBold->setChecked(ttStart.Style & 1);
    ChkItalic->setChecked(ttStart.Style & 2);
    ChkUnderline->setChecked(ttStart.Style & 4);
    // The shared colour and size controls first show the vector values. They are replaced by the
    // TrueType values whenever an entity was loaded that is not a vector text.
    if (entity && !startedOnVectorText_) {
        cboColor->SetSelectionColor(ttStart.Color);
        CboSize->SetNumericValue(Round3(grapher.WorldToPoints(ttStart.Height)));
    }
    vectorTool_ = vectorStart;
    ttTool_ = ttStart;
}

// Returns untouched when no flag is set. Otherwise it reads the controls into both tools and then
// copies only the flagged fields to the targets.
void TfrmFontStyle::Apply()
{
    if (!(styleChanged_ || charSetChanged_ || ttNameChanged_ || vectorNameChanged_ ||
          colorChanged_ || sizeChanged_))
        return;
    TVyGrapher &grapher = DrawBoxGrapher();
    // The single size editor gives both tools the same height, converted from points to world
    // units.
    const double height = grapher.PointsToWorld(CboSize->NumericValue());
    if (LstFonts->ItemIndex() >= 0)
        vectorTool_.Name = LstFonts->Items().value(LstFonts->ItemIndex());
    vectorTool_.Height = height;
    if (LstTTFonts->ItemIndex() >= 0)
        ttTool_.Name = LstTTFonts->Items().value(LstTTFonts->ItemIndex());
    ttTool_.Height = height;
    ttTool_.Color = cboColor->SelectionColor();
    ttTool_.Style = StyleFromChecks();
    // With no character set row selected, the value 1 of the DEFAULT row is used.
    ttTool_.CharSet =
        cboCharSet->currentIndex() >= 0 ? VyCharSets[cboCharSet->currentIndex()].Value : 1;

    // Style, character set, colour and size follow their shared flags; the name follows the flag
    // of its own tab, passed in as nameFlag.
    auto copy = [this](TVyFontTool &target, const TVyFontTool &from, bool nameFlag) {
        if (styleChanged_) target.Style = from.Style;
        if (charSetChanged_) target.CharSet = from.CharSet;
        if (nameFlag) target.Name = from.Name;
        if (colorChanged_) target.Color = from.Color;
        if (sizeChanged_) target.Height = from.Height;
    };
    // The selection's extent before the change is kept so that the repaint below also covers where
    // the texts used to be.
    TVyRect before{0, 0, 0, 0};
    Selection().GetExtension(4, false, before);
    // With nothing selected, the edits become the new default vector and TrueType fonts.
    if (Selection().Count() == 0) {
        copy(GlobalPreferences().DefaultFont, vectorTool_, vectorNameChanged_);
        copy(GlobalPreferences().DefaultTTFont, ttTool_, ttNameChanged_);
        return;
    }
    // The callback answers false for entities it leaves alone. A vector text answers true only if
    // a name, size or colour change reached it, so style or character set edits count as no change
    // there.
    ApplyToSelected(Selection(), grapher, [&](TVyEntity &entity) {
        TVyFontTool *font = entity.FontTool();
        if (!font) return false;
        if (IsVectorText(entity)) {
            // Only what the user changed: a multiple selection keeps each
            // text's own font and height.
            entity.BeginUpdate();
            if (vectorNameChanged_) font->Name = vectorTool_.Name;
            if (sizeChanged_) font->Height = vectorTool_.Height;
            if (colorChanged_) font->Color = vectorTool_.Color;
            entity.EndUpdate();
            return vectorNameChanged_ || sizeChanged_ || colorChanged_;
        }
        // Entities that have a font tool but are neither vector nor TrueType text are left as they
        // are.
        if (entity.EntityID() != idTrueTypeText) return false;
        copy(*font, ttTool_, ttNameChanged_);
        return true;
    });
    TVyRect after{0, 0, 0, 0};
    Selection().GetExtension(4, false, after);
    // For several selected texts, the union of the old and new extents is repainted; for example,
    // before (0,0,10,5) and after (2,-1,14,4) give (0,-1,14,5).
    if (Selection().NumSelected() > 1 && Selection().DrawBox) {
        const TVyRect area{std::min(before.X1, after.X1), std::min(before.Y1, after.Y1),
                           std::max(before.X2, after.X2), std::max(before.Y2, after.Y2)};
        Selection().DrawBox->RepaintRect(area);
    }
}

// The background is always filled. Nothing more is drawn when the trimmed sample is empty, the
// vector list is empty, or no vector font is selected, and this check applies on both tabs.
void TfrmFontStyle::PaintPreview(QPainter &canvas, const QRect &client)
{
    canvas.fillRect(client, VyToQColor(clBtnFace));
    const QString sample = Edit1->text().trimmed();
    const TVyVectorFontAccess &access = VectorFontAccess();
    if (sample.isEmpty() || LstFonts->Count() == 0 || LstFonts->ItemIndex() < 0) return;
    // A sunken frame one pixel inside the client: shadow on the top and left, highlight on the
    // bottom and right.
    QRect r = client.adjusted(1, 1, -1, -1);
    canvas.setPen(VyToQColor(clBtnShadow));
    canvas.drawLine(r.topLeft(), r.topRight());
    canvas.drawLine(r.topLeft(), r.bottomLeft());
    canvas.setPen(VyToQColor(clBtnHighlight));
    canvas.drawLine(r.bottomLeft(), r.bottomRight());
    canvas.drawLine(r.topRight(), r.bottomRight());
    r.adjust(2, 2, -2, -2);
    // Spaces around the sample keep the first and last glyphs clear of the frame.
    const QString text = QStringLiteral(" ") + sample + QStringLiteral(" ");
    canvas.save();
    // Clipping keeps large sizes inside the framed area; save and restore confine the clip to this
    // painting.
    canvas.setClipRect(r);
    if (PageControl1->currentWidget() == TabSheet1) {
        // The vector sample is drawn only if the font access provides a drawing hook.
        if (access.DrawSample)
            access.DrawSample(canvas, r, LstFonts->Items().value(LstFonts->ItemIndex()), text,
                              CboSize->NumericValue(), cboColor->SelectionColor());
    } else if (LstTTFonts->ItemIndex() >= 0) {
        QFont font(LstTTFonts->Items().value(LstTTFonts->ItemIndex()));
        // The size is rounded to whole points with a minimum of 1, so 0.4 gives 0 and then becomes
        // 1.
        font.setPointSize(std::max(1, int(std::lround(CboSize->NumericValue()))));
        font.setBold(ChkBold->isChecked());
        font.setItalic(ChkItalic->isChecked());
        font.setUnderline(ChkUnderline->isChecked());
        canvas.setFont(font);
        canvas.setPen(VyToQColor(cboColor->SelectionColor()));
        canvas.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    canvas.restore();
}
