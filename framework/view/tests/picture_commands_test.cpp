// The picture, block-insert and rich-text commands: each asks its dialog
// (stand-ins here for the user interface's), hands the new entity to the
// placing action on OK, and starts nothing when the dialog is cancelled.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

#include "framework/model/core/VyScopeExit.h"
#include "framework/model/entities/VyBlockInsert.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/model/pictures/VyPictureRef.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyPictureCommands.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

struct Scene {
    Scene()
    {
        EnsureWidgetTestApp();
        gis.AddLayer("PAGE");
        gis.UpdateExtension();
        win = std::make_unique<TVyCmdLineWindow>(gis, 420, 340);
        EXPECT_TRUE(win->Show());
        cmd = win->Cmd;
        cmd->AddDrawBox(win->View);
        // CommonFolder is a global preference, so it is saved here and restored in the destructor.
        // Otherwise the temporary folder would outlive the test.
        savedCommon = GlobalPreferences().CommonFolder;
        GlobalPreferences().CommonFolder = common.path();
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(common.filePath("photo.bmp")));
        TVyBlock().SaveToFile(common.filePath("gate.vdb"));
        // The callback captures this, so the destructor uninstalls it. No later command can then
        // call into a destroyed Scene.
        SetPictureDialog([this](int kind, const QString &folder, TVyPictureChoice &choice) {
            asked.push_back({kind, folder});
            if (!answer) return false;
            choice = {common.filePath("photo.bmp"), 8, 6};
            return true;
        });
    }
    ~Scene()
    {
        SetPictureDialog(nullptr);
        SetRichTextEditor(nullptr);
        GlobalPreferences().CommonFolder = savedCommon;
    }
    // Returns the entity held by the current add-entity action. It is nullptr when no action, or
    // an action of another kind, is current, which is how the tests see that a command started
    // nothing.
    TVyEntity *Placed() const
    {
        auto *action = dynamic_cast<TAddEntityAction *>(cmd->CurrentAction());
        return action ? action->Entity() : nullptr;
    }

    struct Asked {
        int kind;
        QString folder;
    };
    QTemporaryDir common;
    QString savedCommon;
    // The scope installs the recording dialogs for the Scene's lifetime. It is declared before
    // win, so it is destroyed after the window.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    std::unique_ptr<TVyCmdLineWindow> win;
    TVyCmdLine *cmd = nullptr;
    std::vector<Asked> asked;
    bool answer = true;
};

}  // namespace

TEST(PictureCommands, EachPictureKindAsksItsDialogAndPlacesTheChosenFile)
{
    Scene s;
    const QString common = s.common.path() + '/';
    s.cmd->DoCommand("PICTUREREF");
    // One action on the stack: the command started its placing action.
    ASSERT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.cmd->LastCommand, "PICTUREREF");
    auto *ref = dynamic_cast<TVyPictureRef *>(s.Placed());
    ASSERT_NE(ref, nullptr);
    // The picture reference keeps only the file name, not the folder the dialog returned.
    EXPECT_EQ(ref->FileName(), QStringLiteral("photo.bmp"));  // without its folder

    s.cmd->DoCommand("BANDSBITMAP");
    auto *bands = dynamic_cast<TVyBandsBitmap *>(s.Placed());
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->FileName(), QStringLiteral("photo.bmp"));

    s.cmd->DoCommand("PERSISTBITMAP");
    auto *stored = dynamic_cast<TVyPersistBitmap *>(s.Placed());
    ASSERT_NE(stored, nullptr);
    // The stored bitmap holds the picture itself, read from the file: its 8 x 6 size and red
    // pixels.
    EXPECT_EQ(stored->Picture().size(), QSize(8, 6));
    EXPECT_EQ(stored->Picture().pixelColor(3, 3), QColor(Qt::red));

    // One dialog request per picture command, in the order the commands ran.
    ASSERT_EQ(s.asked.size(), 3u);
    EXPECT_EQ(s.asked[0].kind, 8);
    EXPECT_EQ(s.asked[0].folder, common);
    EXPECT_EQ(s.asked[1].kind, 10);
    EXPECT_EQ(s.asked[1].folder, common);
    EXPECT_EQ(s.asked[2].kind, 9);
    EXPECT_EQ(s.asked[2].folder, QString());  // a stored bitmap has no common folder
}

TEST(PictureCommands, ACancelledDialogOrEditorStartsNothing)
{
    Scene s;
    s.answer = false;
    bool edited = false;
    SetRichTextEditor([&](TVyRtfText &) {
        edited = true;
        return false;
    });
    // Each command, cancelled, must leave the stack empty.
    for (const char *name : {"PICTUREREF", "PERSISTBITMAP", "BANDSBITMAP", "RICHTEXT"}) {
        SCOPED_TRACE(name);
        s.cmd->DoCommand(name);
        EXPECT_EQ(s.cmd->StackCount(), 0);
    }
    EXPECT_TRUE(edited);
    // RICHTEXT goes to the editor, which declines, not to the picture dialog. So only the three
    // picture commands are recorded.
    EXPECT_EQ(s.asked.size(), 3u);
    // No editor installed: nothing opens and nothing starts.
    SetRichTextEditor(nullptr);
    s.cmd->DoCommand("RICHTEXT");
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

TEST(PictureCommands, RichTextTakesTheEditedLinesIntoTheNewBlock)
{
    Scene s;
    SetRichTextEditor([](TVyRtfText &text) {
        EXPECT_TRUE(text.Lines().isEmpty());
        // The editor's lines become the new block's content once it returns true.
        text.SetLines({"{\\rtf1 new}"});
        return true;
    });
    s.cmd->DoCommand("RICHTEXT");
    auto *text = dynamic_cast<TVyRtfText *>(s.Placed());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Lines(), QByteArrayList{"{\\rtf1 new}"});
}

TEST(PictureCommands, InsertTakesABlockOfTheCommonFolderOnly)
{
    Scene s;
    QTemporaryDir elsewhere;
    TVyBlock().SaveToFile(elsewhere.filePath("outside.vdb"));
    s.dialogs.FileNames = {elsewhere.filePath("outside.vdb"), s.common.filePath("gate.vdb")};
    s.cmd->DoCommand("INSERT");
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text,
              QStringLiteral("You must select the file on the common subdir only !"));
    auto *insert = dynamic_cast<TVyBlockInsert *>(s.Placed());
    ASSERT_NE(insert, nullptr);
    // The block is named by its file name alone and inserted with no rotation and unit scales.
    EXPECT_EQ(insert->BlockName(), QStringLiteral("gate.vdb"));
    EXPECT_EQ(insert->Rotangle(), 0);
    EXPECT_EQ(insert->ScaleX(), 1);
    EXPECT_EQ(insert->ScaleY(), 1);
    // Cancelled: nothing.
    s.cmd->Clear();
    s.cmd->DoCommand("INSERT");
    // Both names are used up by now, and the second INSERT is expected to start nothing.
    EXPECT_EQ(s.cmd->StackCount(), 0);
}
