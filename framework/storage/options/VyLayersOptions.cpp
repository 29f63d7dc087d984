/*
 * Keeps the per-layer option entries of a map in insertion order and moves them to and from a
 * file. The file holds a header of settings, a counted list of entries, then a counted list of
 * strings. Loading parses into a scratch store and only then takes its contents over, so a read
 * that throws part way leaves the current contents untouched.
 */
#include "framework/storage/options/VyLayersOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/system/VySaveFile.h"

namespace {

// The fewest bytes an entry record can take: empty strings and font names.
constexpr int64_t MinEntrySize = 4 + 1 + 4 + 14 + 4 + 16 + 4 + 14 + 4 + 22 + 8 + 14 + 16 + 1 + 1 +
                                 8 + 8 + 1 + 8 + 8 + 1 + 4 + 1 + 4 + 3 + 1 + 4 + 22 + 3 + 4 + 2 +
                                 16 + 4;

}  // namespace

TVyLayerOptions *TVyLayersOptions::Add()
{
    // Each entry is told its store, so Owner() of every entry reaches the store that holds it.
    items_.push_back(std::make_unique<TVyLayerOptions>(this));
    return items_.back().get();
}

TVyLayerOptions *TVyLayersOptions::OptionsOfLayer(const QString &name) const
{
    // The scan is linear; with duplicate names, the earlier entry wins.
    for (const auto &o : items_)
        if (o->LayerName.compare(name, Qt::CaseInsensitive) == 0) return o.get();
    return nullptr;
}

void TVyLayersOptions::LoadFromFile(const QString &fileName)
{
    // A missing file is not an error: the store keeps what it had.
    if (!QFileInfo::exists(fileName)) return;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EVyFileError(QStringLiteral("Cannot open file %1").arg(fileName).toStdString());
    const QByteArray bytes = f.readAll();
    TVyMemoryStream s(bytes.constData(), bytes.size());
    LoadFromStream(s);
}

void TVyLayersOptions::LoadFromStream(TVyStream &s)
{
    // Read into a new store first, so a damaged file changes nothing.
    TVyLayersOptions read;
    read.SettingsText = ReadStrFromStream(s);
    read.SettingsValue = s.ReadInt32();
    for (uint8_t &b : read.SettingsBytes) b = s.ReadByte();
    read.SettingsText2 = ReadStrFromStream(s);
    read.SettingsText3 = ReadStrFromStream(s);
    const int32_t n = s.ReadInt32();
    // Before the loop, a count that the remaining bytes cannot hold at MinEntrySize per entry is
    // rejected, so a damaged count cannot drive a huge allocation.
    s.CheckAvailable(n, MinEntrySize);
    for (int32_t i = 0; i < n; ++i) read.Add()->LoadFromStream(s);
    const int32_t m = s.ReadInt32();
    s.CheckAvailable(m, 4);
    for (int32_t i = 0; i < m; ++i) read.SettingsStrings << ReadStrFromStream(s);

    // Add on the scratch store made it the owner of each entry. The owners are repointed here
    // because the scratch store is destroyed when this method returns.
    items_ = std::move(read.items_);
    for (auto &o : items_) o->owner_ = this;
    SettingsText = read.SettingsText;
    SettingsValue = read.SettingsValue;
    SettingsBytes = read.SettingsBytes;
    SettingsText2 = read.SettingsText2;
    SettingsText3 = read.SettingsText3;
    SettingsStrings = read.SettingsStrings;
}

void TVyLayersOptions::SaveToStream(TVyStream &s) const
{
    WriteStrToStream(SettingsText, s);
    s.WriteInt32(SettingsValue);
    for (uint8_t b : SettingsBytes) s.WriteByte(b);
    WriteStrToStream(SettingsText2, s);
    WriteStrToStream(SettingsText3, s);
    s.WriteInt32(int32_t(items_.size()));
    for (const auto &o : items_) o->SaveToStream(s);
    s.WriteInt32(int32_t(SettingsStrings.size()));
    for (const QString &t : SettingsStrings) WriteStrToStream(t, s);
}

void TVyLayersOptions::SaveToFile(const QString &fileName) const
{
    // Serialising into memory first means an exception from SaveToStream happens before the file
    // is touched. If opening, writing or committing fails, the error names the file.
    TVyMemoryStream s;
    SaveToStream(s);
    QSaveFile f(fileName);
    const QByteArray bytes = s.ToByteArray();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitSaveFile(f))
        throw EVyFileError(QStringLiteral("Cannot create file %1").arg(fileName).toStdString());
}
