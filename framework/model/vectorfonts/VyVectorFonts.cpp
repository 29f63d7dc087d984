/*
 * Owns the list of loaded stroke fonts and the process-wide registry built from a compiled-in
 * resource. FDefault points into FFonts, so every step that replaces or empties FFonts also resets
 * it, and DefaultFont fills it lazily again. Loading reads every font into a local list first and
 * commits only when the whole stream was used up. Any framework error during the read becomes a
 * single EVyVectorFontError. Start-up reaches the registry through the functions registered in
 * kRegistered.
 */
#include "framework/model/vectorfonts/VyVectorFonts.h"

#include "framework/model/core/VyStream.h"
#include "framework/model/system/VyStartup.h"

#include <QFile>

#include <cstring>

void TVyVectorFonts::Clear()
{
    // FDefault points into FFonts, so it has to go before the fonts are destroyed.
    FDefault = nullptr;
    FFonts.clear();
}

TVyVectorFont *TVyVectorFonts::Items(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return FFonts[size_t(index)].get();
}

TVyVectorFont *TVyVectorFonts::FontOrDefault(int index)
{
    if (TVyVectorFont *f = Items(index)) return f;
    return DefaultFont();
}

TVyVectorFont *TVyVectorFonts::ByName(const QString &name)
{
    for (const auto &f : FFonts)
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return DefaultFont();
}

int TVyVectorFonts::IndexOf(const TVyVectorFont *font) const
{
    if (!font) return -1;
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].get() == font) return int(i);
    return -1;
}

TVyVectorFont *TVyVectorFonts::DefaultFont()
{
    // The cache is filled on the first call that finds fonts, and stays null while the list is
    // empty.
    if (!FDefault && !FFonts.empty()) FDefault = FFonts.front().get();
    return FDefault;
}

int TVyVectorFonts::Add(std::unique_ptr<TVyVectorFont> font)
{
    if (!font) return -1;
    FFonts.push_back(std::move(font));
    return Count() - 1;
}

const TVyVectorChar &TVyVectorFonts::DefaultGlyph()
{
    // Built once, on the first call, and shared for the life of the process.
    static const std::unique_ptr<TVyVectorChar> glyph = [] {
        auto g = std::make_unique<TVyVectorChar>();
        g->Strokes().AddPoint2D(0, 0);
        g->Strokes().AddPoint2D(0.8, 0);
        return g;
    }();
    return *glyph;
}

// ---------------------------------------------------------------- file

void TVyVectorFonts::SaveToStream(TVyStream &s) const
{
    s.WriteBuffer(FileMagic, 4);
    s.WriteByte(FileVersion);
    s.WriteInt32(Count());
    for (const auto &f : FFonts) f->SaveToStream(s);
}

void TVyVectorFonts::LoadFromStream(TVyStream &s)
{
    std::vector<std::unique_ptr<TVyVectorFont>> read;
    try {
        char magic[4];
        s.ReadBuffer(magic, 4);
        if (std::memcmp(magic, FileMagic, 4) != 0 || s.ReadByte() != FileVersion)
            throw EVyStreamError(SStreamReadError);
        const int32_t count = s.ReadInt32();
        // A font takes at least its name length and two counts.
        s.CheckAvailable(count, 12);
        for (int32_t i = 0; i < count; ++i) {
            auto font = std::make_unique<TVyVectorFont>();
            font->LoadFromStream(s);
            read.push_back(std::move(font));
        }
        // Trailing bytes count as damage, just like a short file.
        if (s.Remaining() != 0) throw EVyStreamError(SStreamReadError);
    } catch (const EVyError &) {
        // Errors from nested reads all surface as the one vector-font error.
        throw EVyVectorFontError(SWrongVectorFontFile);
    }
    FFonts = std::move(read);
    // The old fonts are gone, so the cached default must be chosen again.
    FDefault = nullptr;
}

void TVyVectorFonts::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EVyFileError("Cannot open file " + fileName.toStdString());
    // Reads the whole file into memory, so parsing never touches the file again.
    TVyMemoryStream s(f.readAll());
    LoadFromStream(s);
}

// ---------------------------------------------------------------- global

namespace {
std::unique_ptr<TVyVectorFonts> &Global()
{
    // The instance lives inside a function, so it exists before kRegistered's initializer runs.
    static std::unique_ptr<TVyVectorFonts> instance;
    return instance;
}

const bool kRegistered = [] {
    // Runs during static initialization of this module. LinkVectorFonts is what keeps the module
    // in the link.
    RegisterFrameworkGlobal(gsVectorFonts, CreateGlobalVectorFonts, FreeGlobalVectorFonts);
    return true;
}();
}  // namespace

TVyVectorFonts *GlobalVectorFonts()
{
    return Global().get();
}

void CreateGlobalVectorFonts()
{
    Global() = std::make_unique<TVyVectorFonts>();
    QFile f(QStringLiteral(":/vectorfonts/fonts.vfn"));
    // A resource that is missing or empty leaves an empty registry. A damaged one throws from
    // LoadFromStream.
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) return;  // not generated yet (first build of the generator)
    TVyMemoryStream s(bytes);
    Global()->LoadFromStream(s);
}

void FreeGlobalVectorFonts()
{
    // GlobalVectorFonts returns null from here on.
    Global().reset();
}

void LinkVectorFonts() {}
