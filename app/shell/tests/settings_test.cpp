// The settings file's read-with-default functions, the recent-maps list in
// the file and in the menu, the common window functions, the grid wheel
// hook and the folder dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <stdexcept>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/common/FrmPath.h"
#include "app/shell/common/GridWheelHook.h"
#include "app/shell/database/DM.h"
#include "app/shell/settings/RecentFiles.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyIniFile.h"

namespace {

// Creates the one QApplication the tests share, at most once per process: later calls return at
// once because an instance exists. The offscreen platform is chosen only when QT_QPA_PLATFORM is
// unset, so a platform set outside (such as Xvfb) is kept. argc and argv are static because
// QApplication refers to them for its whole life, and the application is never deleted.
void EnsureApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "shell_settings_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    (void)app;
}

// Points the settings functions at a file in a fresh temporary folder for each test, and clears
// the name afterwards, so no test sees the user's settings or another test's leftovers. Stored and
// Store go straight through TVyIniFile, beside the functions under test, to prepare and inspect
// the raw file.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("ustravi.INI"));
        SetSettingsFileName(file);
    }
    void TearDown() override { SetSettingsFileName(QString()); }
    // Answers "<missing>" when the key is absent, so an absent key can be told from one stored
    // empty.
    QString Stored(const QString &section, const QString &key)
    {
        TVyIniFile ini(file);
        return ini.ValueExists(section, key) ? ini.ReadString(section, key, QString())
                                             : QStringLiteral("<missing>");
    }
    void Store(const QString &section, const QString &key, const QString &value)
    {
        TVyIniFile ini(file);
        ini.WriteString(section, key, value);
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(Settings, TheFileIsNamedAfterTheProgram)
{
    // Clearing the name makes SettingsFileName derive its default from the program's name; the
    // fixture's file is set back afterwards.
    SetSettingsFileName(QString());
    const QString name = SettingsFileName();
    // A program without an extension gets ".INI" after its name.
    EXPECT_TRUE(name.endsWith(QStringLiteral("/shell_settings_test.INI"))) << name.toStdString();
    SetSettingsFileName(file);
}

TEST_F(Settings, ReadsWriteTheirDefaultsBack)
{
    // A case gives the text stored before the read, the expected answer, and what the file holds
    // afterwards. An After unlike Stored shows that the read wrote its default back.
    struct Case {
        const char *Stored;  // nullptr: key missing
        const char *Answer;
        const char *After;
    };
    // For strings, a missing key and the stored text "Error" both answer the default and leave it
    // in the file. An empty stored value is kept and answered as empty.
    const Case strings[] = {{nullptr, "def", "def"},
                            {"Error", "def", "def"},
                            {"", "", ""},
                            {"value", "value", "value"}};
    for (const Case &c : strings) {
        // Erasing the section each round keeps one case's write-back from reaching the next.
        TVyIniFile(file).EraseSection(QStringLiteral("S"));
        if (c.Stored) Store(QStringLiteral("S"), QStringLiteral("K"), QString::fromUtf8(c.Stored));
        EXPECT_EQ(IniReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("def")),
                  QString::fromUtf8(c.Answer));
        EXPECT_EQ(Stored(QStringLiteral("S"), QStringLiteral("K")), QString::fromUtf8(c.After));
    }
    // For integers, negative, non-numeric and comma-decimal text all count as invalid: the default
    // 7 is answered and written over them. "0" and "3" are valid and stay.
    const Case integers[] = {{nullptr, "7", "7"}, {"-1", "7", "7"}, {"abc", "7", "7"},
                             {"12,5", "7", "7"},  {"3", "3", "3"},  {"0", "0", "0"}};
    for (const Case &c : integers) {
        TVyIniFile(file).EraseSection(QStringLiteral("N"));
        if (c.Stored) Store(QStringLiteral("N"), QStringLiteral("K"), QString::fromUtf8(c.Stored));
        // The expected answer is compared as a number: "7" becomes 7.
        EXPECT_EQ(IniReadInteger(QStringLiteral("N"), QStringLiteral("K"), 7),
                  QString::fromUtf8(c.Answer).toInt())
            << (c.Stored ? c.Stored : "missing");
        EXPECT_EQ(Stored(QStringLiteral("N"), QStringLiteral("K")), QString::fromUtf8(c.After));
    }
    // The office code: missing answers "01" without writing, empty writes it.
    EXPECT_EQ(IniReadCode(QStringLiteral("관리청"), QStringLiteral("관리청번호")),
              QStringLiteral("01"));
    EXPECT_EQ(Stored(QStringLiteral("관리청"), QStringLiteral("관리청번호")),
              QStringLiteral("<missing>"));
    // Unlike IniReadString, which keeps an empty value, an empty office code answers "01" and
    // writes it.
    Store(QStringLiteral("관리청"), QStringLiteral("관리청번호"), QString());
    EXPECT_EQ(IniReadCode(QStringLiteral("관리청"), QStringLiteral("관리청번호")),
              QStringLiteral("01"));
    EXPECT_EQ(Stored(QStringLiteral("관리청"), QStringLiteral("관리청번호")), QStringLiteral("01"));
    // A stored code other than the default is answered as it is.
    Store(QStringLiteral("관리청"), QStringLiteral("관리청번호"), QStringLiteral("03"));
    EXPECT_EQ(IniReadCode(QStringLiteral("관리청"), QStringLiteral("관리청번호")),
              QStringLiteral("03"));
}

