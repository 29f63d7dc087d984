#pragma once
// Test helper: evaluates an xBase expression and renders the result as
// "C:text", "N:number", "D:julian" (or "D:blank"), "L:T"/"L:F", or
// "E:message" when the engine raises ECorvelExpression.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/expr/TqdExpValue.h"

#include <string>

inline std::string RenderResult(int type, const TqdExpValue &v)
{
    switch (type) {
    case etText: return "C:" + v.AsText();
    case etNumber:
    case etInteger:
    case etDateTime: return "N:" + TqdExpNumberText(v.AsNumber());
    case etDate:
        return TqdExpIsBlankDate(v.AsNumber()) ? "D:blank" : "D:" + TqdExpNumberText(v.AsNumber());
    case etBoolean: return v.AsLogical() ? "L:T" : "L:F";
    default: return "?" + std::to_string(type);
    }
}

inline std::string Eval(const std::string &text, TqdExpUserLink *link = nullptr,
                        bool caseInsensitive = false, bool wildcards = true)
{
    try {
        TqdExpHandler h(link);
        h.SetCaseInsensitive(caseInsensitive);
        h.SetWildcards(wildcards);
        h.SetExpression(text);
        TqdExpValue v;
        const int type = h.EvaluateValue(v);
        return RenderResult(type, v);
    } catch (const ECorvelExpression &e) {
        return std::string("E:") + e.what();
    }
}
