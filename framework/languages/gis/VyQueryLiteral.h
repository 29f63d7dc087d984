// Query text built from data: a value enters a query only as a literal
// that the language reads back as exactly that value, so no value can end
// a quoted text early and add conditions of its own.
#pragma once

#include <QString>

#include <cstdint>

// A text literal: the value in single quotes, each "'" doubled. A NUL
// character raises EExpression (the scanner cannot read one).
QString QueryTextLiteral(const QString &value);
// A number literal in the language's own form ("." always, no locale).
QString QueryNumberLiteral(double value);
QString QueryIntegerLiteral(int64_t value);
