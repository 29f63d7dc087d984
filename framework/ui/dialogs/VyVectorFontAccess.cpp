/*
 * Keeps one process-wide TVyVectorFontAccess, built on first use from the registry font lister and
 * sample drawer. Tests may assign other functions, and ResetVectorFontAccess assigns the registry
 * pair again.
 */
#include "framework/ui/dialogs/VyVectorFontAccess.h"

#include <QPainter>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

namespace {

QStringList RegistryFontNames()
{
    QStringList names;
    if (TVyVectorFonts *fonts = GlobalVectorFonts())
        for (int i = 0; i < fonts->Count(); ++i) names << fonts->Items(i)->Name();
    return names;
}

// The sample as a fitted vector text filling the box of its line, the
// grapher's view being that box shown in rect.
void DrawRegistrySample(QPainter &canvas, const QRect &rect, const QString &fontName,
                        const QString &text, double heightPoints, TColor color)
{
    TVyVectorFonts *fonts = GlobalVectorFonts();
    if (!fonts || fonts->Count() == 0 || rect.isEmpty()) return;
    TVyVectorFont *font = fonts->ByName(fontName);
    if (!font) return;
    // The line's extent in font units becomes the grapher's window and rect becomes its viewport,
    // so the whole line maps onto rect. An extent with no width or no height draws nothing.
    const TVyRect box = font->GetLineExtent(text, 0.1);
    if (!(box.X2 > box.X1) || !(box.Y2 > box.Y1)) return;
    TVyGrapher grapher(false);
    grapher.SetResolutionsFromDevice(*canvas.device());
    grapher.SetViewport(rect.left(), rect.top(), rect.left() + rect.width(),
                        rect.top() + rect.height());
    grapher.SetWindow(box.X1, box.X2, box.Y1, box.Y2);
    TVyFittedVectorText sample(TVyPoint{box.X1, box.Y2}, text,
                               grapher.ScreenFloatDistToWorldY(heightPoints), box.X2 - box.X1, 0);
    sample.SetFont(font);
    sample.SetColor(color);
    sample.UpdateExtension();
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    sample.Draw(grapher, canvas, grapher.Window(), dmNormal, nullptr);
    canvas.restore();
}

}  // namespace

TVyVectorFontAccess &VectorFontAccess()
{
    static TVyVectorFontAccess access{RegistryFontNames, DrawRegistrySample};
    return access;
}

void ResetVectorFontAccess()
{
    VectorFontAccess() = TVyVectorFontAccess{RegistryFontNames, DrawRegistrySample};
}
