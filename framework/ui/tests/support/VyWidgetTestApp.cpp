/*
 * Provides one shared QApplication for the UI tests and a golden-image check. EnsureWidgetTestApp
 * creates the application on its first call, defaulting to the offscreen platform, and fixes the
 * font, wheel lines, locale and style so widgets render alike on each run. RegisterWidgetTestApp
 * adds a gtest environment whose SetUp calls it before the first test. ExpectMatchesUiGolden
 * compares a grabbed image with a stored PNG, or writes that PNG when the update variable is set.
 */
#include "VyWidgetTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QWidget>

#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

void EnsureWidgetTestApp()
{
    // Returns at once when a Qt application already exists, so only the first call sets anything
    // up.
    if (QCoreApplication::instance()) return;
    // A platform already chosen in the environment is kept; the variable has to be set before
    // QApplication is constructed to have any effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps a reference to argc and uses argv for as
    // long as it lives.
    static int argc = 1;
    static char name[] = "ui_test";
    static char *argv[] = {name, nullptr};
    // Made on the heap and never deleted, so the application lasts until the process exits.
    static QApplication *app = new QApplication(argc, argv);
    QFont font(VyTestFontFamily());
    font.setPixelSize(12);
    QApplication::setFont(font);
    QApplication::setWheelScrollLines(3);
    QLocale::setDefault(QLocale::c());  // "." and "," as the user's separators
    QApplication::setStyle(QStringLiteral("Fusion"));
    (void)app;
}

QImage GrabWidget(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void ExpectMatchesUiGolden(const QImage &image, const QString &name, int allowedPerTile)
{
    const QString path = QStringLiteral(USTRAVI_SOURCE_DIR "/framework/ui/tests/golden/") + name;
    // With the update variable set, the image becomes the new golden and the test is skipped
    // instead of compared.
    if (qEnvironmentVariableIsSet("USTRAVI_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // ASSERT_TRUE and GTEST_SKIP return from this function, so after a write the comparison
        // below does not run.
        ASSERT_TRUE(image.save(path));
        GTEST_SKIP() << "golden image written: " << path.toStdString();
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing golden image " << path.toStdString();
    TGoldenCheck check;
    check.AllowedPerTile = allowedPerTile;
    const TGoldenResult result = CompareWithGolden(image, golden, check);
    // On a mismatch, the actual image and the diff are saved under the build tree, named after the
    // golden's base name; for example dialog.png gives dialog_actual.png and dialog_diff.png.
    if (!result.Matches()) {
        const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/golden-diff/");
        QDir().mkpath(dir);
        const QString base = QFileInfo(name).completeBaseName();
        image.save(dir + base + QStringLiteral("_actual.png"));
        result.Diff.save(dir + base + QStringLiteral("_diff.png"));
    }
    std::string failures;
    for (const std::string &f : result.Failures) failures += f + "\n";
    // The expectation comes after the files are saved, so they exist when the failure is reported;
    // every failure line is joined into the message.
    EXPECT_TRUE(result.Matches()) << name.toStdString() << " differs:\n" << failures;
}

namespace {
class TWidgetAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureWidgetTestApp(); }
};
}  // namespace

bool RegisterWidgetTestApp()
{
    // The static runs the comma expression only once per program, even though each file that
    // includes the header calls this; gtest takes ownership of the environment.
    static const bool registered =
        (::testing::AddGlobalTestEnvironment(new TWidgetAppEnvironment), true);
    return registered;
}
