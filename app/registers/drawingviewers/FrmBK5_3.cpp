/*
 * Declares and registers the structure drawing viewer. Its list over STRUCTURE_DRAWING is filtered
 * by river, structure kind (F_SCODE) and serial (S_SCODE), and its kind combo and search button
 * are inserted into the base's left panel. A river change does not list here; the search button
 * does, through SBton_SearchClick. Hand-over keys choose the river and the kind item and keep kind
 * and serial codes for one search. The location search picks its map layer by the row's kind, and
 * closing clears the map view's selection.
 */
#include "app/registers/drawingviewers/FrmBK5_3.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/layers/VySelection.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

TDrawingViewerDecl StructureViewer()
{
    TDrawingViewerDecl d;
    d.Name = QStringLiteral("frmBK5_3");
    d.Caption = QStringLiteral("구조물도 조회");
    d.Size = QSize(645, 459);
    d.Folder = QStringLiteral("CadData\\구조물도");
    d.GridName = QStringLiteral("dgrdStruct");
    d.Sql = QStringLiteral(
        "SELECT R_STREAM, S_CODE, FILENAME, F_SCODE, S_SCODE, SEQ, DISCRIPT FROM STRUCTURE_DRAWING "
        "WHERE R_STREAM LIKE :VR_STREAM AND F_SCODE LIKE :VF_SCODE AND S_SCODE LIKE :VS_SCODE "
        "ORDER BY DISCRIPT, FILENAME");
    // DISCRIPT and FILENAME are the visible columns; the hidden ones are still read by the
    // location search.
    d.Columns = {{QStringLiteral("DISCRIPT"), QStringLiteral("부속물명"), 110},
                 {QStringLiteral("FILENAME"), QStringLiteral("파일명"), 50},
                 HiddenColumn(QStringLiteral("F_SCODE")),
                 HiddenColumn(QStringLiteral("S_CODE")),
                 HiddenColumn(QStringLiteral("R_STREAM"))};
    d.LocationButton = true;
    return d;
}

// Names the same code group as the GUBUN = '02' filter in FillKinds, so GetCodeByName can resolve
// the names the kind combo lists.
const QString SKindGroup = QStringLiteral("02");

}  // namespace

TfrmBK5_3::TfrmBK5_3(TWorkContext &Context) : TDrawingViewer(Context, StructureViewer())
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("구조물종류"), this));
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("cbxStructSort"));
    row->addWidget(kinds_, 1);
    // Index 2 puts the kind row after the tools (0) and the river row (1), just above the list.
    // The button inserted at 3 then sits between the kind row and the list.
    Panel()->insertLayout(2, row);
    auto *search = new QPushButton(QStringLiteral("조     회"), this);
    search->setObjectName(QStringLiteral("SBton_Search"));
    search->setFocusPolicy(Qt::NoFocus);
    Panel()->insertWidget(3, search);
    connect(search, &QPushButton::clicked, this,
            [this] { Guarded([this] { SBton_SearchClick(); }); });
    FillKinds();
}

// Item 0 is "전체", followed by the group's code names in code order without "미지정". A query failure
// is shown and keeps the items added so far. Signals are blocked during the fill, and item 0 is
// chosen at the end.
void TfrmBK5_3::FillKinds()
{
    const QSignalBlocker block(kinds_);
    kinds_->clear();
    kinds_->addItem(QStringLiteral("전체"));
    if (Context().Data && Context().Data->dBase.Connected()) {
        TVyQuery q(&Context().Data->dBase);
        q.SetSQL(QStringLiteral(
            "SELECT CODE, CODE_NAME FROM CODETABLE WHERE GUBUN = '02' ORDER BY CODE"));
        Guarded([&] {
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                const QString name = q.AsString(QStringLiteral("CODE_NAME"));
                if (name != QStringLiteral("미지정")) kinds_->addItem(name);
            }
        });
    }
    kinds_->setCurrentIndex(0);
}

