/*
 * Builds one of two map themes for the river given by ComboRiver. On the first page, each zone
 * kind's layer is copied record by record into the temporary layer STempTheme, kept only where
 * R_STREAM matches, and painted in that kind's colour. On the second page, 24 expression ranges
 * are applied to STV023 through the shared thematic builder. Each colour swatch is a QFrame whose
 * clicks reach eventFilter, which finds its TSwatch, asks PickColor and writes the colour to the
 * settings file under the swatch's section and key. Changing the tab reloads that page's colours
 * from the file, and Build reads the colours held on the swatches.
 */
#include "app/registers/analyses/FrmAL8.h"

#include <QAction>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/analyses/StructureTally.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/settings/ShellSettings.h"
#include "framework/languages/gis/VyQueryLiteral.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/thematic/VyThematicBuilder.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// These are the settings-file sections that hold the stored colours; kParcels is the layer that
// receives the land-category ranges.
const QString kZoneSection = QStringLiteral("하천자원");
const QString kCategorySection = QStringLiteral("지목");
const QString kParcels = QStringLiteral("STV023");

// These are the legend captions, in the same order as LandCategoryLetters. The swatch loop and
// BuildLandCategories index both lists with the same i, so the two must keep 24 entries in
// matching order.
const QStringList &CategoryLegends()
{
    static const QStringList l = {
        QStringLiteral("하천"),     QStringLiteral("전"),       QStringLiteral("답"),
        QStringLiteral("잡종지"),   QStringLiteral("도로"),     QStringLiteral("대"),
        QStringLiteral("구거"),     QStringLiteral("사적지"),   QStringLiteral("임야"),
        QStringLiteral("묘지"),     QStringLiteral("종교용지"), QStringLiteral("유지"),
        QStringLiteral("제방"),     QStringLiteral("과수원"),   QStringLiteral("목장용지"),
        QStringLiteral("수도용지"), QStringLiteral("광천지"),   QStringLiteral("공원"),
        QStringLiteral("염전"),     QStringLiteral("체육용지"), QStringLiteral("유원지"),
        QStringLiteral("공장용지"), QStringLiteral("학교용지"), QStringLiteral("철도용지")};
    return l;
}

// The frame has a fixed size and fills its own background, so its palette's Window colour is what
// shows as the swatch colour. The object name is what tells the swatches apart.
QFrame *NewSwatch(QWidget *Parent, const QString &Name)
{
    auto *f = new QFrame(Parent);
    f->setObjectName(Name);
    f->setFrameShape(QFrame::Box);
    f->setFixedSize(36, 16);
    f->setAutoFillBackground(true);
    f->setCursor(Qt::PointingHandCursor);
    return f;
}

}  // namespace

// The builder is constructed on first use. BuildLandCategories and SwitchOffLandCategories both
// clear its ranges before applying, so no range from an earlier build carries over.
TVyThematicBuilder &ThematicBuilder()
{
    static TVyThematicBuilder builder;
    return builder;
}

// Each letter serves two purposes: it is the settings key under 지목, and it is the name passed to
// GetCodeByName to find the category code.
const QStringList &LandCategoryLetters()
{
    static const QStringList l = {
        QStringLiteral("천"), QStringLiteral("전"), QStringLiteral("답"), QStringLiteral("잡"),
        QStringLiteral("도"), QStringLiteral("대"), QStringLiteral("구"), QStringLiteral("사"),
        QStringLiteral("임"), QStringLiteral("묘"), QStringLiteral("종"), QStringLiteral("유"),
        QStringLiteral("제"), QStringLiteral("과"), QStringLiteral("목"), QStringLiteral("수"),
        QStringLiteral("광"), QStringLiteral("공"), QStringLiteral("염"), QStringLiteral("체"),
        QStringLiteral("원"), QStringLiteral("장"), QStringLiteral("학"), QStringLiteral("철")};
    return l;
}

// Both values go through QueryTextLiteral rather than being pasted in as raw text. For example,
// river R01 and code 08 give STV023.R_STREAM = followed by the literal of R01, then AND
// STV023.CLASS_CODE = followed by the literal of 08.
QString LandCategoryExpression(const QString &RiverCode, const QString &CategoryCode)
{
    return QStringLiteral("STV023.R_STREAM = ") + QueryTextLiteral(RiverCode) +
           QStringLiteral(" AND STV023.CLASS_CODE = ") + QueryTextLiteral(CategoryCode);
}

