/*
 * Creates a uniquely named folder under the system temp directory with mkdtemp. It deletes the
 * folder and everything inside when the object is destroyed. The other members work on file names
 * relative to it.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tqdtest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern holds the final path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
}

std::string TempFolder::Copy(const std::string &source, const std::string &name) const
{
    const std::string target = File(name);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    // Owner read and write are added so that copies of read-only fixtures can be opened for
    // writing.
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::add);
    return target;
}

void TempFolder::WriteBytes(const std::string &name, const std::string &bytes) const
{
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::ReadBytes(const std::string &name) const
{
    std::ifstream in(File(name), std::ios::binary);
    // A missing file gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
