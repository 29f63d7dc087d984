// The text form of point vectors ("(x, y), (x, y) ; ..."), read through
// the expression parser without a map.
#pragma once

#include <QString>

class TVyVector;

// Parses text; when it is a vector literal, fills result and answers true,
// otherwise (another kind of expression) false. A syntax error raises
// EExpression with the positioned message.
bool ParseVectorText(const QString &text, TVyVector &result);

// Makes TVyVector::SetAsString read through ParseVectorText. Done at
// start-up by the expression library itself; callable again at no cost.
void InstallVectorTextParser();
