// The AccuSnap toolbox and settings dialog with real clicks: the toggle
// switches snapping, each kind button sets the one-shot kind while it is
// down, the picture shows the kind in force, and OK of the dialog writes
// the settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "framework/ui/snapping/VyAccuSnapSettings.h"
#include "framework/ui/snapping/VyAccuSnapToolbox.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/snapping/VyAccuSnap.h"

namespace {

bool SameImage(const QLabel &label, const QImage &image)
{
    return label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32) ==
           image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(AccuSnapToolbox, TheToggleAndTheKindButtonsDriveAccuSnap)
{
    EnsureWidgetTestApp();
    TVyCmdLine cmd;
    int before = 0;
    cmd.OnAccuSnapChange = [&](void *) { ++before; };
    TVyAccuSnap &snap = *cmd.AccuSnap();
    {
        TfrmAccuSnap box(&cmd);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(box.ToggleButton()->isChecked());
        // For looking at: the toolbox as it shows (in the test's folder).
        GrabWidget(box).save(QStringLiteral("accusnap_toolbox.png"));
        QTest::mouseClick(box.ToggleButton(), Qt::LeftButton);
        EXPECT_FALSE(snap.Enabled());
        EXPECT_FALSE(box.ToggleButton()->isChecked());
        EXPECT_EQ(before, 1);  // the handler that was there still hears
        QTest::mouseClick(box.ToggleButton(), Qt::LeftButton);
        EXPECT_TRUE(snap.Enabled());

        for (int k = 0; k < OsnapSettingCount; ++k) {
            SCOPED_TRACE(k);
            const auto kind = TVyOSNAPSetting(k);
            QToolButton *b = box.KindButton(kind);
            EXPECT_EQ(b->toolTip(), QString(OsnapCaptions[k]));
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(snap.OverrideOsnapSetting(), kind);
            EXPECT_TRUE(snap.OverrideActive());
            EXPECT_EQ(snap.CurrentOsnapSetting(), kind);
            for (int j = 0; j < OsnapSettingCount; ++j)
                EXPECT_EQ(box.KindButton(TVyOSNAPSetting(j))->isChecked(), j == k);
            EXPECT_TRUE(SameImage(*box.KindPicture(), SnapKindImage(kind)));
            // Up again: the standing kind is back.
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_FALSE(snap.OverrideActive());
            EXPECT_EQ(snap.CurrentOsnapSetting(), osEndPoint);
            EXPECT_FALSE(b->isChecked());
            EXPECT_TRUE(SameImage(*box.KindPicture(), SnapKindImage(osEndPoint)));
        }
        // A click in the view ends the one-shot kind; the button comes up.
        QTest::mouseClick(box.KindButton(osCenter), Qt::LeftButton);
        snap.SetOverrideActive(false);
        EXPECT_FALSE(box.KindButton(osCenter)->isChecked());
    }
    // The toolbox gone, the command line's handler is the one it had.
    const int n = before;
    snap.SetOsnapSetting(osNearest);
    EXPECT_EQ(before, n + 1);
}

TEST(AccuSnapToolbox, TheSettingsDialogWritesTheSettingsOnOk)
{
    EnsureWidgetTestApp();
    TVyCmdLine cmd;
    TVyAccuSnap &snap = *cmd.AccuSnap();
    snap.VertexRefs().Add(nullptr, 1, {0, 0}, 0);
    TfrmAccuSnapSetts dlg(&cmd);
    EXPECT_TRUE(dlg.EnabledBox()->isChecked());
    EXPECT_EQ(dlg.SensitivityEdit()->value(), 100);
    EXPECT_EQ(dlg.KindBox()->count(), OsnapSettingCount);
    EXPECT_EQ(dlg.KindBox()->itemText(osKeyPoint), "KeyPoint");
    EXPECT_EQ(dlg.KindBox()->currentIndex(), int(osEndPoint));
    EXPECT_EQ(dlg.DivisorEdit()->text(), "2");
    const struct {
        const char *divisor;
        int expected;
    } divisors[] = {{"3.6", 4}, {"x", 4}, {"0", 1}, {"1e9", 255}, {"5", 5}};
    for (const auto &d : divisors) {
        dlg.DivisorEdit()->setText(d.divisor);
        dlg.Apply();
        EXPECT_EQ(snap.SnapDivisor, d.expected) << d.divisor;
    }
    dlg.EnabledBox()->setChecked(false);
    dlg.SensitivityEdit()->setValue(40);
    dlg.KindBox()->setCurrentIndex(osBisector);
    EXPECT_EQ(snap.VertexRefs().Count(), 1);
    dlg.VertexSnapBox()->setChecked(false);
    dlg.Apply();
    EXPECT_FALSE(snap.Enabled());
    EXPECT_EQ(snap.Sensitivity, 40);
    EXPECT_EQ(snap.OsnapSetting(), osBisector);
    EXPECT_FALSE(snap.VertexSnapEnabled);
    EXPECT_EQ(snap.VertexRefs().Count(), 0);
}
