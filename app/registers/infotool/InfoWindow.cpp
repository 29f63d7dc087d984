/*
 * Builds an information window from its declaration: the query and its look-ups feed a query table
 * model, and each declared box becomes a right-aligned label beside a data-bound edit or memo in a
 * two-column grid. OpenWithKeys opens the query with the clicked object's keys and reloads the
 * model so the boxes show the row. Closing closes the query and reloads again, and the window then
 * deletes itself.
 */
#include "app/registers/infotool/InfoWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

#include <exception>

#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "framework/storage/database/VyDatabase.h"

TInfoWindow::TInfoWindow(TWorkContext &Context, const TInfoDecl &Decl)
    : QWidget(Context.Host, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint),
      context_(Context), query_(std::make_unique<TVyQuery>())
{
    setObjectName(Decl.Name);
    setWindowTitle(Decl.Caption);
    // Closing deletes the window later, which is why InfoWindow reuses only a visible window of
    // the same name.
    setAttribute(Qt::WA_DeleteOnClose);
    if (Context.Data) query_->SetDatabase(&Context.Data->dBase);
    query_->SetSQL(Decl.Sql);
    model_ = new TQueryTableModel(this);
    model_->SetDataModule(Context.Data);
    model_->SetQuery(query_.get());
    model_->SetLookUps(Decl.LookUps);

    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(8, 8, 8, 8);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(3);
    int row = 0;
    for (const TInfoBox &b : Decl.Boxes) {
        auto *label = new QLabel(b.Label, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->addWidget(label, row, 0,
                         b.Multiline ? Qt::AlignTop | Qt::AlignRight : Qt::Alignment());
        QWidget *box = nullptr;
        if (b.Multiline) {
            auto *memo = new TDbMemo(model_, b.Field, this);
            memo->setFixedHeight(48);
            box = memo;
        } else {
            auto *edit = new TDbEdit(model_, b.Field, {}, this);
            // Only the minimum width changes for a wide box; it stays in column 1 like the others.
            edit->setMinimumWidth(b.Wide ? 260 : 200);
            box = edit;
        }
        grid_->addWidget(box, row, 1);
        ++row;
    }
    // Only the box column stretches, so extra width goes to the boxes and not to the labels.
    grid_->setColumnStretch(1, 1);

    PlaceOverMap(Context, *this);
}

TInfoWindow::~TInfoWindow() = default;

bool TInfoWindow::OpenWithKeys(const QStringList &Keys)
{
    // A missing key reads as an empty string, so a two-key list still reaches a three-parameter
    // query.
    const QString k1 = Keys.value(0), k2 = Keys.value(1), k3 = Keys.value(2);
    // The parameter count of the declared SQL picks the open; the parcel query has two parameters,
    // so a third key is not used.
    const bool found = query_->ParamCount() >= 3 ? OpenDataSet3(*query_, k1, k2, k3)
                                                 : OpenDataSet2(*query_, k1, k2);
    try {
        model_->Reload();
    } catch (const std::exception &) {
        // A look-up list that does not read leaves its names empty.
    }
    return found;
}

QString TInfoWindow::Shown(const QString &Field) const
{
    return model_->Text(model_->CurrentRow(), Field);
}

void TInfoWindow::closeEvent(QCloseEvent *Event)
{
    // Closing the query before the reload leaves the model with no row while the window waits for
    // deletion.
    query_->Close();
    model_->Reload();
    QWidget::closeEvent(Event);
}
