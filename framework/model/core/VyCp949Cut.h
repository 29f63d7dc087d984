#pragma once
// The first bytes of CP949 text up to a byte limit, never ending inside a
// double-byte character (font names in fixed-size records).

#include "framework/model/core/VyCodec.h"

#include <QByteArray>

inline QByteArray Cp949Left(const QByteArray &bytes, int limit)
{
    int i = 0;
    while (i < bytes.size()) {
        const int step = IsCp949LeadByte(uint8_t(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return bytes.left(i);
}
