// The read-only record panels of the registers: labelled rows of data
// edits bound to a page's current row, grouped under a caption. A row may
// hold several fields side by side (a parcel number's main and sub number,
// a period's start and end) with a word between or after them.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include "app/shell/kit/DisplayFormat.h"

class QGroupBox;
class QTabWidget;
class QWidget;
class TQueryTableModel;

struct TRecordRow {
    TRecordRow(QString Caption_, QStringList Fields_, QStringList Words_ = {}, bool Memo_ = false,
               TDisplayFormat Format_ = {})
        : Caption(std::move(Caption_)), Fields(std::move(Fields_)), Words(std::move(Words_)),
          Memo(Memo_), Format(Format_)
    {}
    QString Caption;
    QStringList Fields;     // shown left to right
    QStringList Words;      // after each field ("부터", "까지", "원", ...); may be shorter
    bool Memo = false;      // one multi-line field
    TDisplayFormat Format;  // of every field of the row
};

// A group box (no frame title when Title is empty) with one labelled line
// per row.
QGroupBox *RecordGroup(TQueryTableModel *Model, const QString &Title,
                       const std::vector<TRecordRow> &Rows, QWidget *Parent);

// A tab holding the groups one under the other, scrolled when they do not fit.
void AddRecordTab(QTabWidget *Tabs, const QString &Caption, const std::vector<QWidget *> &Groups);
