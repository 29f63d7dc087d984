// TVyProjector: a non-visual component holding cartographic projection
// parameters as PROJ-style "name=value" lines. It owns a TVyGeoConvert
// (whose own list keeps its four default lines) and its Params list.
#pragma once

#include "framework/storage/projection/VyProjectParam.h"

#include <QString>
#include <QStringList>

#include <memory>

class TVyProjector {
public:
    // Creates the converter and an empty Params list, then CheckParams.
    TVyProjector();

    const QStringList &Params() const { return params_; }
    // Copies the lines.
    void SetParams(const QStringList &lines) { params_ = lines; }
    // The framework's version caption; writing it does nothing.
    QString About() const;
    void SetAbout(const QString &) {}

    // Puts in what is missing: "units=m" and "ellps=WGS84" first, and
    // "proj=utm" first with "zone=12" appended when there is no proj
    // line (and no zone line). True only when nothing was inserted.
    bool CheckParams();

    TVyGeoConvert &GeoConvert() { return *convert_; }

private:
    QStringList params_;
    std::unique_ptr<TVyGeoConvert> convert_;
};
