/*
 * Builds read-only record panels. RecordGroup makes a group box with one form row per TRecordRow,
 * each field a data edit on the model, and names each edit after its field. AddRecordTab stacks
 * such groups in a scrolled tab.
 */
#include "app/registers/common/RecordPanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/shell/kit/DataEdits.h"

QGroupBox *RecordGroup(TQueryTableModel *Model, const QString &Title,
                       const std::vector<TRecordRow> &Rows, QWidget *Parent)
{
    auto *group = new QGroupBox(Title, Parent);
    auto *form = new QFormLayout(group);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(3);
    for (const TRecordRow &r : Rows) {
        if (r.Memo) {
            // A memo row binds only its first field; a row with no fields gets an empty name.
            auto *memo = new TDbMemo(Model, r.Fields.value(0), group);
            memo->setObjectName(r.Fields.value(0));
            memo->setMaximumHeight(56);
            form->addRow(r.Caption, memo);
            continue;
        }
        auto *line = new QWidget(group);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(3);
        // Each edit stretches equally. A word follows field i only when Words has a non-empty
        // entry at i, so Words may be shorter than Fields.
        for (int i = 0; i < r.Fields.size(); ++i) {
            auto *edit = new TDbEdit(Model, r.Fields[i], r.Format, line);
            edit->setObjectName(r.Fields[i]);
            h->addWidget(edit, 1);
            if (i < r.Words.size() && !r.Words[i].isEmpty())
                h->addWidget(new QLabel(r.Words[i], line));
        }
        form->addRow(r.Caption, line);
    }
    return group;
}

void AddRecordTab(QTabWidget *Tabs, const QString &Caption, const std::vector<QWidget *> &Groups)
{
    auto *inner = new QWidget;
    auto *v = new QVBoxLayout(inner);
    for (QWidget *g : Groups) v->addWidget(g);
    // The stretch keeps the groups at the top of a tall tab.
    v->addStretch(1);
    auto *scroll = new QScrollArea(Tabs);
    // setWidget reparents the inner widget to the scroll area; resizable makes it follow the
    // viewport's width.
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Tabs->addTab(scroll, Caption);
}
