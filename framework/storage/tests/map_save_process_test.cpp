// A map save killed at every step of writing the document (a child
// process that SIGKILLs itself there) leaves the old document or the new
// one, whole; two processes with one map open (one read-write, one
// read-only) both see every layer and nothing is damaged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"

namespace {

// Opens the document, sets the projection to Datum=GRS80 where TwoLayerMap wrote Bessel, adds one
// horizontal guideline and saves, so the saved bytes always differ from the starting ones. The
// hook is called with each replace step the save passes through; an empty hook leaves the save
// undisturbed.
void ChangeAndSave(const QString &doc, const std::function<void(TVyReplaceStep)> &hook)
{
    TVyGIS gis;
    gis.SetFileName(doc);
    gis.SetActive(true);
    gis.ProjectionParameters = QStringList{"Datum=GRS80"};
    gis.HGuidelines.Add(42);
    gis.SaveStepHook = hook;
    gis.Save();
}

// Runs body in a child process; answers its wait status.
int InChild(const std::function<void()> &body)
{
    // The child runs body and ends with _exit, 3 if body threw and 0 otherwise. Using _exit rather
    // than exit keeps the child from running the atexit handlers and static destructors it
    // inherited from the test process.
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    // Blocks until the child ends; the raw status is decoded by the caller with the WIF and WEXIT
    // macros.
    waitpid(pid, &status, 0);
    return status;
}

// A fresh temporary folder with layer A of 4 records, layer B of 6 records and an m.VM2 document
// naming both, with Datum=Bessel as its projection.
struct TwoLayerMap {
    QTemporaryDir dir;
    QString doc;
    TwoLayerMap()
    {
        MakeNativeLayerFiles(dir.filePath("A"), 4);
        MakeNativeLayerFiles(dir.filePath("B"), 6, 10);
        doc = dir.filePath("m.VM2");
        WriteFileBytes(doc, WindowsText({"[General]", "Version=200", "FileID=8206", "NumLayers=2",
                                         "[Layers]", "FileName0=A", "LayerType0=0", "FileName1=B",
                                         "LayerType1=0", "[Projection]", "Datum=Bessel"}));
    }
};

}  // namespace

TEST(MapSaveProcess, KilledAtEveryStepLeavesTheOldOrTheNewDocument)
{
    // The same change saved without a hook gives the exact bytes a finished save must leave, so
    // the check below also relies on saves being repeatable byte for byte.
    TwoLayerMap reference;
    ChangeAndSave(reference.doc, {});
    const QByteArray newBytes = ReadFileBytes(reference.doc);

    // Walks every replace step from rsTempCreated to rsFolderSynced, which needs those enum values
    // to be contiguous.
    for (int step = rsTempCreated; step <= rsFolderSynced; ++step) {
        SCOPED_TRACE(step);
        TwoLayerMap m;
        const QByteArray oldBytes = ReadFileBytes(m.doc);
        // If old and new bytes were equal, the check on the surviving document could not tell the
        // two outcomes apart.
        ASSERT_NE(oldBytes, newBytes);
        const int status = InChild([&] {
            ChangeAndSave(m.doc, [step](TVyReplaceStep s) {
                // SIGKILL cannot be caught or handled, so the save gets no chance to clean up or
                // finish its step.
                if (s == step) raise(SIGKILL);
            });
        });
        // Proves the hook fired: a child that never reached this step would exit normally with
        // status 0 and fail here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const QByteArray now = ReadFileBytes(m.doc);
        // Steps before rsRenamed must leave the old document untouched; from rsRenamed on the new
        // one must be in place.
        EXPECT_EQ(now, step < rsRenamed ? oldBytes : newBytes);
        // Reopening shows the surviving document still parses and both layer files still give
        // their record counts.
        TVyGIS gis;
        gis.SetFileName(m.doc);
        gis.SetActive(true);
        ASSERT_EQ(gis.Layers()->Count(), 2);
        EXPECT_EQ(gis.Layers()->Items(0)->GetRecordCount(), 4);
        EXPECT_EQ(gis.Layers()->Items(1)->GetRecordCount(), 6);
    }
}

TEST(MapSaveProcess, ReadWriteAndReadOnlyProcessesShareOneMap)
{
    TwoLayerMap m;
    // The writer stays open across the fork, so the child's reader opens a map another process
    // holds read-write.
    TVyGIS writer;
    writer.SetFileName(m.doc);
    writer.SetActive(true);
    ASSERT_EQ(writer.Layers()->Count(), 2);
    const auto before = FolderSnapshot(m.dir.path());

    // The reader opens while the writer holds the map, sees every layer
    // and writes nothing.
    const int status = InChild([&] {
        TVyGIS reader;
        reader.ReadOnly = true;
        reader.SetFileName(m.doc);
        reader.SetActive(true);
        // Each failed check exits with its own code, which the parent sees through WEXITSTATUS at
        // the check on the exit status.
        if (reader.Layers()->Count() != 2) _exit(10);
        if (reader.Layers()->Items(0)->GetRecordCount() != 4) _exit(11);
        if (reader.Layers()->Items(1)->GetRecordCount() != 6) _exit(12);
        // Save on a read-only map must write nothing; the folder snapshot comparison below checks
        // that.
        reader.Save();
        reader.Close();
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FolderSnapshot(m.dir.path()), before);

    // After the reader has come and gone, the writer can still save a change, and a fresh open
    // reads it back.
    writer.ProjectionParameters = QStringList{"Datum=GRS80"};
    writer.Save();
    writer.Close();
    TVyGIS again;
    again.SetFileName(m.doc);
    again.SetActive(true);
    ASSERT_EQ(again.Layers()->Count(), 2);
    EXPECT_EQ(again.ProjectionParameters, QStringList{"Datum=GRS80"});
}
