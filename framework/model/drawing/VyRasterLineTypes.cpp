/*
 * Holds the process's raster line types: lookup by index, adding named types, drawing through an
 * indexed type, and saving and loading the file with its magic and version header. At static
 * initialization kRegistered hands the create and free functions to start-up. Create installs a
 * drawing hook that looks up the global collection on each call, so Free clears the hook before
 * destroying the collection.
 */
#include "framework/model/drawing/VyRasterLineTypes.h"

#include <QSaveFile>

#include "framework/model/drawing/VyLineStyleHooks.h"
#include "framework/model/system/VySaveFile.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/core/VyStream.h"

TVyRasterLineType *TVyRasterLineTypes::Items(int index) const
{
    // Negative or too large indexes give null, which makes DrawPolyline draw nothing.
    if (index < 0 || index >= Count()) return nullptr;
    return types_[size_t(index)].get();
}

TVyRasterLineType &TVyRasterLineTypes::Add(const QString &name)
{
    // The count is taken before the push, so the first unnamed type in an empty collection becomes
    // "Dash Pattern 0".
    const QString n = name.isEmpty() ? QStringLiteral("Dash Pattern %1").arg(Count()) : name;
    types_.push_back(std::make_unique<TVyRasterLineType>(n));
    return *types_.back();
}

TVyRasterLineType &TVyRasterLineTypes::AddFromBitmap(const QImage &bitmap, const QString &name)
{
    TVyRasterLineType &type = Add(name);
    type.LoadFromBitmap(bitmap);
    return type;
}

void TVyRasterLineTypes::DrawPolyline(int index, TVyDevicePoints points, TVyPartCounts partSizes,
                                      QPainter &canvas, const TVyGrapher *grapher, TColor color,
                                      int width, bool flow) const
{
    if (TVyRasterLineType *type = Items(index))
        type->DrawPolyline(points, partSizes, canvas, grapher, color, width, flow);
}

void TVyRasterLineTypes::SaveToStream(TVyStream &stream) const
{
    stream.WriteUInt16(FileMagic);
    stream.WriteUInt16(FileVersion);
    stream.WriteInt32(Count());
    for (const auto &t : types_) t->SaveToStream(stream);
}

void TVyRasterLineTypes::SaveToFile() const
{
    if (FileName.isEmpty()) return;
    TVyMemoryStream bytes;
    SaveToStream(bytes);
    // Written beside the old file and renamed over it.
    QSaveFile file(FileName);
    // A failed open, a short write or a failed commit each raise EVyFileError, and an uncommitted
    // QSaveFile leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(bytes.Memory()), bytes.Size()) != bytes.Size() ||
        !CommitSaveFile(file))
        throw EVyFileError("Cannot create file " + FileName.toStdString());
}

void TVyRasterLineTypes::LoadFromStream(TVyStream &stream)
{
    // Evaluation stops at the first test that fails: the version is read only when the magic
    // matches.
    if (stream.ReadUInt16() != FileMagic || stream.ReadUInt16() != FileVersion)
        throw EVyStreamError(SWrongRasterLineTypeFile);
    const int32_t count = stream.ReadInt32();
    // A line type takes at least 8 bytes (name length, pattern count).
    stream.CheckAvailable(count, 8);
    std::vector<std::unique_ptr<TVyRasterLineType>> types;
    types.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto t = std::make_unique<TVyRasterLineType>();
        t->LoadFromStream(stream);
        types.push_back(std::move(t));
    }
    // The collection is replaced only after every line type has loaded.
    types_ = std::move(types);
}

void TVyRasterLineTypes::LoadFromFile(const QString &fileName)
{
    TVyFileStream file(fileName, fmOpenRead);
    LoadFromStream(file);
    // Set only after a successful load, so a failed load keeps the earlier name that SaveToFile
    // writes to.
    FileName = fileName;
}

namespace {
std::unique_ptr<TVyRasterLineTypes> &Global()
{
    // A function-local static is constructed on first call, so it is ready even when called during
    // this file's static initialization.
    static std::unique_ptr<TVyRasterLineTypes> instance;
    return instance;
}

// Runs once at static initialization and registers the create and free callbacks under
// gsRasterLineTypes.
const bool kRegistered = [] {
    RegisterFrameworkGlobal(gsRasterLineTypes, CreateGlobalRasterLineTypes,
                            FreeGlobalRasterLineTypes);
    return true;
}();
}  // namespace

TVyRasterLineTypes *GlobalRasterLineTypes()
{
    return Global().get();
}

void CreateGlobalRasterLineTypes()
{
    Global() = std::make_unique<TVyRasterLineTypes>();
    // The hook captures nothing and looks up the global on every call, so after a reset it draws
    // nothing instead of using a freed collection.
    LineStyleHooks().DrawRasterLine = [](int index, TVyDevicePoints points, TVyPartCounts partSizes,
                                         QPainter &canvas, TVyGrapher *grapher, TColor color,
                                         int width, bool flow) {
        if (const TVyRasterLineTypes *types = GlobalRasterLineTypes())
            types->DrawPolyline(index, points, partSizes, canvas, grapher, color, width, flow);
    };
}

void FreeGlobalRasterLineTypes()
{
    // The hook is cleared before the reset, so no drawing can reach the collection while it is
    // being freed.
    LineStyleHooks().DrawRasterLine = nullptr;
    Global().reset();
}

void LinkRasterLineTypes() {}
