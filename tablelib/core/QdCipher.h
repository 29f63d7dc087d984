#pragma once
// The table cipher: a position-keyed XOR with the caller's password. It
// hides data from casual reading only; it is no protection. Passwords are
// never written to messages or logs.
#include <cstddef>
#include <string_view>

// 0 when the password is empty (bytes copied), 1 when enciphering, -1 when
// deciphering. source and destination may be the same area.
int QdCipher(std::string_view password, const void *source, void *destination, size_t count,
             bool encipher);