TEST_F(Settings, AnOldCp949FileKeepsItsEncoding)
{
    // The old program's file: CP949 bytes.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[\xB0\xFC\xB8\xAE\xC3\xBB]\r\n\xB0\xFC\xB8\xAE\xC3\xBB\xB9\xF8\xC8\xA3=02\r\n");
    f.close();
    // Reading by the Unicode section and key names finds the value in a CP949 file, so the reader
    // recognises that encoding.
    EXPECT_EQ(IniReadCode(QStringLiteral("관리청"), QStringLiteral("관리청번호")),
              QStringLiteral("02"));
    // Any write rewrites the whole file, so the checks below show how it was re-encoded.
    IniWriteInteger(QStringLiteral("RecentFiles"), QStringLiteral("Count"), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The section header keeps its original bytes and lines keep CRLF ends, so the file stays in
    // its encoding instead of being converted.
    EXPECT_TRUE(bytes.startsWith("[\xB0\xFC\xB8\xAE\xC3\xBB]\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Count=0\r\n"));
}

// Entries reads the RecentFiles section raw: Count (-9 when absent), then RF1 to RF5 ("-" when
// absent). Items lists the menu's actions as "text|status tip". Open adds P(n) the way opening a
// map does, with a callback that records the path an item opens.
class Recent : public Settings {
protected:
    QStringList Entries()
    {
        QStringList out;
        TVyIniFile ini(file);
        const int count =
            ini.ReadInteger(QStringLiteral("RecentFiles"), QStringLiteral("Count"), -9);
        out << QString::number(count);
        for (int i = 1; i <= 5; ++i)
            out << ini.ReadString(QStringLiteral("RecentFiles"), QStringLiteral("RF%1").arg(i),
                                  QStringLiteral("-"));
        return out;
    }
    QStringList Items()
    {
        QStringList out;
        for (QAction *a : menu.actions()) out << a->text() + QLatin1Char('|') + a->statusTip();
        return out;
    }
    // Each map gets its own folder and file name, so no folder suffix appears. Item(n) is its
    // expected row: the bare file name, then the full path as the tip.
    static QString P(int n) { return QStringLiteral("/maps/강%1/강%1.VM2").arg(n); }
    static QString Item(int n) { return QStringLiteral("강%1.VM2|").arg(n) + P(n); }
    void Open(int n)
    {
        AddRecentFile(menu, P(n), [this](const QString &p) { opened << p; });
    }
    QMenu menu;
    QStringList opened;
};

TEST_F(Recent, MapsOfOneNameInTwoFoldersShowTheirFolders)
{
    const QString a = QStringLiteral("/maps/가/금강.VM2"), b = QStringLiteral("/maps/나/금강.VM2");
    AddRecentFile(menu, a, {});
    EXPECT_EQ(Items(), (QStringList{QStringLiteral("금강.VM2|") + a}));
    // Once two entries share a file name, both items show their folder in brackets, newest first.
    AddRecentFile(menu, b, {});
    EXPECT_EQ(Items(), (QStringList{QStringLiteral("금강.VM2  (/maps/나)|") + b,
                                    QStringLiteral("금강.VM2  (/maps/가)|") + a}));
    // Each item's tip names the whole path.
    for (QAction *item : menu.actions()) EXPECT_EQ(item->toolTip(), item->statusTip());
}

TEST_F(Recent, GrowsToFiveAndDropsTheOldest)
{
    for (int n = 1; n <= 5; ++n) Open(n);
    // RF1 holds the newest path, and Count follows the number of entries.
    EXPECT_EQ(Entries(), (QStringList{"5", P(5), P(4), P(3), P(2), P(1)}));
    EXPECT_EQ(Items(), (QStringList{Item(5), Item(4), Item(3), Item(2), Item(1)}));
    // The sixth map pushes out P(1), which sat in RF5; Count stays 5.
    Open(6);
    EXPECT_EQ(Entries(), (QStringList{"5", P(6), P(5), P(4), P(3), P(2)}));
    EXPECT_EQ(Items(), (QStringList{Item(6), Item(5), Item(4), Item(3), Item(2)}));
    // The first item opens RF1.
    menu.actions().first()->trigger();
    EXPECT_EQ(opened, QStringList{P(6)});
}

TEST_F(Recent, ReopeningMovesAnEntryUpWithoutAddingOne)
{
    for (int n = 1; n <= 4; ++n) Open(n);
    // P(2) is RF3.
    Open(2);
    EXPECT_EQ(Entries(), (QStringList{"4", P(2), P(4), P(3), P(1), "-"}));
    EXPECT_EQ(Items(), (QStringList{Item(2), Item(4), Item(3), Item(1)}));
    // Reopening the entry already at the top changes nothing.
    Open(2);
    EXPECT_EQ(Entries(), (QStringList{"4", P(2), P(4), P(3), P(1), "-"}));
}

TEST_F(Recent, LoadsWhatTheFileHoldsAndNoMoreThanFive)
{
    // Count says 99 and seven paths are stored, yet loading stops at five items, in file order
    // from RF1.
    Store(QStringLiteral("RecentFiles"), QStringLiteral("Count"), QStringLiteral("99"));
    for (int n = 1; n <= 7; ++n)
        Store(QStringLiteral("RecentFiles"), QStringLiteral("RF%1").arg(n), P(n));
    LoadRecentFiles(menu, {});
    EXPECT_EQ(Items(), (QStringList{Item(1), Item(2), Item(3), Item(4), Item(5)}));
    // A path whose file name is blank makes no item.
    AddRecentMenuItem(menu, QStringLiteral("/maps/ "), {});
    EXPECT_EQ(menu.actions().size(), 5);
}

TEST(CommonFunctions, NumbersAndCodes)
{
    // An empty text pads to "00", a single digit gains a leading zero, and longer text is left
    // alone.
    EXPECT_EQ(PadTwoDigits(QString()), QStringLiteral("00"));
    EXPECT_EQ(PadTwoDigits(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(PadTwoDigits(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(PadTwoDigits(QStringLiteral("123")), QStringLiteral("123"));
    struct Fixed {
        double Value;
        int Precision, Digits;
        const char *Text;
    };
    // Precision counts significant digits and Digits the decimals shown: 123456.789 at 6 rounds to
    // 123457, then prints "123457.00". With more whole digits than Precision the form turns
    // exponential, as with 1234567.891. Halves round away from zero (0.5 gives "1", 2.5 gives "3",
    // 0.125 gives "0.13"). A negative value that rounds to zero prints without a sign, and
    // 999999.7 carries to "1000000.00" yet stays fixed.
    for (const Fixed &c :
         {Fixed{12.3456, 6, 2, "12.35"}, Fixed{1234.5678, 6, 2, "1234.57"},
          Fixed{123456.789, 6, 2, "123457.00"}, Fixed{1234567.891, 6, 2, "1.23457E+006"},
          Fixed{-0.001, 6, 2, "0.00"}, Fixed{-2.5, 6, 2, "-2.50"},
          Fixed{210345.678, 8, 2, "210345.68"}, Fixed{0.5, 8, 0, "1"},
          Fixed{24000.4, 8, 0, "24000"}, Fixed{2.5, 8, 0, "3"}, Fixed{0.125, 6, 2, "0.13"},
          Fixed{99.996, 6, 2, "100.00"}, Fixed{999999.7, 6, 2, "1000000.00"},
          Fixed{0.004, 6, 2, "0.00"}, Fixed{0.0051, 6, 2, "0.01"}})
        EXPECT_EQ(FormatFixed(c.Value, c.Precision, c.Digits), QString::fromLatin1(c.Text))
            << c.Value;
    EXPECT_DOUBLE_EQ(RoundTo2(12.3456), 12.35);
    // The rounding keeps 6 significant digits first, so 1234567.891 becomes 1234570.0, not
    // 1234567.89.
    EXPECT_DOUBLE_EQ(RoundTo2(1234567.891), 1234570.0);

    double out = 0, low = 0, high = 0;
    // out takes the first text when it is given, and low and high the smaller and larger value. A
    // blank text takes the other's value: ("","9") gives 9, 9, 9. Both blank, or a comma decimal,
    // throws invalid_argument.
    OrderStationRange(QStringLiteral("12"), QStringLiteral("3.5"), out, low, high);
    EXPECT_EQ(std::make_tuple(out, low, high), std::make_tuple(12.0, 3.5, 12.0));
    OrderStationRange(QStringLiteral("4"), QString(), out, low, high);
    EXPECT_EQ(std::make_tuple(out, low, high), std::make_tuple(4.0, 4.0, 4.0));
    OrderStationRange(QString(), QStringLiteral("9"), out, low, high);
    EXPECT_EQ(std::make_tuple(out, low, high), std::make_tuple(9.0, 9.0, 9.0));
    EXPECT_THROW(OrderStationRange(QString(), QString(), out, low, high), std::invalid_argument);
    EXPECT_THROW(OrderStationRange(QStringLiteral("1,5"), QString(), out, low, high),
                 std::invalid_argument);
}

TEST(CommonFunctions, DigitKeyFilterRefusesAllButDigitsAndBackspace)
{
    EnsureApp();
    // The recording dialogs capture each box instead of showing it, so the test can count them.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    for (char c : {'0', '5', '9', '\b'}) {
        QChar key = QLatin1Char(c);
        DigitKeyFilter(key);
        EXPECT_EQ(key, QLatin1Char(c));
    }
    EXPECT_TRUE(dialogs.Shown.empty());
    // Every other key, a Hangul syllable included, is replaced by QChar(0) and shows one
    // SDigitsOnly box, which makes four keys and four boxes.
    for (QChar c : {QChar('a'), QChar('-'), QChar('.'), QChar(0xAC00)}) {
        QChar key = c;
        DigitKeyFilter(key);
        EXPECT_EQ(key, QChar(0));
    }
    ASSERT_EQ(dialogs.Shown.size(), 4u);
    EXPECT_EQ(dialogs.Shown[0].Text, QString::fromUtf8(SDigitsOnly));
}

TEST(CommonFunctions, FormsAreFoundByNameWithoutRegardToCase)
{
    EnsureApp();
    // The lookup follows the widget's life: the name matches ignoring case while the top-level
    // widget exists, and no longer matches once it is deleted.
    EXPECT_FALSE(IsFormCreated(QStringLiteral("frmOB2_1")));
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("frmOB2_1"));
    EXPECT_TRUE(IsFormCreated(QStringLiteral("FRMob2_1")));
    EXPECT_EQ(FindForm(QStringLiteral("frmob2_1")), w);
    delete w;
    EXPECT_FALSE(IsFormCreated(QStringLiteral("frmOB2_1")));
}

TEST(CommonFunctions, StationWithinPlanReadsTheLargestPlannedStation)
{
    EnsureApp();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.mdb"));
    {
        TVyDatabase db;
        db.Open(file, true);
        // BON is text, one value padded with spaces. Stream 3000000001 carries the larger 400,
        // which must not count for stream 3000000000.
        db.ExecScript(QStringLiteral(
            "CREATE TABLE HYD_PLAN (R_STREAM TEXT COLLATE NOCASE, BON TEXT, BU TEXT);"
            "INSERT INTO HYD_PLAN VALUES ('3000000000', ' 12 ', '0'), ('3000000000', '9', '5'),"
            "('3000000000', '103', '0'), ('3000000001', '400', '0');"));
    }
    TDModule dm;
    ASSERT_TRUE(dm.ConnectMap(file));
    int max = -1;
    // Of ' 12 ', '9' and '103' the largest taken as a number is 103; the station may equal it and
    // max reports it.
    EXPECT_TRUE(StationWithinPlan(103, max, QStringLiteral("3000000000")));
    EXPECT_EQ(max, 103);
    EXPECT_FALSE(StationWithinPlan(103.5, max, QStringLiteral("3000000000")));
    // A stream text full of quotes matches no row: max becomes 0 and the answer is false.
    EXPECT_FALSE(StationWithinPlan(1, max, QStringLiteral("' OR '1'='1")));
    EXPECT_EQ(max, 0);
}

}  // namespace

namespace {

// A grid window: a table of ten rows and an edit box.
struct GridWindow {
    // The table gets the focus and row 5, so each wheel move is measured from there.
    GridWindow()
    {
        auto *column = new QVBoxLayout(&window);
        grid = new QTableWidget(10, 2, &window);
        edit = new QLineEdit(&window);
        column->addWidget(grid);
        column->addWidget(edit);
        window.resize(300, 400);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        grid->setFocus();
        grid->setCurrentCell(5, 0);
    }
    void Wheel(QWidget *over, int delta)
    {
        // A synthetic wheel event is sent at the widget's centre. By Qt's convention 120 in the
        // angle delta is one notch, positive away from the user.
        const QPointF at(over->width() / 2, over->height() / 2);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    }
    QWidget window;
    QTableWidget *grid;
    QLineEdit *edit;
};

TEST(GridWheelHook, MovesTheActiveGridOneRowPerNotch)
{
    EnsureApp();
    GridWindow w;
    InstallGridWheelHook(&w.window);
    // One notch up moves from row 5 to 4; the two notches down then bring it to 6, and a zero
    // delta moves nothing.
    w.Wheel(w.grid->viewport(), 120);
    EXPECT_EQ(w.grid->currentRow(), 4);
    w.Wheel(w.grid->viewport(), -120);
    w.Wheel(w.grid->viewport(), -120);
    EXPECT_EQ(w.grid->currentRow(), 6);
    w.Wheel(w.grid->viewport(), 0);
    EXPECT_EQ(w.grid->currentRow(), 6);
    // Over the edit box, or with the edit box active, the wheel passes.
    w.Wheel(w.edit, 120);
    EXPECT_EQ(w.grid->currentRow(), 6);
    w.edit->setFocus();
    w.Wheel(w.grid->viewport(), 120);
    EXPECT_EQ(w.grid->currentRow(), 6);

    // A later window takes the hook over; the first cannot remove it.
    GridWindow later;
    InstallGridWheelHook(&later.window);
    w.grid->setFocus();
    // With the hook owned by the later window, the first window's grid no longer moves.
    w.Wheel(w.grid->viewport(), 120);
    EXPECT_EQ(w.grid->currentRow(), 6);
    // Removing by a window that does not own the hook leaves the owner as it was.
    RemoveGridWheelHook(&w.window);
    EXPECT_EQ(GridWheelHookOwner(), &later.window);
    // The later grid starts at row 5, so one notch down gives 6.
    later.Wheel(later.grid->viewport(), -120);
    EXPECT_EQ(later.grid->currentRow(), 6);
    RemoveGridWheelHook(&later.window);
    EXPECT_EQ(GridWheelHookOwner(), nullptr);
    // With no owner left, the wheel no longer moves the row.
    later.Wheel(later.grid->viewport(), -120);
    EXPECT_EQ(later.grid->currentRow(), 6);
}

}  // namespace

namespace {

TEST(FolderDialog, AsksBeforeSettingAndBeforeOverwriting)
{
    EnsureApp();
    QTemporaryDir dir;
    // An empty file named after the map "금강" makes the overwrite question arise only for that map
    // name.
    QFile existing(dir.filePath(QStringLiteral("금강.gmp")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    struct Case {
        const char *MapName;
        std::vector<int> Answers;
        int Questions;
        bool Accepted;
    };
    // The recording dialogs answer in the order given. The confirmation question comes first, and
    // IDNO rejects. Only "금강", whose file exists, asks a second, overwrite question, where
    // IDCANCEL rejects and IDOK accepts.
    const Case cases[] = {{"", {IDNO}, 1, false},
                          {"", {IDYES}, 1, true},
                          {"한강", {IDYES}, 1, true},
                          {"금강", {IDYES, IDCANCEL}, 2, false},
                          {"금강", {IDYES, IDOK}, 2, true}};
    for (const Case &c : cases) {
        TVyRecordingDialogs dialogs;
        TVyDialogsScope scope(dialogs);
        // Reports of the lower layers show as boxes, as in the program.
        TVyDialogsReporter scopeBoxes;
        TVyReporterScope scopeReports{scopeBoxes};
        dialogs.Answers.assign(c.Answers.begin(), c.Answers.end());
        // The map name in the shared program state decides which file is looked for in the folder.
        AppState().MapName = QString::fromUtf8(c.MapName);
        TfrmPath path;
        EXPECT_EQ(path.windowTitle(), QStringLiteral("위치 지정"));
        EXPECT_EQ(path.Title(), QStringLiteral("지도자료가 있는 위치를 선택하세요"));
        path.SetTitle(QStringLiteral("저장할 위치를 지정하세요!"));
        path.SetFolder(dir.path());
        path.show();
        // The questions are asked inside the click, because the recorded boxes return at once.
        QTest::mouseClick(path.SetButton(), Qt::LeftButton);
        ASSERT_EQ(int(dialogs.Shown.size()), c.Questions) << c.MapName;
        EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("해당 위치가 맞습니까?"));
        if (c.Questions > 1) {
            EXPECT_EQ(dialogs.Shown[1].Text,
                      QStringLiteral("기존파일이 있습니다. 덮어쓰겠습니까?"));
            EXPECT_EQ(dialogs.Shown[1].Caption, QStringLiteral("확인"));
        }
        EXPECT_EQ(path.result() == QDialog::Accepted, c.Accepted) << c.MapName;
    }
    // The shared program state is reset, so later tests start from its defaults.
    AppState() = TAppState();
    // Nothing is written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("금강.gmp")});
}

}  // namespace
