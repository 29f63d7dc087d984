/*
 * Edits a private copy of a column list. The list box on the left names the columns, and the
 * inspector shows the selected one as groups General, Font, Title and Rows, with one row per cell.
 * Selecting another column first writes the shown column's changed rows back into the copy and
 * then rebuilds the inspector; changing ColumnType rebuilds only the cell rows. Load or Enter must
 * run before the dialog is shown, and done saves the layout and the shown column once per Load.
 */
#include "framework/ui/inspector/VyColumnsEditor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/ui/controls/VyFlatListBox.h"
#include "framework/ui/inspector/VyFileProperties.h"
#include "framework/ui/inspector/VyFormsLayout.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VySetProperties.h"
#include "framework/ui/inspector/VyStyleProperties.h"
#include "framework/ui/inspector/VyValueProperties.h"

namespace {
// The ColumnType enumeration row's integer is stored straight into the column, so a name's
// position here is the value written.
const QStringList kColumnTypes{"ctText",       "ctColor",       "ctLineStyle",
                               "ctBrushStyle", "ctSymbolStyle", "ctBitmap"};
const QStringList kAlignments{"taLeftJustify", "taRightJustify", "taCenter"};
constexpr int kBrushPatterns = 90;

// Blank or non-numeric text gives 0; " 7 " gives 7.
int CellNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString RowName(int n)
{
    return QStringLiteral("Row(%1)").arg(n);
}

// The row of a cell for a column type.
std::unique_ptr<TVyBaseProperty> CellRow(int type, int n, const QString &cell)
{
    const QString name = RowName(n);
    auto number = [&](std::unique_ptr<TVyBaseProperty> row, int count) {
        int v = CellNumber(cell);
        // A negative count means no clamp, so colours keep any value. Otherwise the value is
        // clamped to 0..count-1: brush "95" becomes 89 and "-3" becomes 0, and with no line types
        // loaded every line-style cell becomes 0.
        if (count >= 0) v = std::clamp(v, 0, std::max(0, count - 1));
        row->ValueInteger = v;
        return row;
    };
    switch (type) {
    case ctColor: return number(std::make_unique<TVyColorProperty>(name), -1);
    case ctLineStyle:
        return number(std::make_unique<TVyLinetypeProperty>(name),
                      GlobalLineTypes() ? GlobalLineTypes()->Count() : 0);
    case ctBrushStyle: return number(std::make_unique<TVyBrushStyleProperty>(name), kBrushPatterns);
    case ctSymbolStyle:
        return number(std::make_unique<TVySymbolProperty>(name),
                      GlobalSymbols() ? GlobalSymbols()->Count() : 0);
    // Bitmap cells, and any type not listed (text included), keep the cell's text unchanged.
    case ctBitmap: {
        auto row = std::make_unique<TVyDefineAnyLocalImageProperty>(name);
        row->ValueString = cell;
        return row;
    }
    default: {
        auto row = std::make_unique<TVyStringProperty>(name);
        row->ValueString = cell;
        return row;
    }
    }
}

template <class T> T *Add(TVyTreeViewProperty &group, const QString &name)
{
    auto row = std::make_unique<T>(name);
    T *raw = row.get();
    group.AddChild(std::move(row));
    return raw;
}
}  // namespace

