/*
 * Builds the name-and-factory pairs of the creation commands for the command table. PLINE and
 * POLYGON start a polyline or polygon input action for that entity kind, and FIGURE starts the
 * regular polygon action. The other names go through Placed: their lambda makes a new entity, and
 * Placed hands it to an add-entity action with an empty size, so the user places it. A make that
 * answers null starts nothing.
 */
#include "framework/view/commandtable/VyCreationCommands.h"

#include <cmath>

#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyNetwork.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VyTableEntity.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyDrawPolygonAction.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

// A command whose new entity (zero coordinates) is placed by the user.
template <typename MakeEntity> TVyCommandFactory Placed(MakeEntity make)
{
    // The make lambda is copied into the factory and runs anew each time the command starts; the
    // command name argument is not used.
    return [make](TVyCmdLine &cmdLine, const QString &) -> std::unique_ptr<TVyAction> {
        std::unique_ptr<TVyEntity> entity = make(cmdLine);
        // A null entity, such as a TEXTSYMBOL cancelled or left empty, gives no action, so the
        // command starts nothing.
        if (!entity) return nullptr;
        return std::make_unique<TAddEntityAction>(&cmdLine, QPoint(), std::move(entity));
    };
}

}  // namespace

std::vector<std::pair<const char *, TVyCommandFactory>> CreationCommandFactories()
{
    // Each name is written as the command table holds it, in upper case, since the command line
    // hands names over that way.
    std::vector<std::pair<const char *, TVyCommandFactory>> f;
    f.emplace_back("PLINE", [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<TAddPolyEntityAction>(&c, idPolyline);
    });
    f.emplace_back("POLYGON", [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<TAddPolyEntityAction>(&c, idPolygon);
    });
    f.emplace_back("FIGURE", [](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> {
        return std::make_unique<TDrawPolygonAction>(&c);
    });
    f.emplace_back("POINT", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyPointEntity>(TVyPoint{0, 0}, 0);
                   }));
    f.emplace_back("LINE", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyPolyLine>(2, false);
                   }));
    f.emplace_back("RECTANGLE", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyRectangle>(2, false);
                   }));
    f.emplace_back("ROUNDR", Placed([](TVyCmdLine &c) -> std::unique_ptr<TVyEntity> {
                       // The corner radius is the world length of an eighth of the view's vertical
                       // dots per inch, for example 12 pixels at 96 dpi. abs keeps it positive
                       // when world Y runs opposite to screen Y. With no active view the rectangle
                       // keeps its default corners.
                       auto r = std::make_unique<TVyRectangle>(2, false);
                       if (TVyBaseDrawBox *view = c.ActiveDrawBox())
                           r->SetCornerRadius(std::abs(
                               view->Grapher().ScreenDistToWorldY(view->Grapher().ScreenDpiY / 8)));
                       return r;
                   }));
    f.emplace_back("ELLIPSE", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyEllipse>(2, false);
                   }));
    f.emplace_back("ARC", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyArc>(3, false);
                   }));
    f.emplace_back("SPLINE", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       // The spline is made with one point and then emptied, so it starts with no
                       // points and takes all of them from the user.
                       auto s = std::make_unique<TVySpline>(1, true);
                       s->Points().Clear();
                       return s;
                   }));
    f.emplace_back("TABLE", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyTableEntity>(2, false);
                   }));
    f.emplace_back("SYMBOL", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyPlace>();
                   }));
    f.emplace_back("NODE", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       return std::make_unique<TVyNode>();
                   }));
    f.emplace_back("TEXTSYMBOL", Placed([](TVyCmdLine &) -> std::unique_ptr<TVyEntity> {
                       QString text;
                       // Cancel or an empty text starts nothing; otherwise the typed text becomes
                       // the place's text.
                       if (!Dialogs().InputQuery(QStringLiteral("Symbol text"),
                                                 QStringLiteral("Text :"), text) ||
                           text.isEmpty())
                           return nullptr;
                       auto place = std::make_unique<TVyPlace>();
                       place->SetText(text);
                       return place;
                   }));
    return f;
}
