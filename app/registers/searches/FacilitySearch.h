// The facility searches: a search window that also hands the current row
// over to its register ("대장조서") with preset keys, and leaves the
// location map ("약도생성") to the location-map print.
#pragma once

#include <QString>

#include <functional>

#include "app/shell/kit/SearchWindow.h"

// The row's register: the register window's name, the link mode (empty:
// none), the three preset keys and the page searched and made active.
struct TRegisterHandOver {
    QString Window;  // "frmBK1_1" or "frmBK1_2"
    QString LinkMode;
    QString FirstKey;
    QString SecondKey;
    QString River;
    QString Page;  // e.g. "tabshtReman"
};

using THandOverHook = std::function<void(const TRegisterHandOver &)>;

// Opens the register through the context's OpenWindow and, when it is a
// register window, presets the keys (and the link mode, as the widget's
// property "LinkMode"), searches the page, makes it active and shows it.
void HandOverThroughContext(TWorkContext &Context, const TRegisterHandOver &Request);

// The location-map print of a search window (empty until the location-map
// print is there).
std::function<void(TSearchWindow &)> &LocationMapPrint();

class TFacilitySearch : public TSearchWindow {
public:
    TFacilitySearch(TWorkContext &Context, TSearchDecl Decl);

    // The register hand-over (default: HandOverThroughContext).
    THandOverHook HandOver;
    // The current row's field (trimmed text; empty without a row).
    QString RowText(const QString &Field) const;
    // The current row's stored value as text (untrimmed).
    QString RowValue(const QString &Field) const;

protected:
    // The register of the current row; false when the member's message was shown.
    virtual bool RegisterOfRow(TRegisterHandOver &Request) = 0;
    void Info(const QString &Text);

private:
    void OpenRegister();
};

// The look-ups shared by the facility searches: "좌우안Code", "수계명", "하천명".
std::vector<TLookUpField> FacilityLookUps();
// The grid columns "좌우안", then "수계명" and "하천명" (look-ups).
TGridColumn BankSideColumn();
TGridColumn RiverSystemColumn();
TGridColumn RiverNameColumn();
// The hidden key columns R_STREAM, F_CODE, S_CODE.
std::vector<TGridColumn> KeyColumns();