// Red comes from bits 0–7, green from bits 8–15 and blue from bits 16–23; any higher bits are
// ignored. For example, 255 gives (255,0,0) and 65280 gives (0,255,0). A missing key reads as 0,
// which gives black.
QColor ColorOfStored(int Value)
{
    const auto v = uint32_t(Value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// This is the inverse of ColorOfStored, and alpha is dropped. For example, QColor(0,0,255) gives
// 255<<16 = 16711680.
int StoredOfColor(const QColor &Color)
{
    return int(uint32_t(Color.red()) | uint32_t(Color.green()) << 8 | uint32_t(Color.blue()) << 16);
}

TfrmAL8::TfrmAL8(TWorkContext &Context)
    : TAnalysisWindow(Context, QStringLiteral("frmAL8"), QStringLiteral("주제도 작성"))
{
    // The default chooser is a modal QColorDialog. An invalid result means the user cancelled, and
    // c is left as it was. Because PickColor is a public std::function, callers can replace it.
    PickColor = [this](QColor &c) {
        const QColor chosen = QColorDialog::getColor(c, this);
        if (!chosen.isValid()) return false;
        c = chosen;
        return true;
    };
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    PageCtrl = new QTabWidget(body);
    PageCtrl->setObjectName(QStringLiteral("PageCtrl"));

    // Page "하천구역별".
    auto *tshtDistrict = new QWidget(PageCtrl);
    tshtDistrict->setObjectName(QStringLiteral("tshtDistrict"));
    auto *dl = new QGridLayout(tshtDistrict);
    // Each row holds the swatch object name, the caption, the layer that CopyZones copies and the
    // settings key. BuildZones copies the layers in this order.
    const struct {
        const char *Swatch, *Caption, *Layer, *Key;
    } zones[] = {{"shpd17", "하천연안구역", "STV017", "하천"},
                 {"shpd18", "하천 예정지", "STV018", "예정지"},
                 {"shpd19", "폐천부지", "STV019", "폐천"},
                 {"shpd20", "고수부지", "STV020", "고수"}};
    int row = 0;
    for (const auto &z : zones) {
        TSwatch s;
        s.Shape = NewSwatch(tshtDistrict, QString::fromLatin1(z.Swatch));
        s.Section = kZoneSection;
        // The key and caption are Korean text, hence fromUtf8; the swatch and layer names are
        // ASCII, hence fromLatin1.
        s.Key = QString::fromUtf8(z.Key);
        s.Layer = QString::fromLatin1(z.Layer);
        // The filter routes mouse releases on the swatch to eventFilter, which opens the colour
        // chooser.
        s.Shape->installEventFilter(this);
        dl->addWidget(s.Shape, row, 0);
        dl->addWidget(new QLabel(QString::fromUtf8(z.Caption), tshtDistrict), row, 1);
        zones_.push_back(s);
        ++row;
    }
    auto *haBox = new QGroupBox(tshtDistrict);
    auto *haLayout = new QHBoxLayout(haBox);
    RdbtnShowTrueHa = new QRadioButton(QStringLiteral("켜기"), haBox);
    RdbtnShowTrueHa->setObjectName(QStringLiteral("RdbtnShowTrueHa"));
    RdbtnShowFalseHa = new QRadioButton(QStringLiteral("끄기"), haBox);
    RdbtnShowFalseHa->setObjectName(QStringLiteral("RdbtnShowFalseHa"));
    // Off is the starting state, so nothing is drawn until 실행 or 켜기 is pressed.
    RdbtnShowFalseHa->setChecked(true);
    haLayout->addWidget(RdbtnShowTrueHa);
    haLayout->addWidget(RdbtnShowFalseHa);
    dl->addWidget(haBox, row, 0, 1, 2);
    // The on/off box spans both columns below the last zone row, and the stretched row after it
    // keeps the rows packed at the top.
    dl->setRowStretch(row + 1, 1);
    PageCtrl->addTab(tshtDistrict, QStringLiteral("하천구역별"));

    // Page "지적별": two columns of twelve swatches, then "기타(미지정)".
    auto *tshtJibun = new QWidget(PageCtrl);
    tshtJibun->setObjectName(QStringLiteral("tshtJibun"));
    auto *jl = new QGridLayout(tshtJibun);
    jl->setVerticalSpacing(2);
    for (int i = 0; i < 24; ++i) {
        TSwatch s;
        s.Shape = NewSwatch(tshtJibun, QStringLiteral("shp%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        s.Section = kCategorySection;
        s.Key = LandCategoryLetters()[i];
        s.Shape->installEventFilter(this);
        // Swatches fill rows 0–11 of columns 0 and 2, each with its legend to the right. For
        // example, i = 13 lands at row 1, column 2 as shp14, with its legend in column 3.
        const int r = i % 12, c = (i / 12) * 2;
        jl->addWidget(s.Shape, r, c);
        jl->addWidget(new QLabel(CategoryLegends()[i], tshtJibun), r, c + 1);
        categories_.push_back(s);
    }
    // 기타 becomes the 25th entry of categories_, at row 12 under the first column. It stores its
    // colour under 지목 like the other swatches.
    TSwatch other;
    other.Shape = NewSwatch(tshtJibun, QStringLiteral("shp99"));
    other.Section = kCategorySection;
    other.Key = QStringLiteral("기타");
    other.Shape->installEventFilter(this);
    jl->addWidget(other.Shape, 12, 0);
    jl->addWidget(new QLabel(QStringLiteral("기타(미지정)"), tshtJibun), 12, 1);
    categories_.push_back(other);
    auto *jiBox = new QGroupBox(tshtJibun);
    auto *jiLayout = new QHBoxLayout(jiBox);
    RdbtnShowTrueJi = new QRadioButton(QStringLiteral("켜기"), jiBox);
    RdbtnShowTrueJi->setObjectName(QStringLiteral("RdbtnShowTrueJi"));
    RdbtnShowFalseJi = new QRadioButton(QStringLiteral("끄기"), jiBox);
    RdbtnShowFalseJi->setObjectName(QStringLiteral("RdbtnShowFalseJi"));
    RdbtnShowFalseJi->setChecked(true);
    jiLayout->addWidget(RdbtnShowTrueJi);
    jiLayout->addWidget(RdbtnShowFalseJi);
    // The on/off box spans all four columns, below the 기타 row.
    jl->addWidget(jiBox, 13, 0, 1, 4);
    PageCtrl->addTab(tshtJibun, QStringLiteral("지적별"));
    layout->addWidget(PageCtrl, 1);

    pbar = new QProgressBar(body);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setValue(0);
    layout->addWidget(pbar);
    SetBody(body);

    QToolButton *run = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("실행"));
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"));
    connect(run, &QToolButton::clicked, this, [this] { Build(); });
    // Switching tabs reloads that page's swatch colours from the settings file, replacing any
    // colours held in memory.
    connect(PageCtrl, &QTabWidget::currentChanged, this, [this](int page) { LoadColors(page); });
    // 켜기 builds again (the program's own checks do not: they block the signal).
    connect(RdbtnShowTrueHa, &QRadioButton::clicked, this, [this] { Build(); });
    connect(RdbtnShowTrueJi, &QRadioButton::clicked, this, [this] { Build(); });
    // Each 끄기 button removes only its own page's theme and leaves the other page's theme as it is.
    connect(RdbtnShowFalseHa, &QRadioButton::clicked, this, [this] { SwitchOffZones(); });
    connect(RdbtnShowFalseJi, &QRadioButton::clicked, this, [this] { SwitchOffLandCategories(); });

    FillRivers();
    // The tab is already at index 0 here, so ShowPage loads the first page's colours directly
    // instead of through currentChanged.
    ShowPage(0);
    resize(330, 520);
}

// setCurrentIndex emits currentChanged only when the index actually changes. The else branch
// therefore loads the colours itself, so either path loads them exactly once.
void TfrmAL8::ShowPage(int Index)
{
    if (PageCtrl->currentIndex() != Index)
        PageCtrl->setCurrentIndex(Index);  // loads through currentChanged
    else
        LoadColors(Index);
}

// Keeps the colour on the swatch for Build to read, and paints the frame through the Window role,
// which the frame's autoFillBackground fills.
void TfrmAL8::SetSwatchColor(TSwatch &S, const QColor &C)
{
    S.Color = C;
    QPalette p = S.Shape->palette();
    p.setColor(QPalette::Window, C);
    S.Shape->setPalette(p);
}

void TfrmAL8::LoadColors(int Page)
{
    // A key missing from the file reads 0 and is written back so.
    for (TSwatch &s : Page == 0 ? zones_ : categories_) {
        // The string read checks whether the key exists, because an integer read cannot tell a
        // missing key from a stored 0.
        const int v = IniReadInteger(s.Section, s.Key, 0);
        if (IniReadString(s.Section, s.Key, QString()).isEmpty())
            IniWriteInteger(s.Section, s.Key, v);
        SetSwatchColor(s, ColorOfStored(v));
    }
}

// A linear search over both lists. It returns null for frames that are not swatches, which lets
// eventFilter pass their events on.
TfrmAL8::TSwatch *TfrmAL8::SwatchOf(QFrame *Shape)
{
    for (auto *list : {&zones_, &categories_})
        for (TSwatch &s : *list)
            if (s.Shape == Shape) return &s;
    return nullptr;
}

// The chooser starts from the current colour. On cancel, neither the swatch nor the settings file
// changes. A chosen colour is written at once, so it is kept even if no build follows.
void TfrmAL8::ChooseColor(QFrame *Swatch)
{
    TSwatch *s = SwatchOf(Swatch);
    if (!s || !PickColor) return;
    QColor c = s->Color;
    if (!PickColor(c)) return;
    SetSwatchColor(*s, c);
    IniWriteInteger(s->Section, s->Key, StoredOfColor(c));
}

bool TfrmAL8::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only the release is handled, so one click opens the chooser once. Returning true stops the
    // release from reaching the frame.
    if (Event->type() == QEvent::MouseButtonRelease) {
        if (auto *f = qobject_cast<QFrame *>(Watched); f && SwatchOf(f)) {
            ChooseColor(f);
            return true;
        }
    }
    return TAnalysisWindow::eventFilter(Watched, Event);
}

void TfrmAL8::Build()
{
    // The host's 지도초기화 actions are made visible before the map check, so they appear even when no
    // map is open.
    for (QAction *a : HostActions(QStringLiteral("지도초기화"))) a->setVisible(true);
    if (!MapOpen()) {
        Info(QStringLiteral("지도가 열려있지 않습니다. 지도를 연후 다시시작해 주세요"));
        return;
    }
    TMapLinks *links = Context().Links;
    if (!links) return;
    pbar->setValue(0);
    const QString river = ComboRiver();
    // The temporary layer is created before either branch. On failure, the links' last message is
    // shown, or the layer name if that message is empty.
    if (!links->CreateTempLayer(QString::fromLatin1(STempTheme))) {
        Error(links->LastMessage().isEmpty() ? QString::fromLatin1(STempTheme)
                                             : links->LastMessage());
        return;
    }
    // Framework errors from either build end in an error message rather than leaving the click
    // handler.
    try {
        if (PageCtrl->currentIndex() == 0)
            BuildZones(river);
        else
            BuildLandCategories(river);
    } catch (const EVyError &e) {
        Error(QString::fromUtf8(e.what()));
    }
}

// Walks record numbers 1 to count of the source layer. Only records whose trimmed R_STREAM equals
// River exactly are copied, each given brush pattern 1 and both fill and pen in the swatch colour.
// If either layer is missing, nothing happens.
void TfrmAL8::CopyZones(const QString &Layer, const QString &River, const QColor &Color)
{
    TVyBaseLayer *source = MapLayer(Layer);
    TVyBaseLayer *theme = MapLayer(QString::fromLatin1(STempTheme));
    if (!source || !theme) return;
    const auto color = TColor(StoredOfColor(Color));
    const int32_t count = source->GetRecordCount();
    for (int32_t n = 1; n <= count; ++n) {
        std::unique_ptr<TVyEntity> e = source->LoadEntityWithRecno(n);
        if (!e) continue;
        if (LayerText(*source, n, QStringLiteral("R_STREAM")).trimmed() != River) continue;
        if (TVyBrushTool *b = e->BrushTool()) {
            b->Pattern = 1;
            b->ForeColor = color;
        }
        if (TVyPenTool *p = e->PenTool()) p->Color = color;
        theme->AddEntity(e.get());
    }
    // Raises the theme layer so the copied zones sit above the other layers.
    theme->BringToTop();
}

void TfrmAL8::BuildZones(const QString &River)
{
    // Four progress steps, one per zone kind. The copies are bracketed by BeginUpdate and
    // EndUpdate on the view.
    pbar->setMaximum(4);
    TVyDrawBox *view = Context().View;
    if (view) view->BeginUpdate();
    for (const TSwatch &s : zones_) {
        CopyZones(s.Layer, River, s.Color);
        pbar->setValue(pbar->value() + 1);
    }
    {
        const QSignalBlocker block(RdbtnShowTrueHa);
        // Marks 켜기 as checked after building, so 끄기 can switch the theme off next.
        RdbtnShowTrueHa->setChecked(true);
    }
    if (view) view->EndUpdate();
}

void TfrmAL8::BuildLandCategories(const QString &River)
{
    if (!Context().Data) return;
    // Returns early, leaving STV023 as it was, when JIBUN has no row for the river.
    TVyQuery q(&Context().Data->dBase);
    q.SetSQL(QStringLiteral("SELECT DCODE, BON, BN, CLASS_CODE, SAN_CODE FROM JIBUN "
                            "WHERE R_STREAM LIKE :VR_STREAM"));
    q.SetParam(QStringLiteral("VR_STREAM"), River);
    q.Open();
    if (q.IsEmpty()) return;
    TVyBaseLayer *parcels = MapLayer(kParcels);
    if (!parcels) {
        Info(QStringLiteral("지적레이어를 찾을수 없습니다. 관리자에게 문의하세요!!"));
        return;
    }
    TVyThematicBuilder &b = ThematicBuilder();
    b.LayerName = kParcels;
    b.ThematicRanges().Clear();
    pbar->setMaximum(24);
    // Range i pairs letter i, legend i and the colour of swatch i; the code is looked up by letter
    // in code group 01. For example, i = 4 gives the range with legend 도로, coloured like shp05.
    for (int i = 0; i < 24; ++i) {
        TVyThematicItem *range = b.ThematicRanges().Add();
        const QString code = GetCodeByName(QStringLiteral("01"), LandCategoryLetters()[i]);
        range->Expression = LandCategoryExpression(River, code);
        range->Legend = CategoryLegends()[i];
        const auto color = TColor(StoredOfColor(categories_[size_t(i)].Color));
        range->BrushStyle.Pattern = 1;
        range->BrushStyle.ForeColor = color;
        range->PenStyle.Color = color;
        pbar->setValue(i + 1);
    }
    // All four flags are set before ApplyToLayer, so each range's brush, pen and colour apply and
    // the theme is shown.
    b.ApplyBrush = true;
    b.ApplyPen = true;
    b.ApplyColor = true;
    b.ShowThematic = true;
    b.ApplyToLayer(parcels);
    {
        const QSignalBlocker block(RdbtnShowTrueJi);
        RdbtnShowTrueJi->setChecked(true);
    }
    if (Context().View) Context().View->Repaint();
}

// Hides the whole temporary layer rather than removing its entities. The next 켜기 or 실행 calls
// CreateTempLayer again before copying.
void TfrmAL8::SwitchOffZones()
{
    if (TVyBaseLayer *theme = MapLayer(QString::fromLatin1(STempTheme))) {
        if (theme->LayerInfo()) theme->LayerInfo()->SetVisible(false);
        if (Context().View) Context().View->Repaint();
    }
}

// Applying an empty range list to STV023 is how the land-category theme is removed. Because the
// builder is shared, this also removes a theme left by an earlier window.
void TfrmAL8::SwitchOffLandCategories()
{
    TVyThematicBuilder &b = ThematicBuilder();
    b.ThematicRanges().Clear();
    if (TVyBaseLayer *parcels = MapLayer(kParcels)) b.ApplyToLayer(parcels);
    if (Context().View) Context().View->Repaint();
}

// Registers the factory under frmAL8, so the shell can open the window by that name.
USTRAVI_REGISTER_WINDOW("frmAL8", [](TWorkContext &c) -> QWidget * { return new TfrmAL8(c); })
