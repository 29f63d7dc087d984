// The basic river information of the current river (the first of them
// while the current river is "%"), shown modally; when the river has no
// basic information the opener says so instead of showing the window.
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/database/DM.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

// A modal dialog that lays out HA_BASIC's columns as labelled edit fields, all bound to one query
// model over table_.
class TfrmVN_INDEX : public QDialog {
public:
    explicit TfrmVN_INDEX(TWorkContext &Context)
        : QDialog(Context.Host), table_(Context.Data ? &Context.Data->dBase : nullptr)
    {
        setObjectName(QStringLiteral("frmVN_INDEX"));
        setWindowTitle(QStringLiteral("하천기본정보"));
        // The & operator joins the main and sub station numbers as text with '+' into SNO and ENO.
        // Binding :VR_STREAM with LIKE lets "%" match every river.
        table_.SetSQL(QStringLiteral(
            "SELECT INS_NO, NAME, TBASIN_A, TBASIN_L, NA_TL, CON_LENGTH, CON_DATE, CON_CO, "
            "CON_ENGINEER, S_NAME, SNO_BON & '+' & SNO_BU AS SNO, E_NAME, "
            "ENO_BON & '+' & ENO_BU AS ENO FROM HA_BASIC WHERE R_STREAM LIKE :VR_STREAM"));
        model_ = new TQueryTableModel(this);
        model_->SetQuery(&table_);
        auto *layout = new QVBoxLayout(this);
        auto *grid = new QGridLayout;
        const std::pair<const char *, const char *> fields[] = {{"수립번호", "INS_NO"},
                                                                {"하천명", "NAME"},
                                                                {"전체유역면적", "TBASIN_A"},
                                                                {"총유로연장", "TBASIN_L"},
                                                                {"국가하천총연장", "NA_TL"},
                                                                {"계획연장", "CON_LENGTH"},
                                                                {"계획수립일자", "CON_DATE"},
                                                                {"계획수립회사", "CON_CO"},
                                                                {"책임기술자", "CON_ENGINEER"},
                                                                {"시점명", "S_NAME"},
                                                                {"시점측점", "SNO"},
                                                                {"종점명", "E_NAME"},
                                                                {"종점측점", "ENO"}};
        // The fields go two pairs to a row: n=0 goes to row 0 columns 0/1, n=1 to row 0 columns
        // 2/3 and n=2 to row 1. The 13 fields therefore take 7 rows, and the last row has only its
        // left half filled.
        int n = 0;
        for (const auto &[caption, field] : fields) {
            grid->addWidget(new QLabel(QString::fromUtf8(caption), this), n / 2, (n % 2) * 2,
                            Qt::AlignRight);
            grid->addWidget(new TDbEdit(model_, QString::fromLatin1(field), {}, this), n / 2,
                            (n % 2) * 2 + 1);
            ++n;
        }
        layout->addLayout(grid);
        auto *close = new QPushButton(QStringLiteral("닫  기"), this);
        close->setObjectName(QStringLiteral("btnClose"));
        // Accepting goes through done(), which closes the model.
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(close, 0, Qt::AlignRight);
        resize(560, 300);
    }

    // Opens the table on the river; false when it holds no row.
    bool Open(const QString &River)
    {
        // An empty river code becomes "%", so the query lists every river's row.
        table_.SetParam(QStringLiteral("VR_STREAM"), River.isEmpty() ? QStringLiteral("%") : River);
        // Opening can throw EVyError, which the opener catches.
        model_->Open();
        return model_->RowCount() > 0;
    }

    // Both accept and reject (including Escape) end up here, so the model is closed on every way
    // out before the base class finishes the dialog.
    void done(int Result) override
    {
        model_->Close();
        QDialog::done(Result);
    }

private:
    TVyQuery table_;
    TQueryTableModel *model_ = nullptr;
};

// Builds the dialog and opens it for the current river, or for every river when the context has no
// state. Each failure path deletes the dialog and returns nullptr, so the caller gets a window
// only when there is a row to show.
QWidget *OpenBasicInformation(TWorkContext &Context)
{
    auto *w = new TfrmVN_INDEX(Context);
    bool any = false;
    try {
        any = w->Open(Context.State ? Context.State->CurrentRiverCode : QString());
    } catch (const EVyError &e) {
        ShowWindowError(&Context, QString::fromUtf8(e.what()));
        // The dialog has the host as its parent, so it is deleted here so that an unused dialog
        // does not stay behind under the host.
        delete w;
        return nullptr;
    }
    if (!any) {
        ShowWindowInfo(&Context, QStringLiteral("해당 하천에 기본정보가 없습니다.!"));
        delete w;
        return nullptr;
    }
    return w;
}

// The delivered menus have no entry for it: it stands in the hydrology
// menu after the basin and hydrology views.
TWindowEntry BasicInformationEntry()
{
    TWindowEntry e;
    e.Name = QStringLiteral("frmVN_INDEX");
    e.Menus = {QStringLiteral("수리/수문/환경|하천기본정보")};
    // The entry is marked modal, and its factory is the opener above, which may return no window.
    e.Modal = true;
    e.Factory = OpenBasicInformation;
    return e;
}

}  // namespace

USTRAVI_REGISTER_WINDOW_ENTRY(BasicInformationEntry())
