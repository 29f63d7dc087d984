// Real input for the analysis tests: text typed into an edit, and a
// polygon drawn on the main map with the mouse (clicks at the corners,
// Return to finish).
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include "app/shell/tests/support/TypeText.h"
#include "framework/model/core/VyTypes.h"
#include "framework/view/views/VyDrawBox.h"

inline void ReplaceText(QLineEdit *Edit, const QString &Text)
{
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    TypeText(Edit, Text);
}

inline QPoint ViewPixel(TVyDrawBox &View, const TVyPoint &P)
{
    const TPoint d = View.Grapher().WorldToScreen(P);
    return QPoint(d.X, d.Y) + View.ClientRect().topLeft();
}

inline void DrawPolygonOnMap(TVyDrawBox &View, const std::vector<TVyPoint> &Corners)
{
    for (const TVyPoint &p : Corners) {
        const QPoint at = ViewPixel(View, p);
        QTest::mouseMove(&View, at);
        QTest::mouseClick(&View, Qt::LeftButton, {}, at);
    }
    QTest::keyClick(&View, Qt::Key_Return);
    QApplication::processEvents();
}
