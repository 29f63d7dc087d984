/*
 * Reads and writes length-prefixed strings: an int32 count, then that many bytes. The QString
 * forms pass the bytes through TVyCodec. A count of zero or less reads as empty, and nothing more
 * is consumed.
 */
#include "framework/model/core/VyStreamStrings.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"

QByteArray ReadRawStrFromStream(TVyStream &Stream)
{
    const int32_t n = Stream.ReadInt32();
    if (n <= 0) return QByteArray();
    return Stream.ReadBytes(n);
}

void WriteRawStrToStream(const QByteArray &S, TVyStream &Stream)
{
    Stream.WriteInt32(static_cast<int32_t>(S.size()));
    Stream.WriteBytes(S);
}

QString ReadStrFromStream(TVyStream &Stream)
{
    return TVyCodec::ToUnicode(ReadRawStrFromStream(Stream));
}

void WriteStrToStream(const QString &S, TVyStream &Stream)
{
    WriteRawStrToStream(TVyCodec::FromUnicode(S), Stream);
}

QString TrimTrailingLineBreaks(const QString &S)
{
    // Only the tail is trimmed, so "a\r\nb\r\n" becomes "a\r\nb" and line breaks inside the text
    // stay.
    qsizetype n = S.size();
    while (n > 0 && (S[n - 1] == QLatin1Char('\r') || S[n - 1] == QLatin1Char('\n'))) --n;
    return S.left(n);
}
