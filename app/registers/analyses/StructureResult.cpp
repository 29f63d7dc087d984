/*
 * Lists the STRUCTURE rows of one kind whose shapes meet the shapes held on the SelTemp layer, in
 * a single named window that both analyses reuse. ShowStructures turns a kind name into a code and
 * collects (R_STREAM, S_CODE) keys from the shapes. It then sets and opens qryBuffer through the
 * model. A double-click on a row selects that structure on the map through the three keys. code_
 * remembers the kind last shown, so RowDoubleClick knows which layer to search.
 */
#include "app/registers/analyses/StructureResult.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/registers/analyses/StructureTally.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/storage/map/VyGIS.h"

namespace {

const char *const kResultName = "frmAL9_Result";

}  // namespace

TfrmAL9_Result::TfrmAL9_Result(TWorkContext &Context)
    : TAnalysisWindow(Context, QString::fromLatin1(kResultName), QStringLiteral("버퍼링 결과 조회"))
{
    HideRiverChoice();
    // Without a data module the query gets no database.
    if (Context.Data) qryBuffer.SetDatabase(&Context.Data->dBase);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    txtTitle = new QLabel(body);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    layout->addWidget(txtTitle);
    model_ = new TQueryTableModel(this);
    model_->SetDataModule(Context.Data);
    model_->SetQuery(&qryBuffer);
    model_->SetColumns({{QStringLiteral("NAME"), QStringLiteral("명   칭"), 140},
                        {QStringLiteral("STR_SIZE"), QStringLiteral("규모"), 80},
                        {QStringLiteral("STR_YEAR"), QStringLiteral("설치년도"), 70},
                        {QStringLiteral("STR_LAYER"), QStringLiteral("설치자"), 150}});
    DBGrid1 = new TDataGrid(body);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetQueryModel(model_);
    DBGrid1->ApplyColumns();
    DBGrid1->OnError = [this](const QString &t) { Error(t); };
    DBGrid1->OnRowDoubleClick = [this](int row) { RowDoubleClick(row); };
    layout->addWidget(DBGrid1, 1);
    SetBody(body);
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"));
    resize(480, 300);
}

void TfrmAL9_Result::CloseQueries()
{
    model_->Close();
}

void TfrmAL9_Result::SetTitle(const QString &Text)
{
    txtTitle->setText(Text);
}

void TfrmAL9_Result::ShowStructures(const QString &KindName)
{
    // The name is looked up as a code under group "02" and then checked against the panel kinds.
    // An unknown name, or no map, returns before the list is touched.
    const QString code = GetCodeByName(QStringLiteral("02"), KindName);
    const TStructureKind *kind = StructureKindOfCode(code);
    if (!kind || !Context().Map) return;
    code_ = kind->Code;
    std::vector<TStructureKey> keys;
    // With no SelTemp layer, or no map layer for the kind, keys stays empty and the query below
    // returns no rows, so the list is emptied.
    if (TVyBaseLayer *shapes = SelTemp()) {
        if (MapLayer(kind->Layer))
            keys = StructureKeysInShapes(*Context().Map, *shapes, kind->Layer);
    }
    // Errors raised while building or opening the query are shown to the user rather than passed
    // up.
    try {
        SetStructureRowsQuery(qryBuffer, kind->Code, keys);
        model_->Open();
    } catch (const EVyError &e) {
        Error(QString::fromUtf8(e.what()));
    }
}

void TfrmAL9_Result::RowDoubleClick(int Row)
{
    // A negative row (no row) or no map links does nothing.
    if (Row < 0 || !Context().Links) return;
    showMinimized();
    const TStructureKind *kind = StructureKindOfCode(code_);
    // code_ is empty before any list has been shown, so the layer falls back to STV016.
    const QString layer = kind ? kind->Layer : QStringLiteral("STV016");
    // Deletes the last record of the SelTemp layer, after making the layer current and unlocked,
    // before the selection is made.
    if (TVyBaseLayer *shapes = SelTemp()) {
        const int32_t n = shapes->GetRecordCount();
        if (n > 0) {
            MakeCurrentUnlocked(*shapes);
            shapes->DeleteEntity(n);
        }
    }
    const QString river = model_->StoredValue(Row, QStringLiteral("R_STREAM")).toString();
    const QString serial = model_->StoredValue(Row, QStringLiteral("S_CODE")).toString();
    const QString fcode = model_->StoredValue(Row, QStringLiteral("F_CODE")).toString();
    // On a match the window stays minimized. Only a failed selection restores it with a message.
    if (!Context().Links->SelectByThreeKeys(layer, QStringLiteral("R_STREAM"),
                                            QStringLiteral("S_CODE"), QStringLiteral("F_CODE"),
                                            river, serial, fcode)) {
        Info(QStringLiteral("해당 부속물이 없습니다!"));
        showNormal();
    }
}

TfrmAL9_Result *StructureResultWindow()
{
    // The cast gives null when a form of that name exists but is not a result window.
    return dynamic_cast<TfrmAL9_Result *>(FindForm(QString::fromLatin1(kResultName)));
}

TfrmAL9_Result *ShowStructureResult(TWorkContext &Context, const QString &KindName,
                                    const QString &Caption)
{
    // One window serves every call. A minimized one is restored, and a new one is made only when
    // none is found.
    TfrmAL9_Result *w = StructureResultWindow();
    if (!w)
        w = new TfrmAL9_Result(Context);
    else if (w->isMinimized())
        w->showNormal();
    if (!Caption.isEmpty()) w->setWindowTitle(Caption);
    // The title is rebuilt on each call, even when the window is reused.
    w->SetTitle(QStringLiteral("선택된 ") + KindName + QStringLiteral("을(를) 보여줍니다"));
    w->ShowStructures(KindName);
    w->show();
    return w;
}