TfrmColumnsEditor::TfrmColumnsEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColumnsEditor"));
    setWindowTitle(QStringLiteral("Columns Editor"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(438, 400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel1 = new QHBoxLayout;
    // Tool buttons are appended to the top bar in call order, before the stretch that pushes OK
    // and Cancel to the right.
    auto button = [&](const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        panel1->addWidget(b);
        return b;
    };
    btnAdd = button(QStringLiteral("+"), QStringLiteral("Add Column"));
    btnDelete = button(QStringLiteral("-"), QStringLiteral("Delete Column"));
    BtnUP = button(QStringLiteral("<"), QStringLiteral("Up (Left) Column"));
    BtnDOWN = button(QStringLiteral(">"), QStringLiteral("Down (Right) Column"));
    panel1->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    panel1->addWidget(Button1);
    panel1->addWidget(Button2);
    layout->addLayout(panel1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    ListBox1 = new TVyFlatListBox(splitter);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->SetItemHeight(16);
    ListBox1->setMinimumWidth(65);
    ListBox1->OnDrawItem() = [this](QObject *, QPainter &canvas, int index, const QRect &rect,
                                    bool selected) {
        canvas.fillRect(rect, selected ? palette().highlight() : palette().base());
        canvas.setPen(selected ? palette().highlightedText().color() : palette().text().color());
        QString text;
        // Unnamed columns, and indexes outside the copy, are drawn by zero-based index: the third
        // shows "Column 2".
        if (index >= 0 && index < columns_.Count()) text = columns_.Items(index)->Title().Caption;
        if (text.isEmpty()) text = QStringLiteral("Column %1").arg(index);
        canvas.drawText(rect.adjusted(2, 0, 0, 0),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    ListBox1->OnClick = [this](QObject *) { ListBox1Click(); };
    Inspector1 = new TVyInspector(splitter);
    Inspector1->setObjectName(QStringLiteral("Inspector1"));
    Inspector1->SetItemHeight(22);
    Inspector1->ColorBorder = 0x99A8AC;
    Inspector1->FixedColor = 0xE1E1E1;
    Inspector1->SetButtonWidth(21);
    Inspector1->FontReadOnly = Inspector1->font();
    Inspector1->FontModified = Inspector1->font();
    Inspector1->OnPropertyChange = [this](QObject *, const QString &name) { PropertyChange(name); };
    splitter->addWidget(ListBox1);
    splitter->addWidget(Inspector1);
    // The inspector takes any extra width; the list starts at 65 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({65, 373});
    layout->addWidget(splitter, 1);

    connect(btnAdd, &QToolButton::clicked, this, [this] { AddColumn(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { DeleteColumn(); });
    connect(BtnUP, &QToolButton::clicked, this, [this] { MoveColumn(true); });
    connect(BtnDOWN, &QToolButton::clicked, this, [this] { MoveColumn(false); });
    // OK and Cancel both end in done, so the shown column is saved into the copy either way.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmColumnsEditor::~TfrmColumnsEditor()
{
    // The inspector is destroyed only later, with the dialog's children, and its callback captures
    // this, so it is cut off before the dialog is torn down.
    Inspector1->OnPropertyChange = nullptr;
}

void TfrmColumnsEditor::Load(int rowCount, const TVyColumnList &columns)
{
    columns_.Assign(columns);
    rowCount_ = rowCount;
    ListBox1->SetRowCount(columns_.Count());
    // Resetting shown_ before selecting the first column makes that first ShowColumn save nothing,
    // and clearing closed_ lets done save again.
    shown_ = -1;
    closed_ = false;
    if (columns_.Count() > 0) ListBox1->SetItemIndex(0);  // shows the first column
    int col0 = -1;
    // col0 stays -1 when no layout is stored, and the inspector's split is then left as it is.
    RestoreDialogLayout(*this, objectName(), col0);
    if (col0 >= 0) Inspector1->SetSplitPosition(col0);
}

int TfrmColumnsEditor::Enter(int rowCount, const TVyColumnList &columns)
{
    Load(rowCount, columns);
    // Returns exec's result: QDialog::Accepted for OK, Rejected for Cancel.
    return exec();
}

void TfrmColumnsEditor::done(int result)
{
    // closed_ keeps a second done call from saving the layout and the column twice.
    if (!closed_) {
        closed_ = true;
        SaveDialogLayout(*this, objectName(), Inspector1->SplitPosition());
        SaveShownColumn();
    }
    QDialog::done(result);
}

void TfrmColumnsEditor::ListBox1Click()
{
    const int index = ListBox1->ItemIndex();
    // -1, nothing selected, is ignored.
    if (index < 0) return;
    ShowColumn(index);
}

void TfrmColumnsEditor::ShowColumn(int index)
{
    // The current column is saved before the inspector is cleared, because its rows are the only
    // place unsaved edits live.
    SaveShownColumn();
    Inspector1->ClearProperties();
    Inspector1->show();
    // shown_ is set even for an index out of range, which leaves an empty inspector that
    // SaveShownColumn then ignores. The return comes before BeginUpdate, so no update is left
    // open.
    shown_ = index;
    if (index < 0 || index >= columns_.Count()) return;
    const TVyColumnItem &c = *columns_.Items(index);
    // Each group is added to the inspector first and filled through its raw pointer, which stays
    // valid while the inspector owns it.
    auto group = [&](const QString &name) {
        auto g = std::make_unique<TVyTreeViewProperty>(name);
        TVyTreeViewProperty *raw = g.get();
        Inspector1->AddProperty(std::move(g));
        return raw;
    };
    Inspector1->BeginUpdate();
    TVyTreeViewProperty *general = group(QStringLiteral("General"));
    auto type =
        std::make_unique<TVyEnumerationProperty>(QStringLiteral("ColumnType"), kColumnTypes);
    type->ValueInteger = c.ColumnType;
    general->AddChild(std::move(type));
    Add<TVyFloatProperty>(*general, QStringLiteral("Width"))->ValueFloat = c.Width;
    auto align = std::make_unique<TVyEnumerationProperty>(QStringLiteral("Alignment"), kAlignments);
    align->ValueInteger = c.Alignment;
    general->AddChild(std::move(align));
    Add<TVyColorProperty>(*general, QStringLiteral("Color"))->ValueInteger = c.Color;
    Add<TVyBooleanProperty>(*general, QStringLiteral("Transparent"))->ValueBoolean = c.Transparent;

    TVyTreeViewProperty *font = group(QStringLiteral("Font"));
    Add<TVyFontNameProperty>(*font, QStringLiteral("FontName"))->ValueString = c.Font.Name;
    Add<TVyFloatProperty>(*font, QStringLiteral("FontHeight"))->ValueFloat = c.Font.Height;
    Add<TVyColorProperty>(*font, QStringLiteral("FontColor"))->ValueInteger = c.Font.Color;
    Add<TVyFontStylesProperty>(*font, QStringLiteral("FontStyle"))->SetFontStyles(c.Font.Style);

    const TVyTitleItem &t = c.Title();
    TVyTreeViewProperty *title = group(QStringLiteral("Title"));
    Add<TVyStringProperty>(*title, QStringLiteral("Title.Caption"))->ValueString = t.Caption;
    auto talign =
        std::make_unique<TVyEnumerationProperty>(QStringLiteral("Title.Alignment"), kAlignments);
    talign->ValueInteger = t.Alignment;
    title->AddChild(std::move(talign));
    Add<TVyColorProperty>(*title, QStringLiteral("Title.Color"))->ValueInteger = t.Color;
    Add<TVyBooleanProperty>(*title, QStringLiteral("Title.Transparent"))->ValueBoolean =
        t.Transparent;
    Add<TVyFontNameProperty>(*title, QStringLiteral("Title.FontName"))->ValueString = t.Font.Name;
    Add<TVyColorProperty>(*title, QStringLiteral("Title.FontColor"))->ValueInteger = t.Font.Color;
    Add<TVyFloatProperty>(*title, QStringLiteral("Title.FontHeight"))->ValueFloat = t.Font.Height;
    Add<TVyFontStylesProperty>(*title, QStringLiteral("Title.FontStyle"))
        ->SetFontStyles(t.Font.Style);

    TVyTreeViewProperty *rows = group(QStringLiteral("Rows"));
    // Cell rows are numbered from 1: with rowCount_ 3 they are Row(1)..Row(3), holding cells 0..2.
    for (int n = 1; n <= rowCount_; ++n) rows->AddChild(CellRow(c.ColumnType, n, c.Row(n - 1)));
    // Loading the values went through the setters: nothing is marked yet.
    Inspector1->SetModified(false);
    Inspector1->EndUpdate();
}

void TfrmColumnsEditor::SaveShownColumn()
{
    // There is nothing to save when no column is shown (-1) or the index is stale.
    if (shown_ < 0 || shown_ >= columns_.Count()) return;
    TVyColumnItem &c = *columns_.Items(shown_);
    // Only rows the user changed (Modified) overwrite the column, so untouched values keep their
    // stored form.
    auto marked = [&](const char *name) -> TVyBaseProperty * {
        TVyBaseProperty *row = Inspector1->PropertyByName(QLatin1String(name));
        return row && row->Modified ? row : nullptr;
    };
    // ColumnType is taken first so the cell loop below converts cells by the new type, matching
    // the rows ReplaceCellRows built.
    if (auto *r = marked("ColumnType")) c.ColumnType = uint8_t(std::max(0, r->ValueInteger));
    if (auto *r = marked("Alignment")) c.Alignment = uint8_t(std::max(0, r->ValueInteger));
    if (auto *r = marked("Color")) c.Color = r->ValueInteger;
    if (auto *r = marked("Transparent")) c.Transparent = r->ValueBoolean;
    if (auto *r = marked("Width")) c.Width = r->ValueFloat;
    auto font = [&](TVyTableFont &target, const char *nameRow, const char *colorRow,
                    const char *heightRow, const char *styleRow) {
        // Works on a copy and writes it back only when some font row changed; font names are cut
        // to 31 characters.
        TVyTableFont f = target;
        bool any = false;
        if (auto *r = marked(nameRow)) f.Name = r->ValueString.left(31), any = true;
        if (auto *r = marked(colorRow)) f.Color = r->ValueInteger, any = true;
        if (auto *r = marked(heightRow)) f.Height = r->ValueFloat, any = true;
        // The static_cast relies on ShowColumn having built these rows as TVyFontStylesProperty.
        if (auto *r = marked(styleRow))
            f.Style = static_cast<TVyFontStylesProperty *>(r)->GetFontStyles(), any = true;
        if (any) target = f;
    };
    font(c.Font, "FontName", "FontColor", "FontHeight", "FontStyle");
    font(c.Title().Font, "Title.FontName", "Title.FontColor", "Title.FontHeight",
         "Title.FontStyle");
    if (auto *r = marked("Title.Caption")) c.Title().Caption = r->ValueString;
    if (auto *r = marked("Title.Alignment"))
        c.Title().Alignment = uint8_t(std::max(0, r->ValueInteger));
    if (auto *r = marked("Title.Color")) c.Title().Color = r->ValueInteger;
    if (auto *r = marked("Title.Transparent")) c.Title().Transparent = r->ValueBoolean;
    // Cell rows are written back whether or not they are marked. Text, bitmap and higher types
    // store ValueString; the others store the integer as text, so brush 12 becomes "12".
    for (int n = 1; n <= rowCount_; ++n) {
        const TVyBaseProperty *r = Inspector1->PropertyByName(RowName(n));
        if (!r) continue;
        const bool text =
            c.ColumnType == ctText || c.ColumnType == ctBitmap || c.ColumnType > ctBitmap;
        c.SetRow(n - 1, text ? r->ValueString : QString::number(r->ValueInteger));
    }
}

void TfrmColumnsEditor::ReplaceCellRows(int columnType)
{
    if (shown_ < 0 || shown_ >= columns_.Count()) return;
    const TVyColumnItem &c = *columns_.Items(shown_);
    for (int n = 1; n <= rowCount_; ++n) {
        // The cell as the row now holds it (edits not saved yet stay).
        QString cell = c.Row(n - 1);
        // An integer row gives its number as text and other rows give their string: a colour cell
        // 255 switched to text keeps "255", and text "abc" switched to a brush style gives 0.
        if (const TVyBaseProperty *old = Inspector1->PropertyByName(RowName(n)))
            cell = old->ValueType == pvtInteger ? QString::number(old->ValueInteger)
                                                : old->ValueString;
        Inspector1->ReplaceProperty(RowName(n), CellRow(columnType, n, cell));
    }
}

void TfrmColumnsEditor::PropertyChange(const QString &name)
{
    // Names are compared case-insensitively, as IndexOf does.
    if (name.compare(QStringLiteral("ColumnType"), Qt::CaseInsensitive) == 0) {
        // A ColumnType change rebuilds the cell rows at once, so they take the editor of the new
        // type.
        if (const TVyBaseProperty *r = Inspector1->PropertyByName(name))
            ReplaceCellRows(r->ValueInteger);
    } else if (name.compare(QStringLiteral("Title.Caption"), Qt::CaseInsensitive) == 0) {
        // The list shows the caption being typed.
        if (shown_ >= 0 && shown_ < columns_.Count())
            if (const TVyBaseProperty *r = Inspector1->PropertyByName(name))
                columns_.Items(shown_)->Title().Caption = r->ValueString;
        ListBox1->update();
    }
}

void TfrmColumnsEditor::AddColumn()
{
    // The shown column is saved before the list grows. The new column, selected at the end, is
    // drawn as "Column n" until it gets a caption.
    SaveShownColumn();
    columns_.Add();
    ListBox1->AddItem(QString());
    ListBox1->SetItemIndex(ListBox1->Count() - 1);
}

void TfrmColumnsEditor::DeleteColumn()
{
    const int index = ListBox1->ItemIndex();
    if (index < 0 || index >= columns_.Count()) return;
    // Deleting shifts later columns down one index. Clearing shown_ keeps the next ShowColumn from
    // writing the deleted column's rows into the column that took its place.
    columns_.Delete(index);
    shown_ = -1;  // its pending edits go with it
    ListBox1->SetRowCount(columns_.Count());
    if (columns_.Count() == 0) {
        Inspector1->ClearProperties();
        return;
    }
    // Selects the column that moved into the deleted slot, or the new last one: deleting index 4
    // of 5 selects 3.
    ListBox1->SetItemIndex(std::min(index, columns_.Count() - 1));
}

void TfrmColumnsEditor::MoveColumn(bool up)
{
    const int index = ListBox1->ItemIndex();
    if (index < 0 || index >= columns_.Count()) return;
    // Saved before moving, so the edits reach the column that was shown rather than the one taking
    // its index.
    SaveShownColumn();
    const bool moved = up ? columns_.MoveUp(index) : columns_.MoveDown(index);
    if (moved) {
        const int to = up ? index - 1 : index + 1;
        // shown_ follows the moved column so the next save goes to it; when the list reports no
        // move, the selection and shown_ stay.
        if (shown_ == index) shown_ = to;
        ListBox1->SetItemIndex(to);
    }
    ListBox1->update();
}
