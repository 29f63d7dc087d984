// Steps the register window tests take as a user does: a window of the
// window table shown and exposed, a page chosen by its tab, a grid row
// clicked in its first visible column.
#pragma once

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/RegisterWindow.h"

// The window an opening gave, as W, once it is exposed (null, with a
// failure, when it is not a W).
template <class W> W *ShownWindow(QWidget *opened, const char *name)
{
    auto *w = dynamic_cast<W *>(opened);
    EXPECT_NE(w, nullptr) << name;
    if (w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    QApplication::processEvents();
    return w;
}

inline void ClickTab(TRegisterWindow &w, int index)
{
    QTabBar *bar = w.Pages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(w.CurrentPage(), index);
}

// The centre of a row's first visible cell.
inline QPoint RowPoint(TDataGrid *grid, int row)
{
    int column = 0;
    while (grid->isColumnHidden(column)) ++column;
    const QModelIndex at = grid->model()->index(row, column);
    grid->scrollTo(at);
    return grid->visualRect(at).center();
}
