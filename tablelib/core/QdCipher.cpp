/*
 * XORs each byte with (its position mod 256) OR the cycling password byte. XOR undoes itself, so
 * enciphering and deciphering run the same loop and only the return value differs.
 */
#include "tablelib/core/QdCipher.h"

#include <cstring>

int QdCipher(std::string_view password, const void *source, void *destination, size_t count,
             bool encipher)
{
    const auto *in = static_cast<const unsigned char *>(source);
    auto *out = static_cast<unsigned char *>(destination);
    if (password.empty()) {
        if (in != out && count) std::memmove(out, in, count);
        return 0;
    }
    size_t k = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto key = static_cast<unsigned char>(password[k]);
        // At i = 300 with key byte 0x41, the mask is 44 | 0x41 = 0x6D.
        out[i] = static_cast<unsigned char>(((i % 256) | key) ^ in[i]);
        if (++k == password.size()) k = 0;
    }
    return encipher ? 1 : -1;
}
