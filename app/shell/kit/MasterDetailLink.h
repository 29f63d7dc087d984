// Master and detail: whenever the master's current row changes (or its rows
// are read again), the detail query is closed, each of its parameters takes
// the value of the master row's field of the same name (or of the field the
// map names), and the detail is opened again; with no master row the detail
// stays closed. A parameter without a master field stays null.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class TQueryTableModel;

class TMasterDetailLink : public QObject {
public:
    // FieldOfParam: detail parameter -> master field, for parameters whose
    // master field has another name ("S_CODE" for ":BANK_CODE").
    TMasterDetailLink(TQueryTableModel *Master, TQueryTableModel *Detail,
                      QHash<QString, QString> FieldOfParam = {}, QObject *Parent = nullptr);

    // Reopens the detail from the master's current row now.
    void Follow();
    // While disabled the detail is left alone (a window closing its queries).
    void SetEnabled(bool Enabled) { enabled_ = Enabled; }
    // A failing detail query: the text of the error (default: none shown).
    std::function<void(const QString &)> OnError;

private:
    TQueryTableModel *master_;
    TQueryTableModel *detail_;
    QHash<QString, QString> fieldOfParam_;
    bool enabled_ = true;
};
