/*
 * Builds and runs the parcel entry window. The JIBUN row of one river code and serial number is
 * read into fourteen edit boxes and five code lists. Saving writes the row back with an UPDATE,
 * then copies the address numbers and two codes onto the matching record of the map layer. Setup
 * must come first: it stores the keys and calls Load, which fills the boxes and records, for each
 * list, the stored code and the entry it positioned. Save compares each list's current entry with
 * that record to decide whether the stored code is kept, and sets the saved flag that closeEvent
 * checks before closing.
 */
#include "app/registers/infotool/FrmInsertJibun.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <exception>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/map/VyGIS.h"

namespace {

// Indexes kListNames, kListLabels, kListColumns and the per-list stored codes and positions;
// liCount sizes them all, so a new list needs an entry in each.
enum TListIndex { liClass, liSide, liSort, liSan, liPri, liCount };

const char *const kListNames[liCount] = {"cbxClass", "cbxLR", "cbxSort", "cbxSan", "cbxPri"};

// The fixed lists' entries and the code each entry stands for.
struct TFixedList {
    QStringList Names;
    QStringList Codes;
};

// Returns a list's fixed names and codes. The land category list (liClass) gets the empty list,
// because its entries come from CODETABLE in the constructor. The static lists are built once, on
// the first call.
const TFixedList &Fixed(int list)
{
    static const TFixedList side{
        {QStringLiteral("좌"), QStringLiteral("우"), QStringLiteral("기타")},
        {QStringLiteral("D01"), QStringLiteral("D02"), QStringLiteral("D99")}};
    static const TFixedList sort{
        {QStringLiteral("하천구역"), QStringLiteral("연안구역"), QStringLiteral("하천예정지"),
         QStringLiteral("기존폐천부지"), QStringLiteral("신생폐천부지"), QStringLiteral("기타")},
        {QStringLiteral("H01"), QStringLiteral("H02"), QStringLiteral("H03"), QStringLiteral("H04"),
         QStringLiteral("H05"), QStringLiteral("H99")}};
    static const TFixedList san{{QStringLiteral("산아님"), QStringLiteral("산")},
                                {QStringLiteral("M00"), QStringLiteral("M01")}};
    static const TFixedList pri{
        {QStringLiteral("사유지"), QStringLiteral("국유지"), QStringLiteral("기타")},
        {QStringLiteral("P01"), QStringLiteral("P02"), QStringLiteral("P99")}};
    static const TFixedList none;
    switch (list) {
    case liSide: return side;
    case liSort: return sort;
    case liSan: return san;
    case liPri: return pri;
    default: return none;
    }
}

// The entry a stored code positions: the entry of that code; a code of no
// entry positions the last ("기타") entry; the mountain-parcel list knows
// only M00 and "산"; an empty code positions none.
int EntryOfCode(int list, const QString &Code, const QStringList &Codes)
{
    // Both sides are compared without regard to case, and the stored code is trimmed first: a
    // stored " d02" matches D02 and positions entry 1.
    const QString code = Code.trimmed().toUpper();
    if (code.isEmpty()) return -1;
    for (int i = 0; i < Codes.size(); ++i)
        if (Codes[i].toUpper() == code) return i;
    // Land categories have no catch-all entry, so an unknown class code positions nothing (-1). An
    // unknown bank side such as "D07" positions index 2, the last entry, instead.
    if (list == liClass) return -1;
    return int(Codes.size()) - 1;
}

// One edit box: its object name, its label text (UTF-8) and the JIBUN column Load reads into it.
// Column is empty for the two key boxes, which Load does not fill.
struct TBoxDecl {
    const char *Name;
    const char *Label;
    const char *Column;
};

// The edit boxes, their labels and the JIBUN columns they show.
const TBoxDecl kBoxes[] = {
    {"edtDCode", "지적 동코드", "DCODE"},
    {"edtDCode_s", "지적 기타주소", "DCODE_S"},
    {"edtBon", "본번", "BON"},
    {"edtBn", "부번", "BN"},
    {"edtName", "번호", "NAME"},
    {"edtDcode_so", "소유자 동코드", "DCODE_SO"},
    {"edtBon_so", "소유자 본번", "BON_SO"},
    {"edtBn_so", "소유자 부번", "BN_SO"},
    {"edtDes_so", "소유자 기타주소", "DES_SO"},
    {"edtOwner", "소유자", "OWNER"},
    {"edtDist_Code", "구역코드", "DISTRICT_CODE"},
    {"edtMap", "도면번호", "MAP_CODE"},
    {"edtGong", "공부면적", "GONG_BU"},
    {"edtPart", "편입면적", "PART_AREA"},
};

const char *const kListLabels[liCount] = {"지목", "좌우안", "구역구분", "산구분", "사유지유무"};
const char *const kListColumns[liCount] = {"CLASS_CODE", "LR_CODE", "SORT_CODE", "SAN_CODE",
                                           "PRI_CODE"};

// Reads an area box as a number in the C locale, so only '.' is a decimal point and "1,5" fails.
// An empty or blank box reads as 0 and succeeds.
bool ReadNumber(const QString &Text, double &Value)
{
    const QString t = Text.trimmed().isEmpty() ? QStringLiteral("0") : Text.trimmed();
    bool ok = false;
    Value = QLocale::c().toDouble(t, &ok);
    return ok;
}

}  // namespace

