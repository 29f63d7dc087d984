/*
 * Builds the Text Editor tool window and turns its controls into a pending TrueType text for the
 * add-text command. Enter fills the controls from the preferences' default font and keeps the view
 * and effect kind. Each later edit of a control reaches OnUpdate through UpdateTextEntity, and
 * BuildTextEntity then reads FontSize, StyleBits, EntityText and, for multi-line texts,
 * MeasureText. The updating_ flag silences OnUpdate while Enter sets the controls, and closing the
 * window sets closed_ and calls OnClose.
 */
#include "framework/ui/dialogs/VyTextEditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

// Bits of the font tool's Style field: Enter splits the default font's Style into the three
// buttons and StyleBits puts them back together, so bold plus underline gives 1 | 4 = 5.
constexpr uint8_t StyleBold = 1;
constexpr uint8_t StyleItalic = 2;
constexpr uint8_t StyleUnderline = 4;

// A checkable, auto-raised toggle of fixed size; the caller gives its caption the matching bold,
// italic or underline face.
QToolButton *StyleButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(23, 22);
    return b;
}

}  // namespace

TfrmTextEditor::TfrmTextEditor(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Text Editor"));
    resize(531, 177);

    Panel1 = new QWidget(this);
    cboFontName = new QComboBox(Panel1);
    cboFontName->setObjectName(QStringLiteral("cboFontName"));
    cboFontName->setMinimumWidth(180);
    CboSize = new QComboBox(Panel1);
    CboSize->setObjectName(QStringLiteral("CboSize"));
    CboSize->setEditable(true);
    // Enter selects index 5 of this list, which is "12". The box is editable, so FontSize must
    // cope with typed text.
    CboSize->addItems({"6", "7", "8", "9", "10", "12", "14", "18", "24", "36", "48", "72"});
    CboSize->setFixedWidth(56);
    BtnBold = StyleButton(Panel1, QStringLiteral("B"), "BtnBold");
    QFont f = BtnBold->font();
    f.setBold(true);
    BtnBold->setFont(f);
    BtnItal = StyleButton(Panel1, QStringLiteral("I"), "BtnItal");
    f = BtnItal->font();
    f.setItalic(true);
    BtnItal->setFont(f);
    BtnUnder = StyleButton(Panel1, QStringLiteral("U"), "BtnUnder");
    f = BtnUnder->font();
    f.setUnderline(true);
    BtnUnder->setFont(f);
    ColorBox1 = new TVyColorBox(Panel1);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->SetShowSystemColors(false);
    ColorBox1->SetPopupSpacing(8);
    ColorBox1->setFixedSize(44, 22);
    chkMulti = new QCheckBox(QStringLiteral("&Multiline"), Panel1);
    chkMulti->setObjectName(QStringLiteral("chkMulti"));

    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    row->addWidget(cboFontName);
    row->addWidget(CboSize);
    row->addWidget(BtnBold);
    row->addWidget(BtnItal);
    row->addWidget(BtnUnder);
    row->addWidget(ColorBox1);
    row->addWidget(chkMulti);
    row->addStretch(1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Type your text here"));

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(Panel1);
    col->addWidget(Memo1, 1);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Every control change goes through UpdateTextEntity, so none of them reaches OnUpdate while
    // Enter is filling the controls or before a view is set.
    const auto update = [this] { UpdateTextEntity(); };
    connect(cboFontName, &QComboBox::currentTextChanged, this, update);
    connect(CboSize, &QComboBox::currentTextChanged, this, update);
    connect(BtnBold, &QToolButton::toggled, this, update);
    connect(BtnItal, &QToolButton::toggled, this, update);
    connect(BtnUnder, &QToolButton::toggled, this, update);
    ColorBox1->OnChange = [this](QObject *) { UpdateTextEntity(); };
    connect(Memo1, &QPlainTextEdit::textChanged, this, update);
    // Multiline changes the kind of the pending text: it is built anew.
    connect(chkMulti, &QCheckBox::toggled, this, [this] {
        // Calls OnUpdate directly, without the updating_ and view checks of UpdateTextEntity.
        if (OnUpdate) OnUpdate();
    });
}

QStringList TfrmTextEditor::PrinterFontNames()
{
    // The scalable (outline) families the system offers, as the printer
    // renders them, each once and sorted.
    QStringList names;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !names.contains(family)) names.append(family);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void TfrmTextEditor::Enter(TVyBaseDrawBox *view, uint8_t effectKind)
{
    view_ = view;
    // Kinds above 3 fall back to 0, a plain text, so a kind of 7 builds the same text as 0.
    effectKind_ = effectKind > 3 ? 0 : effectKind;
    // Stays set until the controls are filled, so the signals raised by clear, addItems,
    // setCurrentIndex and setChecked do not each rebuild the pending text.
    updating_ = true;
    const TVyFontTool &def = GlobalPreferences().DefaultTTFont;
    cboFontName->clear();
    cboFontName->addItems(PrinterFontNames());
    int at = cboFontName->findText(def.Name, Qt::MatchFixedString);
    if (at < 0) at = cboFontName->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
    cboFontName->setCurrentIndex(at);
    // Index 5 is "12" in the constructor's list; index 2 ("8") is used for a shorter list.
    CboSize->setCurrentIndex(CboSize->count() > 5 ? 5 : 2);
    BtnBold->setChecked(def.Style & StyleBold);
    BtnItal->setChecked(def.Style & StyleItalic);
    BtnUnder->setChecked(def.Style & StyleUnderline);
    ColorBox1->SetSelectionColor(def.Color);
    updating_ = false;
    // Callouts and bullet leaders build with InvalidPoint until SetPivotPoint gives them a point.
    pivot_ = InvalidPoint;
    show();
    raise();
}

int TfrmTextEditor::FontSize() const
{
    bool ok = false;
    // Only trimmed integer text counts: " 14 " gives 14, while "12.5", "" or "abc" give 8.
    const int size = CboSize->currentText().trimmed().toInt(&ok);
    return ok ? size : 8;
}

double TfrmTextEditor::TextHeight() const
{
    return view_ ? view_->Grapher().PointsToWorld(FontSize()) : FontSize();
}

QString TfrmTextEditor::EntityText() const
{
    QString text = Memo1->toPlainText();
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text.split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

uint8_t TfrmTextEditor::StyleBits() const
{
    return (BtnBold->isChecked() ? StyleBold : 0) | (BtnItal->isChecked() ? StyleItalic : 0) |
           (BtnUnder->isChecked() ? StyleUnderline : 0);
}

void TfrmTextEditor::MeasureText(double &boxWidth, double &boxHeight) const
{
    // The font mirrors the controls. The point size is at least 1, so a typed 0 or negative size
    // still measures.
    QFont font(cboFontName->currentText());
    font.setPointSize(std::max(1, FontSize()));
    const uint8_t style = StyleBits();
    font.setBold(style & StyleBold);
    font.setItalic(style & StyleItalic);
    font.setUnderline(style & StyleUnderline);
    const QFontMetrics metrics(font, const_cast<TfrmTextEditor *>(this));
    int width = 0;
    int height = 0;
    // Width is the widest line and height is one line height per line: three lines of a 15-pixel
    // font give 45 pixels. The view's grapher converts this to world units; without a view it
    // stays in pixels.
    for (const QString &line : EntityText().split(QStringLiteral("\r\n"))) {
        width = std::max(width, metrics.horizontalAdvance(line));
        height += metrics.height();
    }
    boxWidth = view_ ? view_->Grapher().ScreenDistToWorldX(width) : width;
    boxHeight = view_ ? view_->Grapher().ScreenDistToWorldY(height) : height;
}

std::unique_ptr<TVyTrueTypeText> TfrmTextEditor::BuildTextEntity() const
{
    if (!view_) return nullptr;
    const double height = TextHeight();
    const QString text = EntityText();
    std::unique_ptr<TVyTrueTypeText> entity;
    // Effect kinds 1 to 3 take precedence over the Multiline box, which is read only for kind 0.
    if (effectKind_ != 0) {
        auto fx = std::make_unique<TVyTrueTypeTextFX>(TVyPoint{0, 0}, text, height, 0, effectKind_);
        if (effectKind_ == 2 || effectKind_ == 3) fx->SetPivot(pivot_);
        entity = std::move(fx);
    } else if (chkMulti->isChecked()) {
        double boxWidth = 0, boxHeight = 0;
        MeasureText(boxWidth, boxHeight);
        entity = std::make_unique<TVyMTrueTypeText>(TVyPoint{0, 0}, text, boxWidth, boxHeight,
                                                    height, 0);
    } else {
        entity = std::make_unique<TVyTrueTypeText>(TVyPoint{0, 0}, text, height, 0);
    }
    // A text without a font tool keeps its constructor's font. Otherwise the preferences' default
    // font is copied first so its other fields carry over, then name, style, colour and height are
    // set from the controls between BeginUpdate and EndUpdate.
    if (TVyFontTool *font = entity->FontTool()) {
        entity->BeginUpdate();
        *font = GlobalPreferences().DefaultTTFont;
        font->Name = cboFontName->currentText();
        font->Style = StyleBits();
        font->Color = ColorBox1->SelectionColor();
        font->Height = height;
        entity->EndUpdate();
    }
    return entity;
}

void TfrmTextEditor::SetPivotPoint(const TVyPoint &p)
{
    // The command builds its pending text anew right after.
    pivot_ = p;
}

void TfrmTextEditor::UpdateTextEntity()
{
    if (updating_ || !view_) return;
    if (OnUpdate) OnUpdate();
}

void TfrmTextEditor::closeEvent(QCloseEvent *event)
{
    // OnClose runs from a copy, so it can reset or replace OnClose while it runs without
    // destroying the callable being executed.
    event->accept();
    closed_ = true;
    if (OnClose) {
        const std::function<void()> close = OnClose;
        close();
    }
}
