// The river program's window tests: one QApplication (offscreen unless a
// platform is set, NanumGothic), the table engine from the build, the
// vector text reader and the default action, and the framework started for
// the whole test program. Header only: the shell's test programs link no
// shared test code.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QString>

#include "framework/languages/expr/VectorText.h"
#include "framework/model/system/VyStartup.h"
#include "framework/storage/tables/VyTableLibraryStartup.h"
#include "framework/view/actions/VyDefaultActionInstall.h"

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
        RegisterTableLibrary(QStringLiteral(USTRAVI_BINARY_DIR "/tablelib"));
        InstallVectorTextParser();
        InstallTheDefaultAction();
        StartFramework();
    }
    void TearDown() override { StopFramework(); }

private:
    const char *name_;
};
