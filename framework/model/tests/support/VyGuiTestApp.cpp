#include "VyGuiTestApp.h"

#include <QFont>
#include <QGuiApplication>

void EnsureGuiTestApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "model_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("NanumGothic")));
    (void)app;
}
