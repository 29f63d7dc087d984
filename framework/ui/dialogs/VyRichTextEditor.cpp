/*
 * Builds the rich-text editor dialog and connects its tool bar to a QTextEdit. The style, font,
 * alignment and bullet controls merge their formats into the selection, or into the next typing
 * when nothing is selected. SelectionChange copies the format at the cursor back into the controls
 * while updating_ is raised, so the signals this fires change nothing in the text. OpenFile parses
 * an RTF file into a scratch document and installs a clone of it in the editor. EditRichText fills
 * the font list, loads the entity's lines, runs the dialog modally and writes the text back only
 * on OK.
 */
#include "framework/ui/dialogs/VyRichTextEditor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyFontFaces.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/model/richtext/VyRtfReader.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/ui/dialogs/VyPictureDialog.h"
#include "framework/view/commandtable/VyPictureCommands.h"

namespace {

// Makes a flat (auto-raise) 26×24 tool button with the given text and tooltip. Checkable buttons
// keep a pressed state, which SelectionChange sets and the toggled handlers read.
QToolButton *ToolButton(QWidget *parent, const QString &text, const QString &tip, bool checkable)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFixedSize(26, 24);
    // Tool buttons take no focus: typing always goes to the text.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TfrmRichTextEditor::TfrmRichTextEditor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rich Text Editor"));
    resize(605, 489);
    setFont(QFont(VyFontFamily(QStringLiteral("MS Sans Serif")), 8));

    SpeedButton1 = ToolButton(this, QStringLiteral("…"), QStringLiteral("Open"), false);
    FontName = new QComboBox(this);
    FontName->setMinimumWidth(160);
    FontSize = new QSpinBox(this);
    // The range starts at 0, and the size handler treats 0 or less as no change.
    FontSize->setRange(0, 1638);
    FontSize->setValue(0);
    BoldButton = ToolButton(this, QStringLiteral("B"), QStringLiteral("Bold"), true);
    QFont f = BoldButton->font();
    f.setBold(true);
    BoldButton->setFont(f);
    ItalicButton = ToolButton(this, QStringLiteral("I"), QStringLiteral("Italic"), true);
    f = ItalicButton->font();
    f.setItalic(true);
    ItalicButton->setFont(f);
    UnderlineButton = ToolButton(this, QStringLiteral("U"), QStringLiteral("Underline"), true);
    f = UnderlineButton->font();
    f.setUnderline(true);
    UnderlineButton->setFont(f);
    BtnColor = ToolButton(this, QStringLiteral("A"), QStringLiteral("Font"), false);
    LeftAlign = ToolButton(this, QStringLiteral("≡←"), QStringLiteral("Align left"), true);
    CenterAlign = ToolButton(this, QStringLiteral("≡"), QStringLiteral("Center"), true);
    RightAlign = ToolButton(this, QStringLiteral("→≡"), QStringLiteral("Align right"), true);
    // The three alignment buttons are exclusive, so checking one unchecks the other two, and
    // SelectionChange only has to check the matching one.
    alignGroup_ = new QButtonGroup(this);
    alignGroup_->setExclusive(true);
    alignGroup_->addButton(LeftAlign);
    alignGroup_->addButton(CenterAlign);
    alignGroup_->addButton(RightAlign);
    LeftAlign->setChecked(true);
    BulletsButton = ToolButton(this, QStringLiteral("•"), QStringLiteral("Bullets"), true);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    tools->addWidget(SpeedButton1);
    tools->addSpacing(6);
    tools->addWidget(FontName);
    tools->addWidget(FontSize);
    tools->addSpacing(6);
    for (QToolButton *b : {BoldButton, ItalicButton, UnderlineButton, BtnColor})
        tools->addWidget(b);
    tools->addSpacing(6);
    for (QToolButton *b : {LeftAlign, CenterAlign, RightAlign, BulletsButton}) tools->addWidget(b);
    tools->addStretch(1);

