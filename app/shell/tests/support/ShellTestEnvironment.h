// The river program's window tests: one QApplication (offscreen unless a
// platform is set, NanumGothic), the program's services as the program
// installs them (InstallProgramServices, with the table engine from the
// build), and the framework started for the whole test program.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QString>

#include "app/shell/kit/StartupWiring.h"
#include "framework/model/system/VyStartup.h"

// The sample river map "금강" as the build makes it.
inline const QString kSample =
    QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/") + QStringLiteral("금강");

class TShellTestEnvironment : public ::testing::Environment {
public:
    // name: the test program's name, its QApplication's argv[0].
    explicit TShellTestEnvironment(const char *name) : name_(name) {}
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char *argv[] = {const_cast<char *>(name_), nullptr};
        static QApplication *app = new QApplication(argc, argv);
        (void)app;
        QApplication::setFont(QFont(QStringLiteral("NanumGothic")));
        InstallProgramServices(QStringLiteral(USTRAVI_BINARY_DIR "/tablelib"));
        StartFramework();
    }
    void TearDown() override { StopFramework(); }

private:
    const char *name_;
};
