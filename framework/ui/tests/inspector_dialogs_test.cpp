// The entity inspector window and the columns editor on real layers of a
// view: the rows of every entity kind, a tracked click that loads an
// entity, Apply writing the marked rows into the loaded and the selected
// entities of its kind as one undo step (each table keeps its own columns
// unless they were edited), the columns editor's buttons and column types,
// a table of every column type stored in a layer and reread unchanged and
// drawn with its samples, and the saved window layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTableEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/ui/controls/VyFlatListBox.h"
#include "framework/ui/inspector/VyColumnsEditor.h"
#include "framework/ui/inspector/VyEntityInspector.h"
#include "framework/ui/inspector/VyEntityRows.h"
#include "framework/ui/inspector/VyFormsLayout.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VySetProperties.h"
#include "framework/ui/inspector/VyStyleProperties.h"
#include "framework/ui/inspector/VyTableColumnsProperty.h"
#include "framework/ui/inspector/VyTableSamples.h"
#include "framework/ui/inspector/VyValueProperties.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Creates the screenshots folder first because saving into a folder that does not exist fails.
void SaveShot(QWidget &w, const QString &name)
{
    QDir().mkpath(QStringLiteral(USTRAVI_BINARY_DIR "/screenshots"));
    GrabWidget(w).save(QStringLiteral(USTRAVI_BINARY_DIR "/screenshots/") + name);
}

// A GIS for tests: it uses test map info, writes no map file, and creates no layers by name;
// AddLayer creates the files of a new layer in its temporary directory and opens that layer.
class TGIS : public TVyBaseGIS {
public:
    TGIS()
    {
        SetMapInfo(std::make_unique<TVyTestMapInfo>(this));
        SetActiveFlag(true);
    }
    void WriteMapFile(const QString &) override {}
    TVyBaseLayer *CreateLayer(const QString &) override { return nullptr; }
    TVyLayer *AddLayer(const QString &name)
    {
        auto *l = new TVyLayer(Layers(), dir.filePath(name) + ".VD2");
        l->CreateFiles(dir.filePath(name), false, 0, 0);
        l->Open();
        return l;
    }
    QTemporaryDir dir;
};

// Serialises an entity to bytes, so tests compare whole entities byte for byte.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// A table of every column type with two rows.
std::unique_ptr<TVyTableEntity> Table(double x, double y, const QString &tag)
{
    auto t = std::make_unique<TVyTableEntity>(TVyPoint{x, y}, TVyPoint{x + 180, y + 60});
    const char *cells[6][2] = {{"A", "B"}, {"255", "32768"}, {"1", "2"},
                               {"2", "7"}, {"0", "3"},       {"", ""}};
    for (int k = 0; k < 6; ++k) {
        TVyColumnItem *c = t->Columns().Add();
        c->ColumnType = uint8_t(k);
        c->Width = 30;
        c->Title().Caption = tag + QString::number(k);
        c->Font.Height = 10;
        c->Title().Font.Height = 10;
        for (int r = 0; r < 2; ++r) c->SetRow(r, QLatin1String(cells[k][r]));
    }
    // The row count matches the two cells set in every column.
    t->SetRowCount(2);
    t->PenTool()->Style = 1;
    return t;
}

// The layout file lives in layoutDir; the destructor clears its path before layoutDir deletes the
// folder, since members are destroyed after the destructor body runs.
struct Scene {
    TVyFrameworkScope framework;
    TGIS gis;
    TVyDrawBox view;
    TVyCmdLine cmdLine;
    TVyLayer *layer = nullptr;
    QTemporaryDir layoutDir;
    Scene()
    {
        InstallTableSamplePainters();
        SetFormsLayoutFile(layoutDir.filePath("formspos.ini"));
        layer = gis.AddLayer("L");
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 600, 400);
        view.SliceMilliseconds = 0;
        view.SetGIS(&gis);
        cmdLine.AddDrawBox(&view);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Shows the world rectangle from (0,0) to (600,400); WaitForPaint lets the drawing finish
        // before tests click or grab.
        view.SetViewTo({0, 0, 600, 400});
        view.WaitForPaint();
    }
    ~Scene() { SetFormsLayoutFile(QString()); }
    // Returns the record number that the layer gives the entity.
    int32_t Add(std::unique_ptr<TVyEntity> e) { return layer->AddEntity(e.get()); }
    // Reloads the record from the layer and serialises it, for comparison with bytes taken
    // earlier.
    QByteArray Stored(int32_t recno) { return Record(*layer->LoadEntityWithRecno(recno)); }
};

