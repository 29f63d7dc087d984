// The work-window fixture: a fresh copy of the sample river map "금강" in a
// temporary folder, settings and program data in that folder, the data
// module and the main window wired as the program wires them
// (TProgramWiring), the map open, and message boxes recorded. Any window
// of the work-window table opens through OpenRegistered as its menu entry
// opens it. Runs offscreen, and under Xvfb where the test is registered
// there too (ustravi_add_xvfb_test).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "framework/model/system/VyDialogs.h"

class QWidget;
class TDModule;
class TfrmMain;
class TProgramWiring;

class TWorkWindowFixture : public ::testing::Test {
protected:
    TWorkWindowFixture();
    ~TWorkWindowFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Opens the window of a registered name through the registry; selects
    // an entity first for windows that need one. None when it did not
    // open, and for a modal window: that one is cancelled by a timer once
    // it runs (ModalRan tells whether it ran under its name).
    QWidget *OpenRegistered(const QString &Name);
    bool ModalRan = false;
    // Delivers the deletions that closing windows posted (tests run no
    // event loop), so a closed window is gone before the next opening.
    static void FreeClosedWindows();
    // Quits as the program's exit does: the work windows close, then the
    // main window (which saves the map when it changed).
    void Quit();
    // Starts the program again after a Quit: a new main window, shown, on
    // the copy's map.
    void StartProgram();
    // Saves a picture of the widget under <build>/shell-screenshots/.
    static QString SaveScreenshot(QWidget &Widget, const QString &FileName);

    QTemporaryDir Work;
    QString MapPath;  // the copy's map document
    TVyRecordingDialogs Dialogs;
    std::unique_ptr<TVyDialogsScope> DialogsScope;
    std::unique_ptr<TDModule> Data;
    std::unique_ptr<TfrmMain> Main;
    std::unique_ptr<TProgramWiring> Wiring;
};
