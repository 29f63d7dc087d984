// The result window of the position search ("찾기 결과"): three grids over
// three queries of the map database - levees, structures and parcels - of
// which one is shown at a time. Each keeps the last result of its kind, so
// the position search locates from the last search of the active page's
// kind; a double click on a row runs the position search's locate.
#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

class QStackedWidget;
class TPageView;
class TQueryTableModel;
struct TWorkContext;

class TfrmSearchResult : public QWidget {
public:
    enum TKind { Banks = 0, Structures = 1, Lots = 2 };

    TfrmSearchResult(TWorkContext &Context, QWidget *Parent);
    ~TfrmSearchResult() override;

    // Each re-opens its query; true when it holds a row. The patterns are
    // LIKE values as the caller built them. Raise EVyDatabaseError.
    bool FindBanks(const QString &River, const QString &Name);
    bool FindStructures(const QString &River, const QString &Name, const QStringList &Kinds);
    // Also writes the number of rows to the status bar.
    bool FindLots(const QString &River, const QString &Main, const QString &Sub,
                  const QString &Owner);

    // Sizes the window to 264 by 400, shows the kind's grid and the window.
    void ShowKind(TKind Kind);
    TQueryTableModel *Model(TKind Kind) const;
    TPageView *Page(TKind Kind) const;

    // A double click on a row of any grid.
    std::function<void()> OnLocate;

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    bool Find(TKind Kind, QHash<QString, QString> Params);

    TWorkContext &context_;
    QStackedWidget *stack_ = nullptr;
    TPageView *pages_[3] = {};
    QHash<QString, QString> params_;
};
