/*
 * Sets up one offscreen QGuiApplication for the tests and loads the test font from a fixed file
 * path the first time it is asked for. Later calls reuse both the application and the font family,
 * and a missing font file stops the run instead of letting text fall back to another font.
 */
#include "VyGuiTestApp.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr const char *TestFontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
}

QString VyTestFontFamily()
{
    // The static is built on the first call only; later calls return the cached family.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(TestFontFile));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            std::fprintf(stderr,
                         "The tests' font %s is missing (tools/setup installs fonts-nanum)\n",
                         TestFontFile);
            std::abort();
        }
        return families.front();
    }();
    return family;
}

void EnsureGuiTestApp()
{
    // An existing application is reused, so only the first call builds one.
    if (QCoreApplication::instance()) return;
    // A platform already set in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QGuiApplication keeps referring to them for its whole life.
    static int argc = 1;
    static char name[] = "model_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    // The font is set after the application exists, which VyTestFontFamily needs.
    QGuiApplication::setFont(QFont(VyTestFontFamily()));
    (void)app;
}
