/*
 * Checks QdCipher on a buffer. It returns 1 when enciphering and -1 when deciphering, and with an
 * empty password it copies the input unchanged and returns 0. The same buffer can serve as input
 * and output, and deciphering with the same password restores the bytes.
 */
#include "tablelib/core/QdCipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cipher, OneCharacterPassword)
{
    std::string data(300, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    std::string out(data.size(), '\0');
    EXPECT_EQ(QdCipher("A", data.data(), out.data(), data.size(), true), 1);
    for (size_t i = 0; i < data.size(); ++i) {
        // With password "A" (0x41), each key byte is the position modulo 256 OR'd with 'A'. For
        // example, byte 3 becomes 0x43 XOR data[3].
        const auto expected =
            static_cast<unsigned char>(((i % 256) | 'A') ^ static_cast<unsigned char>(data[i]));
        ASSERT_EQ(static_cast<unsigned char>(out[i]), expected) << i;
    }
    // The position value of byte 256 is 0 again.
    EXPECT_EQ(static_cast<unsigned char>(out[256]), static_cast<unsigned char>('A' ^ data[256]));
}

TEST(Cipher, RoundTripInPlace)
{
    const std::string original = "record bytes \x01\xff of any kind";
    std::string data = original;
    EXPECT_EQ(QdCipher("secret", data.data(), data.data(), data.size(), true), 1);
    EXPECT_NE(data, original);
    // The same password with the last argument false restores the bytes in place and reports -1.
    EXPECT_EQ(QdCipher("secret", data.data(), data.data(), data.size(), false), -1);
    EXPECT_EQ(data, original);
}

TEST(Cipher, EmptyPasswordCopies)
{
    const std::string in = "abc";
    std::string out = "xyz";
    EXPECT_EQ(QdCipher("", in.data(), out.data(), 3, true), 0);
    EXPECT_EQ(out, "abc");
}

}  // namespace
