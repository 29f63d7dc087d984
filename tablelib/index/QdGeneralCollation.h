#pragma once
// The GENERAL collation of compound index tags: a text becomes primary
// weights (letters without case and accents, digits, punctuation) followed by
// secondary codes (the accents), so that plain byte order of the results is
// the collation's order. On disk the trailing secondary bytes (F0h and up)
// lose their high nibble; reading puts it back.
#include <string>
#include <string_view>

// The collation key of a text (empty for an empty text).
std::string QdGeneralKey(std::string_view text);
// The stored form: the trailing run of bytes from F0h upward, each with its
// high nibble cleared.
void QdGeneralToStored(std::string &bytes);
// The key back from its stored form: the trailing run of bytes 00h to 0Fh,
// position 0 excepted, gets F0h added.
void QdGeneralFromStored(std::string &bytes);