// Top-level row names in the order the rows were added.
QStringList RowNames(TVyInspector &insp)
{
    QStringList names;
    for (int i = 0; i < insp.Properties().Count(); ++i) names << insp.Properties().Items(i)->Name;
    return names;
}

}  // namespace

TEST(EntityRows, EveryEntityKindGetsItsRows)
{
    TVyFrameworkScope framework;
    TVyInspector insp;
    struct Case {
        TVyEntityID kind;
        int rows;
        const char *first;
        const char *last;
    } cases[] = {{idPoint, 3, "Color", "Y"},
                 {idPlace, 6, "SymbolIndex", "Y"},
                 {idPolyline, 5, "PenStyle", "Points"},
                 {idPolygon, 12, "PenStyle", "Points"},
                 {idRectangle, 17, "PenStyle", "Ymax"},
                 {idArc, 12, "PenStyle", "ArcStyle"},
                 {idEllipse, 17, "PenStyle", "Ymax"},
                 {idPictureRef, 6, "AlphaChannel", "Ymax"},
                 {idPersistBitmap, 6, "Transparent", "Ymax"},
                 {idBandsBitmap, 6, "AlphaChannel", "Ymax"},
                 {idSpline, 7, "PenStyle", "Points"},
                 {idTable, 25, "PenStyle", "Ymax"},
                 {idGroup, 0, "", ""},
                 {idTrueTypeText, 19, "PenStyle", "Y"},
                 {idMTrueTypeText, 23, "PenStyle", "Y"},
                 {idTrueTypeTextFX, 27, "PenStyle", "Rounded"},
                 {idJustifVectText, 24, "PenStyle", "Ymax"},
                 {idFittedVectText, 25, "PenStyle", "HideShadow"},
                 {idDimHorizontal, 14, "PenStyle", "TextBasePointY"},
                 {idDimVertical, 14, "PenStyle", "TextBasePointY"},
                 {idDimParallel, 14, "PenStyle", "TextBasePointY"},
                 {idBlockInsert, 6, "Rotangle", "Y"},
                 {idCustomPicture, 0, "", ""},
                 {idRtfText, 0, "", ""},
                 {idNode, 0, "", ""},
                 {idNodeLink, 0, "", ""},
                 {idPreview, 24, "PenStyle", "Ymax"}};
    // For each kind: its row count and the names of its first and last rows; a count of 0 means
    // the kind gets no rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The default entity of each kind, replaced below for dimensions, which need measured
        // points.
        std::unique_ptr<TVyEntity> e = CreateEntityOfKind(uint8_t(c.kind));
        // Dimensions need their measured points.
        if (c.kind == idDimHorizontal)
            e = std::make_unique<TVyDimHorizontal>(TVyPoint{0, 0}, TVyPoint{10, 0}, 5);
        if (c.kind == idDimVertical)
            e = std::make_unique<TVyDimVertical>(TVyPoint{0, 0}, TVyPoint{0, 10}, 5);
        if (c.kind == idDimParallel)
            e = std::make_unique<TVyDimParallel>(TVyPoint{0, 0}, TVyPoint{10, 10}, 5);
        // The rows are cleared for each kind so that counts do not accumulate.
        insp.ClearProperties();
        insp.BeginUpdate();
        AddEntityRows(insp, *e);
        insp.EndUpdate();
        const QStringList names = RowNames(insp);
        ASSERT_EQ(names.size(), c.rows) << names.join(",").toStdString();
        if (c.rows == 0) continue;
        EXPECT_EQ(names.front(), QLatin1String(c.first));
        EXPECT_EQ(names.back(), QLatin1String(c.last));
        // Nothing is marked after loading; writing unmarked rows changes
        // nothing.
        for (int i = 0; i < insp.Properties().Count(); ++i)
            EXPECT_FALSE(insp.Properties().Items(i)->Modified) << names[i].toStdString();
        // Writing the unmarked rows back must leave the serialised entity unchanged.
        const QByteArray before = Record(*e);
        WriteEntityRows(insp, *e);
        EXPECT_EQ(Record(*e), before);
    }
    // The sample rows are twice as high.
    std::unique_ptr<TVyEntity> polygon = CreateEntityOfKind(idPolygon);
    insp.ClearProperties();
    AddEntityRows(insp, *polygon);
    for (const char *n : {"PenStyle", "BrushPattern"})
        EXPECT_EQ(insp.PropertyByName(n)->RowHeight, 2 * insp.ItemHeight()) << n;
}

