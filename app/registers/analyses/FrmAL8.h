// The thematic map window (frmAL8, "주제도 작성"): the river-district zones
// of one river copied in one colour per kind into the layer "TempTheme",
// or the parcels of STV023 filled by land category through the program's
// thematic builder. The colours are kept in the settings file, sections
// "하천자원" (zone kinds) and "지목" (land categories).
#pragma once

#include <QColor>

#include <functional>
#include <vector>

#include "app/registers/analyses/AnalysisWindow.h"

class QFrame;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class TVyThematicBuilder;

inline constexpr const char *STempTheme = "TempTheme";

// The program's thematic builder: the land-category ranges stay on STV023
// after the window closes, until they are switched off or built again.
TVyThematicBuilder &ThematicBuilder();

// The letters of the 24 land categories in swatch order (shp01 … shp24).
const QStringList &LandCategoryLetters();

// The expression of the land-category range of a river and a category
// code, with both values as literals of the query language.
QString LandCategoryExpression(const QString &RiverCode, const QString &CategoryCode);

// A colour stored as a Windows colour value (red in the low byte).
QColor ColorOfStored(int Value);
int StoredOfColor(const QColor &Color);

class TfrmAL8 : public TAnalysisWindow {
public:
    explicit TfrmAL8(TWorkContext &Context);

    // Builds the theme of the page shown ("실행").
    void Build();
    // Shows a page (0 "하천구역별", 1 "지적별") and loads its colours.
    void ShowPage(int Index);
    // Chooses the colour of a swatch (through PickColor) and stores it.
    void ChooseColor(QFrame *Swatch);
    // The colour chooser; false when cancelled.
    std::function<bool(QColor &)> PickColor;

private:
    struct TSwatch {
        QFrame *Shape = nullptr;
        QString Section;
        QString Key;
        QString Layer;  // zone swatches: the layer copied
        QColor Color;
    };
    TSwatch *SwatchOf(QFrame *Shape);
    void LoadColors(int Page);
    void SetSwatchColor(TSwatch &S, const QColor &C);
    void BuildZones(const QString &River);
    void BuildLandCategories(const QString &River);
    void CopyZones(const QString &Layer, const QString &River, const QColor &Color);
    void SwitchOffZones();
    void SwitchOffLandCategories();
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    QTabWidget *PageCtrl = nullptr;
    QProgressBar *pbar = nullptr;
    QRadioButton *RdbtnShowTrueHa = nullptr;
    QRadioButton *RdbtnShowFalseHa = nullptr;
    QRadioButton *RdbtnShowTrueJi = nullptr;
    QRadioButton *RdbtnShowFalseJi = nullptr;
    std::vector<TSwatch> zones_;
    std::vector<TSwatch> categories_;  // 24 letters, then "기타"
};
