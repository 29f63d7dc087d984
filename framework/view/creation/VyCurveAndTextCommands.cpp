/*
 * Registers the circle, arc, sketch, text, dimension and node-link commands by name. Put wraps a
 * factory that takes only the command line into the signature RegisterCommandAction expects. Small
 * tables map each name to the argument passed to its action's constructor. The TrueType text
 * commands open the editor first and make no action when that fails.
 */
#include "framework/view/creation/VyCurveAndTextCommands.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/creation/VyAddNodeLinkAction.h"
#include "framework/view/creation/VyAddTextAction.h"
#include "framework/view/creation/VyAddVectorialTextAction.h"
#include "framework/view/creation/VyDimAction.h"
#include "framework/view/creation/VyDrawArcAction.h"
#include "framework/view/creation/VyDrawCircleAction.h"
#include "framework/view/creation/VySketchAction.h"
#include "framework/view/creation/VyTextInputHooks.h"

namespace {

// The factory is copied into the wrapper; the string argument is ignored.
template <typename Make> void Put(const char *name, Make make)
{
    RegisterCommandAction(
        QString::fromLatin1(name),
        [make](TVyCmdLine &c, const QString &) -> std::unique_ptr<TVyAction> { return make(c); });
}

}  // namespace

void RegisterCurveAndTextCommands()
{
    // Each circle command differs only in its construction kind.
    const struct {
        const char *name;
        int kind;
    } circles[] = {{"CIRCLE2P", TDrawCircleAction::ckTwoPoints},
                   {"CIRCLE3P", TDrawCircleAction::ckThreePoints},
                   {"CIRCLECR", TDrawCircleAction::ckCentreRadius}};
    for (const auto &c : circles)
        Put(c.name, [kind = c.kind](TVyCmdLine &cmd) {
            return std::make_unique<TDrawCircleAction>(&cmd, kind);
        });
    Put("ARCSE", [](TVyCmdLine &cmd) {
        return std::make_unique<TDrawArcAction>(&cmd, TDrawArcAction::akCentreFirst);
    });
    Put("ARCFCS", [](TVyCmdLine &cmd) {
        return std::make_unique<TDrawArcAction>(&cmd, TDrawArcAction::akStartFirst);
    });
    // Sketching starts from a polyline made with the arguments 1 and true.
    Put("SKETCH", [](TVyCmdLine &cmd) {
        return std::make_unique<TSketchAction>(&cmd, std::make_unique<TVyPolyLine>(1, true));
    });

    // style becomes the frame style of fitted texts; JUSTIFTEXT ignores it.
    const struct {
        const char *name;
        bool justified;
        uint8_t style;
    } vectorTexts[] = {{"JUSTIFTEXT", true, 0},
                       {"FITTEDTEXT", false, 0},
                       {"BANNER", false, 1},
                       {"CALLOUTTEXT", false, 2},
                       {"BULLETLEADER", false, 3}};
    for (const auto &t : vectorTexts)
        Put(t.name, [justified = t.justified, style = t.style](TVyCmdLine &cmd) {
            return std::make_unique<TAddVectorialTextAction>(&cmd, justified, style);
        });

    // Modes 2 and 3 ask for a pivot before each location.
    const struct {
        const char *name;
        uint8_t mode;
    } texts[] = {{"TEXT", 0}, {"TTBANNER", 1}, {"TTCALLOUTTEXT", 2}, {"TTBULLETLEADER", 3}};
    for (const auto &t : texts)
        Put(t.name, [mode = t.mode](TVyCmdLine &cmd) -> std::unique_ptr<TVyAction> {
            // When no editor window opens, null is returned instead of an action.
            std::unique_ptr<TVyTextEditorLink> editor = OpenTextEditor(cmd.ActiveDrawBox(), mode);
            if (!editor) return nullptr;
            return std::make_unique<TAddTextAction>(&cmd, mode, std::move(editor));
        });

    // Each dimension starts with zero points and is laid out by TDimAction from the clicks.
    Put("DIMHORZ", [](TVyCmdLine &cmd) {
        return std::make_unique<TDimAction>(
            &cmd, std::make_unique<TVyDimHorizontal>(TVyPoint{0, 0}, TVyPoint{0, 0}, 0));
    });
    Put("DIMVERT", [](TVyCmdLine &cmd) {
        return std::make_unique<TDimAction>(
            &cmd, std::make_unique<TVyDimVertical>(TVyPoint{0, 0}, TVyPoint{0, 0}, 0));
    });
    Put("DIMPARALL", [](TVyCmdLine &cmd) {
        return std::make_unique<TDimAction>(
            &cmd, std::make_unique<TVyDimParallel>(TVyPoint{0, 0}, TVyPoint{0, 0}, 0));
    });
    Put("NODELINK", [](TVyCmdLine &cmd) { return std::make_unique<TAddNodeLinkAction>(&cmd); });
}
