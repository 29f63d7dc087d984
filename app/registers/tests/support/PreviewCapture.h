// A register's print read back: the button is pressed on its left part (not
// on its menu arrow), the modal report preview it opens is written as PDF
// (Folder/Shot.pdf), read back with pdftotext -layout, its first page saved
// as a picture under <build>/shell-screenshots/, and closed with its button.
#pragma once

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportOutput.h"
#include "framework/ui/reports/VyReportPreview.h"

struct TPrintedForm {
    bool Previewed = false;
    int Pages = 0;
    double Zoom = 0;
    QString Layout;  // the text as pdftotext lays it out
    QString Text;    // the text without blanks (letter-spaced captions compare)
};

inline TPrintedForm PressAndReadPreview(QToolButton *Button, const QString &Folder,
                                        const QString &Shot, int PictureDpi = 40)
{
    TPrintedForm seen;
    QTimer::singleShot(0, [&] {
        auto *preview = dynamic_cast<TVyReportPreview *>(QApplication::activeModalWidget());
        if (!preview) return;
        seen.Previewed = true;
        seen.Pages = preview->Document().PageCount();
        seen.Zoom = preview->Zoom();
        const QString pdf = Folder + QStringLiteral("/") + Shot + QStringLiteral(".pdf");
        EXPECT_TRUE(VyWriteReportPdf(preview->Document(), pdf));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        seen.Layout = QString::fromUtf8(p.readAllStandardOutput());
        seen.Text = QString(seen.Layout).remove(QRegularExpression(QStringLiteral("\\s")));
        preview->Document()
            .PageImage(0, PictureDpi)
            .save(QStringLiteral(USTRAVI_BINARY_DIR "/shell-screenshots/") + Shot +
                  QStringLiteral(".png"));
        QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("btnClose")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(4, Button->height() / 2));
    return seen;
}