TEST(EntityInspector, TrackedClickLoadsTheEntityAndApplyWritesIt)
{
    Scene s;
    auto r = std::make_unique<TVyRectangle>(TVyPoint{50, 50}, TVyPoint{150, 100});
    r->PenTool()->Style = 1;
    const int32_t recno = s.Add(std::move(r));
    // The window is created with new and watched by a QPointer, so the test can see when closing
    // has deleted it.
    auto *form = new TfrmInspector;
    QPointer<TfrmInspector> guard(form);
    // Start makes "GRAPH_INFO" the command line's current action.
    form->Start(&s.cmdLine);
    EXPECT_EQ(s.cmdLine.GetCurrentActionID(), "GRAPH_INFO");
    // (100, 50) lies on the rectangle's bottom edge from (50,50) to (150,50), which is drawn
    // because the pen style was set.
    const TPoint at = s.view.Grapher().WorldToScreen({100, 50});
    MapClick(s.view, Qt::LeftButton, QPoint(at.X, at.Y));
    ASSERT_EQ(form->LoadedLayer(), s.layer);
    EXPECT_EQ(form->LoadedRecno(), recno);
    EXPECT_EQ(form->windowTitle(), "Rectangle attributes");
    // The label shows the layer name, a slash, the record number and a trailing space.
    EXPECT_EQ(form->LblLayer->text(), QStringLiteral("L / %1 ").arg(recno));
    EXPECT_TRUE(form->Memo1->toPlainText().contains("Rectangle "));
    EXPECT_TRUE(form->Inspector1->isVisible());

    // "Roundness" of half the width or more is not applied; less is.
    const QByteArray before = s.Stored(recno);
    form->Inspector1->PropertyByName("Roundness")->SetValueFloat(60);
    form->Apply();
    EXPECT_EQ(s.Stored(recno), before);
    form->Inspector1->PropertyByName("Roundness")->SetValueFloat(10);
    form->Inspector1->PropertyByName("PenColor")->SetValueInteger(0x0000FF);
    form->Apply();
    auto back = s.layer->LoadEntityWithRecno(recno);
    EXPECT_DOUBLE_EQ(static_cast<TVyRectangle &>(*back).CornerRadius(), 10);
    EXPECT_EQ(back->PenTool()->Color, 0x0000FF);
    // Apply clears the marks of the rows it wrote.
    EXPECT_FALSE(form->Inspector1->PropertyByName("Roundness")->Modified);
    SaveShot(*form, "entity_inspector_rectangle.png");

    // A click on nothing clears the rows.
    const TPoint empty = s.view.Grapher().WorldToScreen({500, 350});
    MapClick(s.view, Qt::LeftButton, QPoint(empty.X, empty.Y));
    EXPECT_EQ(form->LoadedLayer(), nullptr);
    EXPECT_EQ(form->Inspector1->Count(), 0);

    // Closing saves the layout and ends the tracked action, which releases
    // the window.
    form->Inspector1->SetSplitPosition(123);
    form->close();
    QApplication::processEvents();
    // Posted deletes are flushed so that the deletion of the window shows in the guard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(s.cmdLine.IsBusy());
    QSettings ini(s.layoutDir.filePath("formspos.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("frmInspectorAddInfo/Line0").toString(), "Col0=123");
    // Reopening restores the split.
    auto *again = new TfrmInspector;
    again->Start(&s.cmdLine);
    EXPECT_EQ(again->Inspector1->SplitPosition(), 123);
    again->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(EntityInspector, ApplyWritesMarkedRowsToEveryTableAndKeepsEachTablesColumns)
{
    Scene s;
    // Three tables with tags a, b and c at different heights, plus a polygon of another kind.
    const int32_t a = s.Add(Table(10, 10, "a"));
    const int32_t b = s.Add(Table(10, 100, "b"));
    const int32_t c = s.Add(Table(10, 200, "c"));
    auto poly = std::make_unique<TVyPolygon>(5, true);
    poly->Points().AddPoints({{300, 10}, {350, 10}, {350, 60}, {300, 10}});
    const int32_t p = s.Add(std::move(poly));
    // Records from before Apply, used to check the undo and that the polygon was skipped.
    const QByteArray beforeA = s.Stored(a), beforeB = s.Stored(b), beforeC = s.Stored(c),
                     beforeP = s.Stored(p);
    auto *form = new TfrmInspector;
    form->Start(&s.cmdLine);
    // The table is loaded directly, without a click; b, c and the polygon are then selected.
    form->LoadEntity(s.layer, a);
    EXPECT_EQ(form->windowTitle(), "TableEntity attributes");
    for (int32_t r : {b, c, p}) s.view.Selection().Add(s.layer, r);

    // Only these two marked rows are written, to the loaded table and to each selected table.
    form->Inspector1->PropertyByName("BorderWidth")->SetValueFloat(1.5);
    form->Inspector1->PropertyByName("GridColor")->SetValueInteger(0x00FF00);
    form->Apply();
    for (int32_t r : {a, b, c}) {
        auto back = s.layer->LoadEntityWithRecno(r);
        auto &t = static_cast<TVyTableEntity &>(*back);
        EXPECT_DOUBLE_EQ(t.BorderWidth(), 1.5);
        EXPECT_EQ(t.GridColor(), 0x00FF00);
        // Each table keeps its own columns.
        const QString tag = r == a ? "a" : r == b ? "b" : "c";
        EXPECT_EQ(t.Columns().Items(0)->Title().Caption, tag + "0") << r;
    }
    EXPECT_EQ(s.Stored(p), beforeP);  // another kind is skipped
    // One undo restores every table.
    s.view.UndoPool().Undo();
    EXPECT_EQ(s.Stored(a), beforeA);
    EXPECT_EQ(s.Stored(b), beforeB);
    EXPECT_EQ(s.Stored(c), beforeC);

    // Edited columns go to every table; the row count follows "RowCount".
    form->LoadEntity(s.layer, a);
    // The row count reaches the columns row's own RowCount before the columns are edited.
    form->Inspector1->PropertyByName("RowCount")->SetValueInteger(3);
    auto *cols =
        static_cast<TVyTableColumnsProperty *>(form->Inspector1->PropertyByName("TableColumns"));
    EXPECT_EQ(cols->RowCount, 3);
    cols->Columns.Items(0)->Title().Caption = "edited";
    // Changed() marks the columns row as edited, so Apply writes these columns to every table,
    // replacing each table's own; the new row count is written too.
    cols->Changed();
    form->Apply();
    for (int32_t r : {a, b, c}) {
        auto back = s.layer->LoadEntityWithRecno(r);
        auto &t = static_cast<TVyTableEntity &>(*back);
        EXPECT_EQ(t.RowCount(), 3);
        EXPECT_EQ(t.Columns().Items(0)->Title().Caption, "edited");
    }
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TableInLayer, EveryColumnTypeIsStoredRereadUnchangedAndDrawnWithItsSamples)
{
    Scene s;
    auto t = Table(20, 20, "t");
    // The test font family is set for the drawing check.
    t->Columns().Items(0)->Font.Name = VyTestFontFamily();
    // The identifier is set before serialising so that the bytes can match the stored record in
    // full.
    t->SetID(1);  // the identifier the layer gives its first record
    const QByteArray bytes = Record(*t);
    const int32_t recno = s.Add(std::move(t));
    ASSERT_EQ(recno, 1);
    EXPECT_EQ(s.Stored(recno), bytes);
    // Switching the layer off and on, then comparing again, checks the reread record.
    s.layer->SetActive(false);
    s.layer->SetActive(true);
    EXPECT_EQ(s.Stored(recno), bytes);
    // The view from (0,0) to (220,100) covers the table, which spans 20..200 × 20..80.
    s.view.SetViewTo({0, 0, 220, 100});
    s.view.Repaint();
    s.view.WaitForPaint();
    const QImage map = s.view.grab().toImage();
    QDir().mkpath(QStringLiteral(USTRAVI_BINARY_DIR "/screenshots"));
    map.save(QStringLiteral(USTRAVI_BINARY_DIR "/screenshots/table_in_view.png"));
    // The red colour cell is drawn.
    bool red = false;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) red |= map.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(red);
}

TEST(ColumnsEditor, ColumnTypesButtonsAndCells)
{
    TVyFrameworkScope framework;
    QTemporaryDir dir;
    // The layout file goes to the temporary folder, and the path is cleared at the end.
    SetFormsLayoutFile(dir.filePath("formspos.ini"));
    TVyColumnList columns;
    TVyColumnItem *first = columns.Add();
    // The first column's cells are "12" and "x"; the second column has only a caption.
    first->SetRow(0, "12");
    first->SetRow(1, "x");
    columns.Add()->Title().Caption = "Second";
    TfrmColumnsEditor ed;
    // Loads two rows of the columns; the editor works on its own copy, as the final check shows.
    ed.Load(2, columns);
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    EXPECT_EQ(ed.ShownColumn(), 0);
    TVyInspector &insp = *ed.Inspector1;
    EXPECT_EQ(RowNames(insp), (QStringList{"General", "Font", "Title", "Rows"}));
    // Row names count from 1, so Row(2) is the cell at index 1, "x".
    ASSERT_NE(insp.PropertyByName("Row(2)"), nullptr);
    EXPECT_EQ(insp.PropertyByName("Row(2)")->ValueString, "x");
    SaveShot(ed, "columns_editor.png");

    // Text to colour: the cells become colour rows, "x" counts as 0.
    insp.PropertyByName("ColumnType")->SetValueInteger(ctColor);
    auto *row1 = dynamic_cast<TVyColorProperty *>(insp.PropertyByName("Row(1)"));
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->ValueInteger, 12);
    EXPECT_EQ(insp.PropertyByName("Row(2)")->ValueInteger, 0);
    // Becomes the cell text "255" once the column is moved.
    row1->SetValueInteger(255);
    // A long font name keeps its first 31 characters.
    insp.PropertyByName("FontName")->SetValueString(QString(40, 'N'));
    insp.PropertyByName("Title.Caption")->SetValueString("First");

    // Moving the shown column keeps its edits with it.
    ed.MoveColumn(false);
    EXPECT_EQ(ed.ShownColumn(), 1);
    TVyColumnItem &moved = *ed.Columns().Items(1);
    EXPECT_EQ(moved.ColumnType, ctColor);
    EXPECT_EQ(moved.Row(0), "255");
    EXPECT_EQ(moved.Row(1), "0");
    EXPECT_EQ(moved.Font.Name, QString(31, 'N'));
    EXPECT_EQ(moved.Title().Caption, "First");
    EXPECT_EQ(ed.Columns().Items(0)->Title().Caption, "Second");
    ed.MoveColumn(false);  // the last one: nothing moves
    EXPECT_EQ(ed.Columns().Items(1)->Title().Caption, "First");

    // Add, then delete: the selection stays in range.
    ed.AddColumn();
    EXPECT_EQ(ed.Columns().Count(), 3);
    EXPECT_EQ(ed.ListBox1->ItemIndex(), 2);
    EXPECT_EQ(ed.ShownColumn(), 2);
    ed.DeleteColumn();
    EXPECT_EQ(ed.Columns().Count(), 2);
    EXPECT_EQ(ed.ListBox1->ItemIndex(), 1);
    // The caller's list is untouched.
    EXPECT_EQ(columns.Items(0)->Row(0), "12");
    // Cancelling the editor, then clearing the layout file path.
    ed.reject();
    SetFormsLayoutFile(QString());
}

TEST(ColumnsEditor, OkCopiesTheColumnsBackAndCancelLeavesThem)
{
    TVyFrameworkScope framework;
    QTemporaryDir dir;
    SetFormsLayoutFile(dir.filePath("formspos.ini"));
    // An inspector holding only a columns row with one table row.
    TVyInspector insp;
    auto row = std::make_unique<TVyTableColumnsProperty>("TableColumns");
    TVyTableColumnsProperty *cols = row.get();
    cols->RowCount = 1;
    insp.AddProperty(std::move(row));
    // The first pass cancels and the second accepts.
    for (bool ok : {false, true}) {
        // Edit runs the editor modally, so this timer acts inside it: the editor starts with no
        // rows, one Add gives the four group rows, and then Button1 accepts or Button2 cancels.
        QTimer::singleShot(0, [&] {
            auto *ed = dynamic_cast<TfrmColumnsEditor *>(QApplication::activeModalWidget());
            ASSERT_NE(ed, nullptr);
            EXPECT_EQ(ed->windowTitle(), "Columns Editor");
            EXPECT_EQ(ed->Inspector1->Count(), 0);  // no columns yet
            QTest::mouseClick(ed->btnAdd, Qt::LeftButton);
            EXPECT_EQ(ed->Inspector1->Count(), 4);
            QTest::mouseClick(ok ? static_cast<QWidget *>(ed->Button1) : ed->Button2,
                              Qt::LeftButton);
        });
        cols->Edit(insp);
        // Cancel leaves no columns and no mark; OK copies back the one added column and marks the
        // row.
        EXPECT_EQ(cols->Columns.Count(), ok ? 1 : 0);
        EXPECT_EQ(cols->Modified, ok);
    }
    SetFormsLayoutFile(QString());
}
