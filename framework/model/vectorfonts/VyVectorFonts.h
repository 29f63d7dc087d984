#pragma once
// TVyVectorFonts: the registry of stroke fonts that the vector-text
// entities take their glyphs from. One exists for the process, created at
// start-up with the fonts the program ships (compiled in under
// :/vectorfonts/); a registry without fonts leaves every vector text
// without a font (it keeps its settings and draws nothing).
//
// Font file (".vfn", our own): "VYVF", version byte 1, font count (i32),
// then each font (TVyVectorFont::SaveToStream); nothing may follow.

#include "framework/model/core/VyErrors.h"
#include "framework/model/vectorfonts/VyVectorFont.h"

#include <memory>
#include <vector>

class EVyVectorFontError : public EVyError {
public:
    using EVyError::EVyError;
};

inline constexpr const char *SWrongVectorFontFile = "Wrong file format for vector fonts";

class TVyVectorFonts {
public:
    static constexpr char FileMagic[4] = {'V', 'Y', 'V', 'F'};
    static constexpr uint8_t FileVersion = 1;

    TVyVectorFonts() = default;
    TVyVectorFonts(const TVyVectorFonts &) = delete;
    TVyVectorFonts &operator=(const TVyVectorFonts &) = delete;

    int Count() const { return int(FFonts.size()); }
    void Clear();
    // None when out of range.
    TVyVectorFont *Items(int index) const;
    // The default font when out of range.
    TVyVectorFont *FontOrDefault(int index);
    // Case-insensitive; the default font when absent.
    TVyVectorFont *ByName(const QString &name);
    // -1 when absent.
    int IndexOf(const TVyVectorFont *font) const;
    // The first font, cached on first success; none when empty.
    TVyVectorFont *DefaultFont();
    int Add(std::unique_ptr<TVyVectorFont> font);

    // One stroke from (0, 0) to (0.8, 0), an all-zero box (advance 0).
    static const TVyVectorChar &DefaultGlyph();

    // Reads every font first and takes them over only when the whole file
    // was read; any damage raises "Wrong file format for vector fonts" and
    // leaves the registry as it was.
    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream) const;
    // Raises EVyFileError when the file cannot be opened.
    void LoadFromFile(const QString &fileName);

private:
    std::vector<std::unique_ptr<TVyVectorFont>> FFonts;
    TVyVectorFont *FDefault = nullptr;
};

// None before start-up and after shutdown.
TVyVectorFonts *GlobalVectorFonts();
void CreateGlobalVectorFonts();
void FreeGlobalVectorFonts();
// Start-up calls it so that the module is always linked.
void LinkVectorFonts();
