// The process's symbol and line-type libraries: created at start-up with
// the libraries the program ships (compiled in under :/symbols/), and the
// line-type library registered as the drawing of negative pen styles.

#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyLineStyleHooks.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyStartup.h"

#include <QFile>

namespace {
std::unique_ptr<TVySymbols> &Symbols()
{
    static std::unique_ptr<TVySymbols> instance;
    return instance;
}

std::unique_ptr<TVyLineTypes> &LineTypes()
{
    static std::unique_ptr<TVyLineTypes> instance;
    return instance;
}

// The shipped library, when it is compiled in; the built-in default stays
// when it is not.
void LoadShipped(TVySymbols &library, const QString &resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) return;  // not generated yet (first build of the generator)
    TVyMemoryStream s(bytes);
    library.LoadFromStream(s);
}

const bool kRegistered = [] {
    RegisterFrameworkGlobal(gsSymbols, CreateGlobalSymbols, FreeGlobalSymbols);
    RegisterFrameworkGlobal(gsLineTypes, CreateGlobalLineTypes, FreeGlobalLineTypes);
    return true;
}();
}  // namespace

TVySymbols *GlobalSymbols()
{
    return Symbols().get();
}

TVyLineTypes *GlobalLineTypes()
{
    return LineTypes().get();
}

void CreateGlobalSymbols()
{
    Symbols() = std::make_unique<TVySymbols>();
    LoadShipped(*Symbols(), QStringLiteral(":/symbols/symbols.vs2"));
}

void FreeGlobalSymbols()
{
    Symbols().reset();
}

void CreateGlobalLineTypes()
{
    LineTypes() = std::make_unique<TVyLineTypes>();
    LoadShipped(*LineTypes(), QStringLiteral(":/symbols/linetypes.vl2"));
    TVyLineStyleHooks &hooks = LineStyleHooks();
    hooks.LineTypeCount = [] { return GlobalLineTypes() ? GlobalLineTypes()->Count() : 0; };
    hooks.DrawAlong = [](int index, const TVyVector &vector, QPainter &canvas, const TVyRect &clip,
                         TVyGrapher &grapher, const TVyPenTool &pen, const TVyMatrix &matrix,
                         TVyDrawMode mode) {
        TVyLineTypes *types = GlobalLineTypes();
        if (!types || index < 0 || index >= types->Count()) return;
        types->LineType(index).DrawAlong(vector, pen, grapher, canvas, clip, matrix, mode, nullptr);
    };
}

void FreeGlobalLineTypes()
{
    LineStyleHooks().LineTypeCount = nullptr;
    LineStyleHooks().DrawAlong = nullptr;
    LineTypes().reset();
}

void LinkSymbolLibraries() {}
