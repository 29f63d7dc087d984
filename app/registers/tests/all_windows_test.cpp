// Every work window of the program on a fresh copy of the sample map: this
// program links the register windows and the shell whole, as the program
// does, so the window table holds every window that registers itself; each
// one opens through its entry as the menus open it, shows no message, and
// a modeless one is visible, named after its row and freed on close. A
// window used once (a drawing viewer, a search's locate, the info tool)
// and the program quit: every file of the map is as it was, but for what
// the window changed on purpose.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <map>
#include <ostream>

#include "app/registers/drawingviewers/DrawingView.h"
#include "app/registers/drawingviewers/DrawingViewer.h"
#include "app/registers/infotool/FrmSelMap.h"
#include "app/registers/tests/support/MapClicks.h"
#include "app/registers/tests/support/MapRecordsFixture.h"
#include "app/registers/tests/support/RegisterSteps.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/SearchWindow.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/EveryWindow.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/storage/cad/VyDxfObject.h"
#include "framework/storage/layers/VyLayerHeader.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_all_windows_test"));

class AllWindows : public TEveryWindowFixture {};

TEST_F(AllWindows, EveryRegisteredWindowOpensOnTheSampleMap)
{
    const QStringList names = RegisteredWindows();
    // Windows of both libraries and of several register folders are there.
    for (const char *name : {"frmLayerOptions", "frmSelMap", "frmAL5", "frmAL6", "frmAL7", "frmAL9",
                             "frmCA1_2", "frmCA3", "frmET1", "mnuMapSave"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    ASSERT_NO_FATAL_FAILURE(OpenEveryRegisteredWindow({QStringLiteral("frmET1")}));
    EXPECT_GT(Opened, 30);  // the shell alone registers one
}

}  // namespace

namespace {

// The bytes of every file of a folder (not below it), by name.
std::map<QString, QByteArray> Files(const QString &folder)
{
    std::map<QString, QByteArray> out;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(f.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly)) out[f.fileName()] = file.readAll();
    }
    return out;
}

// What differs between two states of a folder, one line per file: its
// name, and the offsets that differ unless they are allowed ones of a
// layer file.
QStringList Differences(const std::map<QString, QByteArray> &before,
                        const std::map<QString, QByteArray> &after, const QList<int> &layerBytes)
{
    QStringList out;
    for (const auto &[name, bytes] : after) {
        const auto it = before.find(name);
        if (it == before.end()) {
            out << name + QStringLiteral(" (new)");
            continue;
        }
        if (it->second == bytes) continue;
        QStringList offsets;
        for (qsizetype i = 0; i < std::max(bytes.size(), it->second.size()); ++i)
            if (i >= bytes.size() || i >= it->second.size() || bytes[i] != it->second[i])
                if (!(name.endsWith(QLatin1String(".VD2")) && layerBytes.contains(int(i))))
                    offsets << QString::number(i);
        if (!offsets.isEmpty()) out << name + u' ' + offsets.mid(0, 8).join(u',');
    }
    for (const auto &[name, bytes] : before)
        if (!after.count(name)) out << name + QStringLiteral(" (gone)");
    return out;
}

class WindowUsedOnce;

struct TWindowUse {
    const char *Name;
    std::function<void(WindowUsedOnce &)> Use;
    // Layer header bytes the window changes on purpose.
    QList<int> LayerBytes;
};

void PrintTo(const TWindowUse &Use, std::ostream *Out)
{
    *Out << Use.Name;
}