// The two characters after the first of KindCode give the kind combo index, so "S03" gives 3, the
// fourth item. When they are not a number the keys are refused before anything changes. An index
// past the combo clears the kind choice. The full kind code and the serial are kept for the next
// search.
bool TfrmBK5_3::SetSearchKeys(const QString &RiverName, const QString &KindCode,
                              const QString &Serial)
{
    bool ok = false;
    const int item = KindCode.mid(1, 2).toInt(&ok);
    if (!ok) {
        Error(QStringLiteral("'%1' is not a valid integer value").arg(KindCode.mid(1, 2)));
        return false;
    }
    ChooseRiverByName(RiverName);
    {
        const QSignalBlocker block(kinds_);
        kinds_->setCurrentIndex(item < kinds_->count() ? item : -1);
    }
    pendingKind_ = KindCode;
    pendingSerial_ = Serial;
    return true;
}

// False when the keys are refused, the search throws or it finds no rows.
bool TfrmBK5_3::OpenWithKeys(const QStringList &Keys)
{
    if (!SetSearchKeys(Keys.value(0), Keys.value(1), Keys.value(2))) return false;
    bool listed = false;
    Guarded([&] {
        SBton_SearchClick();
        listed = true;
    });
    return listed && Model()->RowCount() > 0;
}

// The combo's kind code gets a trailing '%', so it matches as a prefix. For "전체" the pattern
// becomes "%%", which matches every code. A pending kind from the hand-over replaces the pattern
// as it stands. Both pending values are cleared, so the next click follows the combos again.
void TfrmBK5_3::SBton_SearchClick()
{
    // Item 0 ("전체") and no chosen item take every kind.
    const int item = kinds_->currentIndex();
    QString pattern =
        item <= 0 ? QStringLiteral("%") : GetCodeByName(SKindGroup, kinds_->currentText());
    pattern += u'%';
    Query().SetParam(QStringLiteral("VR_STREAM"), ComboRiver());
    Query().SetParam(QStringLiteral("VF_SCODE"), pendingKind_.isEmpty() ? pattern : pendingKind_);
    Query().SetParam(QStringLiteral("VS_SCODE"),
                     pendingSerial_.isEmpty() ? QStringLiteral("%") : pendingSerial_);
    pendingKind_.clear();
    pendingSerial_.clear();
    OpenList();
}

// Kind codes S01 to S06, compared in upper case, are searched on layer STV014, and every other
// kind on STV016. River, kind and S_CODE are the three keys. No current row, no Locate hook or no
// match end in one notice.
void TfrmBK5_3::spbLocationClick()
{
    const int row = Model()->CurrentRow();
    const QString kind = Model()->StoredValue(row, QStringLiteral("F_SCODE")).toString();
    static const QStringList onAreas = {QStringLiteral("S01"), QStringLiteral("S02"),
                                        QStringLiteral("S03"), QStringLiteral("S04"),
                                        QStringLiteral("S05"), QStringLiteral("S06")};
    TLocateRequest r;
    r.Layer =
        onAreas.contains(kind.toUpper()) ? QStringLiteral("STV014") : QStringLiteral("STV016");
    r.Method = TLocateMethod::SelectByThreeKeys;
    r.Fields = {QStringLiteral("R_STREAM"), QStringLiteral("F_CODE"), QStringLiteral("S_CODE")};
    r.Values = {Model()->StoredValue(row, QStringLiteral("R_STREAM")).toString(), kind,
                Model()->StoredValue(row, QStringLiteral("S_CODE")).toString()};
    if (row < 0 || !Locate || !Locate(r)) Info(QStringLiteral("해당 부속물이 없습니다!"));
}

// Focuses the list before the base lists on a program-made show. While the list has the focus, the
// base filter passes the wheel on, so it both zooms the drawing and moves the row.
void TfrmBK5_3::showEvent(QShowEvent *Event)
{
    if (!Event->spontaneous()) Grid()->setFocus();
    TDrawingViewer::showEvent(Event);
}

void TfrmBK5_3::closeEvent(QCloseEvent *Event)
{
    // Clears the map selection, such as one left by a location search, before the base's teardown.
    if (Context().View) Context().View->Selection().ClearAndRepaint();
    TDrawingViewer::closeEvent(Event);
}

// Each request for "frmBK5_3" makes a new viewer bound to the given context.
USTRAVI_REGISTER_WINDOW("frmBK5_3", [](TWorkContext &c) -> QWidget * { return new TfrmBK5_3(c); })