    Editor = new QTextEdit(this);
    Editor->setAcceptRichText(true);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines are not wrapped to the editor width, so text past the right edge is reached through
    // the horizontal scroll bar.
    Editor->setLineWrapMode(QTextEdit::NoWrap);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(Button2);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addLayout(tools);
    col->addWidget(Editor, 1);
    col->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
    // cursorPositionChanged is needed as well, because the bullet and alignment state belong to
    // the block, and the block can change while the character format stays the same.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    // Each style toggle builds a format holding only its own attribute and merges it, so the
    // selection's other attributes are kept. The updating_ check drops toggles made by
    // SelectionChange, which would otherwise write the displayed state back onto the text.
    auto style = [this](QToolButton *b, auto apply) {
        connect(b, &QToolButton::toggled, this, [this, apply](bool on) {
            if (updating_) return;
            QTextCharFormat c;
            apply(c, on);
            MergeFormat(c);
        });
    };
    style(BoldButton,
          [](QTextCharFormat &c, bool on) { c.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    style(ItalicButton, [](QTextCharFormat &c, bool on) { c.setFontItalic(on); });
    style(UnderlineButton, [](QTextCharFormat &c, bool on) { c.setFontUnderline(on); });
    // textActivated fires only when the user picks an entry, not on the setCurrentIndex call in
    // SelectionChange.
    connect(FontName, &QComboBox::textActivated, this, [this](const QString &name) {
        if (updating_) return;
        QTextCharFormat c;
        c.setFontFamilies({name});
        MergeFormat(c);
    });
    // valueChanged also fires on the setValue call in SelectionChange, so here the updating_ check
    // is what stops the text from being resized. Sizes of 0 or less apply nothing.
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (updating_ || size <= 0) return;
        QTextCharFormat c;
        c.setFontPointSize(size);
        MergeFormat(c);
    });
    // The alignment buttons react to clicked, which setChecked does not emit. AlignAbsolute keeps
    // left and right tied to the physical sides whatever the layout direction.
    auto align = [this](QToolButton *b, Qt::Alignment a) {
        connect(b, &QToolButton::clicked, this, [this, a] {
            if (updating_) return;
            Editor->setAlignment(a);
            Editor->setFocus();
        });
    };
    align(LeftAlign, Qt::AlignLeft | Qt::AlignAbsolute);
    align(CenterAlign, Qt::AlignHCenter);
    align(RightAlign, Qt::AlignRight | Qt::AlignAbsolute);
    connect(BulletsButton, &QToolButton::toggled, this, [this](bool on) {
        if (!updating_) Bullets(on);
    });
    connect(BtnColor, &QToolButton::clicked, this, [this] { FontDialog(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Open(); });
    // The dialog opens with the focus in the text.
    Editor->setFocus();
}

void TfrmRichTextEditor::MergeFormat(const QTextCharFormat &format)
{
    // Applies to the selection, else to what is typed next.
    Editor->mergeCurrentCharFormat(format);
    // Focus goes back to the editor after every tool bar action, so typing can go on.
    Editor->setFocus();
}

void TfrmRichTextEditor::Bullets(bool on)
{
    // Turning bullets on creates a disc list only when the cursor's block is in no list yet, so a
    // block already in a list keeps its own list.
    QTextCursor c = Editor->textCursor();
    QTextList *list = c.currentList();
    if (on && !list) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        c.createList(lf);
    } else if (!on && list) {
        // Takes only the cursor's block out of the list; the other items stay in it.
        list->remove(c.block());
        QTextBlockFormat bf = c.blockFormat();
        // The block's indent is reset to 0 so the block returns to the left margin.
        bf.setIndent(0);
        c.setBlockFormat(bf);
    }
    Editor->setFocus();
}

void TfrmRichTextEditor::SelectionChange()
{
    // updating_ stays raised for the whole method, so each setChecked and setValue below fires its
    // handler without changing the text. Any early return between the two assignments would leave
    // it raised.
    updating_ = true;
    const QTextCharFormat c = Editor->currentCharFormat();
    // Any weight heavier than Medium counts as bold, so DemiBold and heavier check the button.
    BoldButton->setChecked(c.fontWeight() > QFont::Medium);
    ItalicButton->setChecked(c.fontItalic());
    UnderlineButton->setChecked(c.fontUnderline());
    BulletsButton->setChecked(Editor->textCursor().currentList() != nullptr);
    // A format with no size of its own (point size 0) shows the editor font's size. The value is
    // rounded to the nearest point, so 10.5 shows as 11.
    const double size = c.fontPointSize() > 0 ? c.fontPointSize() : Editor->font().pointSizeF();
    FontSize->setValue(int(size + 0.5));
    const QStringList families = c.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? Editor->font().family() : families.first();
    // A format with no family shows the editor font's family. A family that is not in the list
    // makes findText return -1, which leaves the combo box with no selection.
    FontName->setCurrentIndex(FontName->findText(family));
    // Only the horizontal bits are kept. Centre is tested first, and anything neither centred nor
    // right, justified included, checks the left button.
    const Qt::Alignment a = Editor->alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        CenterAlign->setChecked(true);
    else if (a & Qt::AlignRight)
        RightAlign->setChecked(true);
    else
        LeftAlign->setChecked(true);
    updating_ = false;
}

