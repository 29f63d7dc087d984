// TLayerNaming: how the panels turn a layer's code into the name the user
// sees and back. The program answers from the map database's LAYER table
// (LayerNameByCode, LayerCodeByName); either function answers its
// argument when the table does not know it.
#pragma once

#include <QString>

#include <functional>

struct TLayerNaming {
    std::function<QString(const QString &Code)> NameByCode;
    std::function<QString(const QString &Name)> CodeByName;

    QString Name(const QString &code) const { return NameByCode ? NameByCode(code) : code; }
    QString Code(const QString &name) const { return CodeByName ? CodeByName(name) : name; }
};

// The map database's look-ups.
TLayerNaming DatabaseLayerNaming();