TfrmInsertJibun::TfrmInsertJibun(TWorkContext &Context)
    : QWidget(Context.Host, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint),
      context_(Context)
{
    setObjectName(QStringLiteral("frmInsertJibun"));
    setWindowTitle(QStringLiteral("지번 데이터 갱신"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(3);
    // Places the label and box of the at-th field two pairs to a grid row: at 3 goes to row 1,
    // with its label in column 2 and its box in column 3.
    auto addRow = [this, grid](int at, const QString &label, QWidget *box) {
        const int row = at / 2, col = (at % 2) * 2;
        auto *l = new QLabel(label, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        grid->addWidget(box, row, col + 1);
    };
    int at = 0;
    // The key boxes are read-only. Setup fills them, and Save binds the stored keys rather than
    // these boxes' text.
    const TBoxDecl keys[] = {{"edtRiver", "하천코드", ""}, {"edtSCode", "일련번호", ""}};
    for (const TBoxDecl &k : keys) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(k.Name));
        e->setReadOnly(true);
        addRow(at++, QString::fromUtf8(k.Label), e);
    }
    for (const TBoxDecl &b : kBoxes) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(b.Name));
        e->setMinimumWidth(130);
        addRow(at++, QString::fromUtf8(b.Label), e);
    }
    for (int l = 0; l < liCount; ++l) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(kListNames[l]));
        c->addItems(Fixed(l).Names);
        addRow(at++, QString::fromUtf8(kListLabels[l]), c);
    }
    // The land categories in the order the code table gives them.
    try {
        TVyQuery q(&Context.Data->dBase);
        q.SetSQL(QStringLiteral("SELECT CODE, CODE_NAME FROM CODETABLE WHERE GUBUN = '01'"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            // classCodes_ keeps the codes in the same order as the cbxClass entries, so an entry
            // index is also an index into classCodes_. If the query fails, the error is shown and
            // the window still opens with fewer categories.
            classCodes_ << q.AsString(QStringLiteral("CODE")).trimmed();
            List(QStringLiteral("cbxClass"))->addItem(q.AsString(QStringLiteral("CODE_NAME")));
        }
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
    // Every list starts at its first entry; Load later repositions each list from its stored code.
    for (int l = 0; l < liCount; ++l) List(QLatin1String(kListNames[l]))->setCurrentIndex(0);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    save_ = new QPushButton(QStringLiteral("저장"), this);
    save_->setObjectName(QStringLiteral("btnSave"));
    auto *quit = new QPushButton(QStringLiteral("종료"), this);
    quit->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(save_);
    buttons->addWidget(quit);
    // The buttons go below the field rows. With 21 fields, the fields fill rows 0 to 10, and (21 +
    // 1) / 2 + 1 puts the buttons on row 12.
    grid->addLayout(buttons, (at + 1) / 2 + 1, 0, 1, 4);
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    connect(quit, &QPushButton::clicked, this, [this] { close(); });

    adjustSize();
    // Centres the window on the primary screen's available area once adjustSize has fixed its
    // size. Without a screen, the window stays where Qt placed it.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QLineEdit *TfrmInsertJibun::Edit(const QString &Name) const
{
    return findChild<QLineEdit *>(Name);
}

QComboBox *TfrmInsertJibun::List(const QString &Name) const
{
    return findChild<QComboBox *>(Name);
}

void TfrmInsertJibun::Setup(const QString &RiverCode, const QString &SCode)
{
    // The keys are stored before Load because Load's query binds river_ and serial_. Resetting
    // saved_ makes closeEvent ask again for the new parcel.
    river_ = RiverCode;
    serial_ = SCode;
    saved_ = false;
    Edit(QStringLiteral("edtRiver"))->setText(RiverCode);
    Edit(QStringLiteral("edtSCode"))->setText(SCode);
    Load();
}

void TfrmInsertJibun::SetMapRecord(const QString &LayerName, int RecNo)
{
    layerName_ = LayerName;
    recNo_ = RecNo;
}

void TfrmInsertJibun::Load()
{
    // Both per-list records are reset to five empty codes and -1 before the query, so Save finds
    // five entries even when the query throws.
    storedCodes_ = QStringList(liCount, QString());
    positioned_ = QList<int>(liCount, -1);
    try {
        TVyQuery q(&context_.Data->dBase);
        q.SetSQL(
            QStringLiteral("SELECT * FROM JIBUN WHERE R_STREAM = :R_STREAM AND S_CODE = :S_CODE"));
        q.SetParam(0, river_);
        q.SetParam(1, serial_);
        q.Open();
        // With no row for the keys, every box is cleared and every code is empty, so each list
        // positions no entry (-1).
        const bool row = !q.IsEmpty();
        for (const TBoxDecl &b : kBoxes)
            Edit(QLatin1String(b.Name))
                ->setText(row ? q.AsString(QLatin1String(b.Column)) : QString());
        for (int l = 0; l < liCount; ++l) {
            storedCodes_[l] =
                row ? q.AsString(QLatin1String(kListColumns[l])).trimmed() : QString();
            // cbxClass positions are indexes into classCodes_; every other list's positions are
            // indexes into its fixed codes.
            const QStringList &codes = l == liClass ? classCodes_ : Fixed(l).Codes;
            positioned_[l] = EntryOfCode(l, storedCodes_[l], codes);
            List(QLatin1String(kListNames[l]))->setCurrentIndex(positioned_[l]);
        }
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

bool TfrmInsertJibun::Save()
{
    // Every box is read trimmed, so a box holding only blanks counts as empty in the checks below
    // and is stored without the blanks.
    auto text = [this](const char *name) { return Edit(QLatin1String(name))->text().trimmed(); };
    auto tell = [this](const char *message) {
        if (context_.Reporter) context_.Reporter->Info(QString::fromUtf8(message));
    };
    // The parcel address takes either a district code or a free address, not both; leaving both
    // empty passes.
    if (!text("edtDCode").isEmpty() && !text("edtDCode_s").isEmpty()) {
        tell("지적 동코드와 기타주소중에 하나만 존재해야 합니다!");
        return false;
    }
    if (!text("edtDcode_so").isEmpty() && !text("edtDes_so").isEmpty()) {
        tell("사용자 동코드와 기타주소중에 하나만 존재해야 합니다!");
        return false;
    }
    double gong = 0, part = 0;
    // Both areas must parse, and this is checked before anything is written.
    if (!ReadNumber(text("edtGong"), gong) || !ReadNumber(text("edtPart"), part)) {
        tell("공부/편입면적 부분에 입력이 잘못되었습니다.!");
        return false;
    }
    // A list left as it was positioned keeps the stored code.
    QStringList codes;
    for (int l = 0; l < liCount; ++l) {
        const int at = List(QLatin1String(kListNames[l]))->currentIndex();
        const QStringList &all = l == liClass ? classCodes_ : Fixed(l).Codes;
        // Worked case: a stored side "D07" positions entry 2. If the user leaves it there, or
        // picks entry 2 again, D07 is saved; picking entry 0 saves D01. An index outside the
        // codes, such as -1 on an empty list, also keeps the stored code.
        if (at == positioned_.value(l, -1) || at < 0 || at >= all.size())
            codes << storedCodes_.value(l);
        else
            codes << all[at];
    }

    try {
        TVyQuery q(&context_.Data->dBase);
        q.SetSQL(QStringLiteral(
            "UPDATE JIBUN SET DCODE = :DCODE, DCODE_S = :DCODE_S, BON = :BON, BN = :BN, "
            "CLASS_CODE = :CLASS_CODE, NAME = :NAME, DCODE_SO = :DCODE_SO, BON_SO = :BON_SO, "
            "BN_SO = :BN_SO, DES_SO = :DES_SO, OWNER = :OWNER, DISTRICT_CODE = :DISTRICT_CODE, "
            "SORT_CODE = :SORT_CODE, LR_CODE = :LR_CODE, MAP_CODE = :MAP_CODE, "
            "SAN_CODE = :SAN_CODE, PRI_CODE = :PRI_CODE, GONG_BU = :GONG_BU, "
            "PART_AREA = :PART_AREA WHERE R_STREAM = :R_STREAM AND S_CODE = :S_CODE"));
        // Values are bound by position, so their order must match the UPDATE's placeholders
        // exactly, ending with the two keys of the WHERE clause.
        const QVariant values[] = {text("edtDCode"),
                                   text("edtDCode_s"),
                                   text("edtBon"),
                                   text("edtBn"),
                                   codes[liClass],
                                   text("edtName"),
                                   text("edtDcode_so"),
                                   text("edtBon_so"),
                                   text("edtBn_so"),
                                   text("edtDes_so"),
                                   text("edtOwner"),
                                   text("edtDist_Code"),
                                   codes[liSort],
                                   codes[liSide],
                                   text("edtMap"),
                                   codes[liSan],
                                   codes[liPri],
                                   gong,
                                   part,
                                   river_,
                                   serial_};
        int i = 0;
        for (const QVariant &v : values) q.SetParam(i++, v);
        // Zero affected rows means there is no JIBUN row for the keys, and the map record is left
        // untouched.
        if (q.ExecSQL() == 0) {
            tell("검색 결과가 없습니다!");
            return false;
        }
    } catch (const std::exception &e) {
        ShowErrorBox(e);
        return false;
    }
    // The map record is updated only after the register row is written. If the map update fails,
    // the register row stays written but saved_ stays false.
    if (!UpdateMapRecord(text("edtDCode"), text("edtBon"), text("edtBn"), codes[liSan],
                         codes[liClass]))
        return false;
    saved_ = true;
    tell("모두 저장되었습니다!");
    return true;
}

bool TfrmInsertJibun::UpdateMapRecord(const QString &DCode, const QString &Bon, const QString &Bn,
                                      const QString &San, const QString &Class)
{
    // Any link from the context to the table may be missing; a gap anywhere skips the map update
    // and still returns true.
    TVyBaseLayers *layers = context_.Map ? context_.Map->Layers() : nullptr;
    TVyBaseLayer *layer =
        layers && !layerName_.isEmpty() ? layers->LayerByName(layerName_) : nullptr;
    TVyBaseTable *table = layer ? layer->GetDBTable() : nullptr;
    if (!table) return true;  // the map closed meanwhile: the register row is what counts
    // Moves the table's current record to n and checks that the record is not deleted and carries
    // both keys. The table's values are trimmed before the comparison.
    auto holdsKeys = [&](int32_t n) {
        table->SetRecNo(n);
        return !table->Deleted() &&
               table->FieldGet(QStringLiteral("R_STREAM")).trimmed() == river_ &&
               table->FieldGet(QStringLiteral("S_CODE")).trimmed() == serial_;
    };
    // The record the window was opened for, or the parcel's record when
    // the layer changed meanwhile.
    int32_t recno =
        recNo_ > 0 && recNo_ <= layer->GetRecordCount() && holdsKeys(recNo_) ? recNo_ : 0;
    // When the remembered record number is out of range or no longer holds the keys, records are
    // scanned from 1 and the first match is taken. If nothing matches, the map is left alone and
    // the method returns true.
    for (int32_t n = 1; recno == 0 && n <= layer->GetRecordCount(); ++n)
        if (holdsKeys(n)) recno = n;
    if (recno == 0) return true;
    try {
        TVyBaseLayerInfo *info = layer->LayerInfo();
        // The layer's session lock is released for the edit and set again after Post.
        if (info) info->SetSessionLocked(false);
        table->SetRecNo(recno);
        table->Edit();
        const std::pair<const char *, QString> fields[] = {{"D_CODE", DCode},
                                                           {"BON_BUN", Bon},
                                                           {"BU_BUN", Bn},
                                                           {"SAN_CODE", San},
                                                           {"CLASS_CODE", Class}};
        // Only fields the layer table has are written: a table without BU_BUN still gets the other
        // four fields.
        for (const auto &[field, value] : fields)
            if (table->FieldNo(QLatin1String(field)) > 0)
                table->FieldPut(QLatin1String(field), value);
        table->Post();
        if (info) info->SetSessionLocked(true);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
        return false;
    }
    return true;
}

void TfrmInsertJibun::closeEvent(QCloseEvent *Event)
{
    // Without a reporter the window closes without asking. Otherwise, an unsaved window closes
    // only when the user confirms.
    if (!saved_ && context_.Reporter &&
        !context_.Reporter->Confirm(
            QStringLiteral("저장되지 않았습니다. 그냥 종료하시겠습니까?"))) {
        Event->ignore();
        return;
    }
    QWidget::closeEvent(Event);
}

TfrmInsertJibun *OpenParcelEntry(TWorkContext &Context, const QString &RiverCode,
                                 const QString &SCode, const QString &LayerName, int RecNo)
{
    auto *w = dynamic_cast<TfrmInsertJibun *>(FindForm(QStringLiteral("frmInsertJibun")));
    // A visible window is reused and reloaded for the new keys. A hidden or missing window is
    // replaced by a new one, which deletes itself when closed.
    if (!w || !w->isVisible()) w = new TfrmInsertJibun(Context);
    w->Setup(RiverCode, SCode);
    w->SetMapRecord(LayerName, RecNo);
    w->show();
    w->raise();
    return w;
}
