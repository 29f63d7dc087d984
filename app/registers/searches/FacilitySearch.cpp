/*
 * Implements the facility-search base. Each search routes its register request from the current
 * grid row through a replaceable HandOver hook. By default that hook asks the work context for the
 * register window, presets its keys and searches it. The location-map request goes to one hook
 * shared by every search, and subclasses supply only RegisterOfRow.
 */
#include "app/registers/searches/FacilitySearch.h"

#include <QVariant>

#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RegisterWindow.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"

void HandOverThroughContext(TWorkContext &Context, const TRegisterHandOver &Request)
{
    // Does nothing when the context cannot open windows or the opened widget is not a register
    // window.
    if (!Context.OpenWindow) return;
    QWidget *w = Context.OpenWindow(Request.Window);
    auto *reg = dynamic_cast<TRegisterWindow *>(w);
    if (!reg) return;
    if (!Request.LinkMode.isEmpty()) reg->setProperty("LinkMode", Request.LinkMode);
    // The keys are set before the search so that the search runs on them; an unknown page name
    // gives a negative index and a search on the preset keys alone.
    reg->SetRecordKeys(Request.FirstKey, Request.SecondKey, Request.River);
    const int page = reg->PageIndex(Request.Page);
    if (page >= 0)
        reg->SearchAndShowPage(page);
    else
        reg->SearchPresetKeys();
    reg->showNormal();
    reg->raise();
}

std::function<void(TSearchWindow &)> &LocationMapPrint()
{
    static std::function<void(TSearchWindow &)> hook;
    return hook;
}

TFacilitySearch::TFacilitySearch(TWorkContext &Context, TSearchDecl Decl)
    : TSearchWindow(Context, std::move(Decl))
{
    HandOver = [this](const TRegisterHandOver &r) { HandOverThroughContext(this->Context(), r); };
    OnRegister = [this](TSearchWindow &) { OpenRegister(); };
    OnLocationMap = [](TSearchWindow &w) {
        // The shared hook is read at each call, so a print assigned after this window was built
        // still applies.
        if (LocationMapPrint()) LocationMapPrint()(w);
    };
}

QString TFacilitySearch::RowValue(const QString &Field) const
{
    const int row = Model()->CurrentRow();
    if (row < 0) return {};
    return Model()->StoredValue(row, Field).toString();
}

QString TFacilitySearch::RowText(const QString &Field) const
{
    return RowValue(Field).trimmed();
}

void TFacilitySearch::Info(const QString &Text)
{
    ShowWindowInfo(&Context(), Text);
}

void TFacilitySearch::OpenRegister()
{
    if (Model()->CurrentRow() < 0) return;
    TRegisterHandOver r;
    // A false result means the subclass has already shown its message, so nothing is handed over;
    // an emptied HandOver also drops the request.
    if (!RegisterOfRow(r)) return;
    if (HandOver) HandOver(r);
}

std::vector<TLookUpField> FacilityLookUps()
{
    return {{QStringLiteral("좌우안Code"), QStringLiteral("LR_CODE"), QStringLiteral("qryLR_CODE")},
            {QStringLiteral("수계명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
             QStringLiteral("R_STREAM"), QStringLiteral("R_SYSTEM")},
            {QStringLiteral("하천명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
             QStringLiteral("R_STREAM"), QStringLiteral("HANAME")}};
}

TGridColumn BankSideColumn()
{
    return {QStringLiteral("좌우안Code"), QStringLiteral("좌우안"), 50};
}

TGridColumn RiverSystemColumn()
{
    return {QStringLiteral("수계명"), QStringLiteral("수계명"), 70};
}

TGridColumn RiverNameColumn()
{
    return {QStringLiteral("하천명"), QStringLiteral("하천명"), 70};
}

std::vector<TGridColumn> KeyColumns()
{
    return {HiddenColumn(QStringLiteral("R_STREAM")), HiddenColumn(QStringLiteral("F_CODE")),
            HiddenColumn(QStringLiteral("S_CODE"))};
}