void TfrmRichTextEditor::FontDialog()
{
    // Both dialogs start from the current format. Cancelling the font dialog applies nothing,
    // while cancelling only the colour dialog still applies the font and leaves the colour
    // unchanged.
    const QTextCharFormat current = Editor->currentCharFormat();
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current.font(), this);
    if (ok) {
        QTextCharFormat c;
        c.setFont(font);
        const QColor colour = QColorDialog::getColor(current.foreground().color(), this);
        if (colour.isValid()) c.setForeground(colour);
        MergeFormat(c);
    }
    Editor->setFocus();
}

void TfrmRichTextEditor::Open()
{
    const QString file = Dialogs().OpenFileName(QStringLiteral("Open Rich Text File"), QString(),
                                                QStringLiteral("Rich Text Files (*.RTF)*|*.RTF"));
    // An empty name, from a cancelled dialog, does nothing.
    if (!file.isEmpty()) OpenFile(file);
}

void TfrmRichTextEditor::OpenFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowErrorBox(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
        return;
    }
    // Files larger than RtfMaxBytes are refused with the corrupted-file message before any
    // reading.
    if (f.size() > RtfMaxBytes) {
        ShowErrorBox(QString::fromLatin1(SRtfCorrupted));
        return;
    }
    try {
        // The text is parsed into a scratch document, and only a clone owned by the editor is
        // installed, so a parse that throws leaves the editor's text as it was. SelectionChange
        // then brings the tool bar in line with the new text.
        QTextDocument doc;
        ReadRtf(f.readAll(), doc);
        Editor->setDocument(doc.clone(Editor));
        SelectionChange();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

int EditRichText(TVyRtfText &entity, QWidget *parent)
{
    // Without a parent the dialog uses the active window. The font list holds every family, sorted
    // alphabetically.
    TfrmRichTextEditor dlg(parent ? parent : QApplication::activeWindow());
    QStringList families = QFontDatabase::families();
    families.sort();
    dlg.FontName->addItems(families);
    // New typing starts in the default font, 8 points.
    QTextDocument *doc = new QTextDocument(dlg.Editor);
    doc->setDefaultFont(QFont(VyFontFamily(QStringLiteral("MS Sans Serif")), 8));
    // An entity with no lines is not read. A read error is shown in a box and the dialog still
    // opens.
    if (!entity.Lines().isEmpty()) {
        try {
            entity.ReadInto(*doc);
        } catch (const EVyError &e) {
            ShowErrorBox(e);
        }
    }
    dlg.Editor->setDocument(doc);
    QTextCharFormat start;
    start.setFontFamilies({QStringLiteral("MS Sans Serif")});
    start.setFontPointSize(8);
    // Only an empty document gets the start format; a loaded document keeps the format of its own
    // text at the cursor.
    if (doc->isEmpty()) dlg.Editor->setCurrentCharFormat(start);
    dlg.Editor->moveCursor(QTextCursor::Start);
    // Accepted maps to 1 and any other result to 2. WriteFrom runs only on 1, so Cancel leaves the
    // entity's lines unchanged.
    const int result = dlg.exec() == QDialog::Accepted ? 1 : 2;
    if (result == 1) entity.WriteFrom(*dlg.Editor->document());
    return result;
}

void InstallPictureAndRichTextDialogs()
{
    // The rich-text hook answers true only on OK. The picture hook opens the dialog with no
    // starting file and fills Choice only when the dialog is accepted; on cancel Choice is left as
    // it was.
    SetRichTextEditor([](TVyRtfText &entity) { return EditRichText(entity) == 1; });
    SetPictureDialog([](int kind, const QString &folder, TVyPictureChoice &choice) {
        TfrmPict1 dlg(QApplication::activeWindow());
        if (dlg.Enter(kind, QString(), folder) != QDialog::Accepted) return false;
        choice = {dlg.FileName(), dlg.ImageWidth(), dlg.ImageHeight()};
        return true;
    });
}
