#pragma once
// File-name and text helpers.
#include <string>
#include <string_view>

// The name unchanged when it has an extension, else with the extension
// (given with or without its dot).
std::string QdDefaultExtension(std::string_view name, std::string_view extension);
// The file name without folder and extension (both separators count).
std::string QdBaseName(std::string_view name);
// Extends text with the character up to n characters.
void QdPadText(std::string &text, char c, size_t n);