class WindowUsedOnce : public TMapRecordsFixture, public testing::WithParamInterface<TWindowUse> {
public:
    void SetUp() override
    {
        TMapRecordsFixture::SetUp();
        // The drawings live below the map's folder.
        const QString from = kSample + QStringLiteral("/CadData");
        const QString to = QFileInfo(MapPath).absolutePath() + QStringLiteral("/CadData/");
        for (const QString &folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            ASSERT_TRUE(QDir().mkpath(to + folder));
            for (const QFileInfo &f : QDir(from + u'/' + folder).entryInfoList(QDir::Files))
                ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), to + folder + u'/' + f.fileName()));
        }
        WorkContext().Links->BlinkRate = 1;
    }

    // Shows a drawing of the viewer's list through "도면보기".
    void ViewDrawing(const char *window, const char *fileName)
    {
        auto *v = ShownWindow<TDrawingViewer>(OpenRegistered(QLatin1String(window)), window);
        ASSERT_TRUE(v);
        TQueryTableModel *m = v->Model();
        int row = 0;
        while (row < m->RowCount() && m->StoredValue(row, QStringLiteral("FILENAME")).toString() !=
                                          QLatin1String(fileName))
            ++row;
        ASSERT_LT(row, m->RowCount()) << fileName;
        QTest::mouseClick(v->Grid()->viewport(), Qt::LeftButton, {}, RowPoint(v->Grid(), row));
        auto *show = v->findChild<QAbstractButton *>(QStringLiteral("spbSrc"));
        ASSERT_TRUE(show);
        QTest::mouseClick(show, Qt::LeftButton);
        EXPECT_TRUE(v->View()->Drawing() && v->View()->Drawing()->Handle() != 0);
        v->close();
    }
    // Finds every levee and locates the first row with a double click.
    void LocateFoundRow()
    {
        auto *w =
            ShownWindow<TSearchWindow>(OpenRegistered(QStringLiteral("frmOB2_1")), "frmOB2_1");
        ASSERT_TRUE(w);
        QTest::mouseClick(w->SearchButton(), Qt::LeftButton);
        ASSERT_GT(w->Model()->RowCount(), 0);
        const TVyRect shown = Main->VyDrawBox1->VisibleWindow();
        const QPoint at = RowPoint(w->Grid(), 0);
        QTest::mouseClick(w->Grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->Grid()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(Main->VyDrawBox1->VisibleWindow() == shown);  // the map went there
        w->close();
    }
    // Chooses the levees in the info tool's chooser and clicks one on the
    // map: its information window opens.
    void InfoOnALevee()
    {
        auto *w = ShownWindow<TfrmSelMap>(OpenRegistered(QStringLiteral("frmSelMap")), "frmSelMap");
        ASSERT_TRUE(w);
        const auto items = w->Tree()->findItems(QStringLiteral("하천제방"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(w->Tree()->viewport(), Qt::LeftButton, {},
                          w->Tree()->visualItemRect(items.front()).center());
        const int recno = Record("STV012", "STV012_NAM", QStringLiteral("가척제"));
        ASSERT_GT(recno, 0);
        ASSERT_TRUE(mapclicks::ClickRecord(*Main->VyDrawBox1, *Layer("STV012"), recno));
        QWidget *info = FindForm(QStringLiteral("frmInfoStv12"));
        ASSERT_TRUE(info && info->isVisible());
        info->close();
        w->close();
    }
};

// A drawing viewer (구조물도, 종단도), a search's 위치확인 and the info
// tool change no layer and no table; the map document may change (it
// keeps the view). The info tool's chooser leaves every layer unselectable
// when it closes, which the layer headers keep; the lock the program puts
// on the layers for the session is not stored.
TEST_P(WindowUsedOnce, QuittingKeepsEveryFileButWhatTheWindowChangedOnPurpose)
{
    const TWindowUse &u = GetParam();
    const QString mapDir = QFileInfo(MapPath).absolutePath();
    auto before = Files(kSample);
    ASSERT_EQ(Files(mapDir), before);
    u.Use(*this);
    EXPECT_TRUE(Dialogs.Shown.empty())
        << (Dialogs.Shown.empty() ? "" : Dialogs.Shown.front().Text.toStdString());
    Quit();
    auto after = Files(mapDir);
    // The map document may change: it keeps the view.
    const QString document = QFileInfo(MapPath).fileName();
    ASSERT_TRUE(after.count(document));
    before.erase(document);
    after.erase(document);
    EXPECT_EQ(Differences(before, after, u.LayerBytes).join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowUsedOnce,
    testing::Values(TWindowUse{"StructureDrawing",
                               [](WindowUsedOnce &f) { f.ViewDrawing("frmBK5_3", "S001"); },
                               {}},
                    TWindowUse{"ProfileDrawing",
                               [](WindowUsedOnce &f) { f.ViewDrawing("frmBK6_1", "V001"); },
                               {}},
                    TWindowUse{"SearchLocate", [](WindowUsedOnce &f) { f.LocateFoundRow(); }, {}},
                    TWindowUse{"InfoTool",
                               [](WindowUsedOnce &f) { f.InfoOnALevee(); },
                               {TVyLayerHeader::oSelectable}}),
    [](const testing::TestParamInfo<TWindowUse> &i) { return std::string(i.param.Name); });

}  // namespace
