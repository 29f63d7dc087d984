// Projection parameters as PROJ-style "name=value" lines, and their typed
// reading. TVyGeoConvert keeps its own parameter list (the four defaults
// "units=m", "ellps=WGS84", "proj=utm", "zone=12") with a TVyProjectParam
// over it; TVyProjectParam reads values of that list by parameter name.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TVyGeoConvert;

class TVyProjectParam {
public:
    explicit TVyProjectParam(TVyGeoConvert &convert) : convert_(convert) {}

    // The value is not empty.
    bool IsDefined(const QString &name) const;
    // 0 for an empty value; an invalid integer raises EVyError.
    int AsInteger(const QString &name) const;
    // 0 for an empty value or a text that is not a number.
    double AsFloat(const QString &name) const;
    // The value equals "t", without regard to case.
    bool AsBoolean(const QString &name) const;
    // 0 for an empty value, else DMSToRadians of it.
    double AsAngle(const QString &name) const;

private:
    QString Value(const QString &name) const;
    TVyGeoConvert &convert_;
};

class TVyGeoConvert {
public:
    TVyGeoConvert();
    QStringList &Params() { return params_; }
    const QStringList &Params() const { return params_; }
    TVyProjectParam &Param() { return *param_; }

private:
    QStringList params_;
    std::unique_ptr<TVyProjectParam> param_;
};

// The value of the line "name=..." of lines (first match, name compared
// without regard to case); empty when there is none.
QString ParamValue(const QStringList &lines, const QString &name);
// True when a line is named name.
bool HasParam(const QStringList &lines, const QString &name);

// An angle text in radians: a plain number is degrees; a number ending in
// "R" is radians; otherwise degrees "D", minutes "'" and seconds '"'
// fields, a leading sign or a trailing N/E/S/W hemisphere letter.
double DMSToRadians(const QString &text);
