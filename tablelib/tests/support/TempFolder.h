#pragma once
// A private temporary folder (mode 0700) removed with its content.
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const { return m_path; }
    std::string File(const std::string &name) const { return m_path + "/" + name; }
    // Copies a file into the folder (under the given name) and returns its path.
    std::string Copy(const std::string &source, const std::string &name) const;
    void WriteBytes(const std::string &name, const std::string &bytes) const;
    std::string ReadBytes(const std::string &name) const;

private:
    std::string m_path;
};
