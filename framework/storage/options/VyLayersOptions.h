// TVyLayersOptions: the per-layer display options of one map, kept in the
// binary ".opt" file beside the map document (the document's name with
// ".opt" as extension). Little-endian, packed; strings are an int32 length
// and that many CP949 bytes. Every count and length read is checked
// against what remains before anything is allocated; a damaged file raises
// EVyStreamError and leaves the store as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/storage/options/VyLayerOptions.h"

class TVyStream;

class TVyLayersOptions {
public:
    TVyLayersOptions() = default;

    QString SettingsText;
    int32_t SettingsValue = 15;
    std::array<uint8_t, 5> SettingsBytes{1, 4, 1, 0, 0};
    QString SettingsText2;
    QString SettingsText3;
    QStringList SettingsStrings;

    int Count() const { return int(items_.size()); }
    TVyLayerOptions *Items(int index) const { return items_.at(size_t(index)).get(); }
    // A new entry with the defaults, appended (its LayerName is empty).
    TVyLayerOptions *Add();
    void Clear() { items_.clear(); }
    // The first entry whose LayerName equals name ignoring case, or none.
    TVyLayerOptions *OptionsOfLayer(const QString &name) const;

    // Nothing when the file does not exist.
    void LoadFromFile(const QString &fileName);
    void LoadFromStream(TVyStream &stream);
    // Written through a temporary file renamed over the old one.
    void SaveToFile(const QString &fileName) const;
    void SaveToStream(TVyStream &stream) const;

private:
    std::vector<std::unique_ptr<TVyLayerOptions>> items_;
};
