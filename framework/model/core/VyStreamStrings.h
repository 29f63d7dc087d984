// The length-prefixed string of every data stream of the framework: int32
// length n, then n bytes (CP949 text), no terminator. n <= 0 reads as the
// empty string and nothing follows it.
#pragma once

#include <QByteArray>
#include <QString>

class TVyStream;

// A length beyond what remains raises EVyStreamError before anything is
// allocated.
QByteArray ReadRawStrFromStream(TVyStream &Stream);
void WriteRawStrToStream(const QByteArray &S, TVyStream &Stream);

// The same with the text converted by the codec.
QString ReadStrFromStream(TVyStream &Stream);
void WriteStrToStream(const QString &S, TVyStream &Stream);

// S without trailing carriage-return and line-feed characters.
QString TrimTrailingLineBreaks(const QString &S);
