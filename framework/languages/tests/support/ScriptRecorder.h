// A script context for tests: records what the statements send, the
// entities added to the "current layer", attribute values and layers.
#pragma once

#include "framework/languages/script/ScrContext.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// One entry for each entity that AddEntity accepts, taken at that moment. It keeps the kind, the
// points, the saved record for decoding later, and the default vector font name current at that
// time.
struct TAddedEntity {
    TVyEntityID kind;
    TVyPointArray points;
    QByteArray record;  // SaveToStream of the entity
    int members = -1;   // members of a test group
    QString penFont;    // the default vector font name when it was added
};

// Each Send and Set call appends one line to log. A test can then compare the whole ordered
// sequence of effects as one joined string.
class TScriptRecorder : public TVyScrContext {
public:
    bool commandLine = false;
    // When false, AddEntity refuses every entity, as if there were no current layer. Nothing is
    // then logged or stored.
    bool hasLayer = true;
    QStringList log;
    std::vector<TAddedEntity> added;
    // If left empty, EscapePressed answers false.
    std::function<bool()> escape;
    // If left empty, every added entity records -1 members.
    std::function<int(TVyEntity &)> memberCount;

    bool HasCommandLine() override { return commandLine; }
    void SendPoint(const TVyPoint &p) override
    {
        log << QStringLiteral("point %1 %2").arg(p.X).arg(p.Y);
    }
    void SendRelativePoint(double dx, double dy) override
    {
        log << QStringLiteral("relative %1 %2").arg(dx).arg(dy);
    }
    void SendPolarPoint(double d, double a) override
    {
        log << QStringLiteral("polar %1 %2").arg(d).arg(a);
    }
    void SendVector(const TVyVector &v) override
    {
        QString text = QStringLiteral("vector");
        for (int i = 0; i < v.Count(); ++i)
            text += QStringLiteral(" %1,%2").arg(v[i].X).arg(v[i].Y);
        // Each part is logged as ; followed by the index of its first point, for example ;0 ;2.
        for (int i = 0; i < v.Parts().Count(); ++i)
            text += QStringLiteral(" ;%1").arg(v.Parts()[i]);
        log << text;
    }
    void SetInputNumber(double v) override { log << QStringLiteral("number %1").arg(v); }
    void SetInputString(const QString &s) override { log << QStringLiteral("string ") + s; }
    // Saves the entity into a memory stream, so tests can load the record into a fresh entity and
    // read its styles back.
    bool AddEntity(TVyEntity &e) override
    {
        if (!hasLayer) return false;
        TVyMemoryStream s;
        e.SaveToStream(s);
        added.push_back({e.EntityID(), e.Points().ToArray(), s.ToByteArray(),
                         memberCount ? memberCount(e) : -1, GlobalPreferences().DefaultFont.Name});
        log << QStringLiteral("add %1").arg(int(e.EntityID()));
        return true;
    }
    void RepaintRect(const TVyRect &) override { log << QStringLiteral("repaint"); }
    void WriteAttribute(const QString &f, const QString &v) override
    {
        log << QStringLiteral("attr %1=%2").arg(f, v);
    }
    void CreateLayer(const QString &name, const QStringList *lines) override
    {
        // A null field list is logged as -. Otherwise the field lines are joined with |.
        log << QStringLiteral("layer %1 %2")
                   .arg(name, lines ? lines->join(QLatin1Char('|')) : QStringLiteral("-"));
    }
    void SetCurrentLayerByName(const QString &name) override
    {
        log << QStringLiteral("active ") + name;
    }
    bool EscapePressed() override { return escape && escape(); }
};
