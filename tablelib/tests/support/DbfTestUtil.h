#pragma once
// Small helpers for table tests: raw field access on the record buffer and
// hand-made table bytes.
#include <functional>
#include <string>
#include <vector>

class QDO_dBaseDBF;

// The raw bytes of field n (1-based) of the current record buffer.
std::string RawField(const QDO_dBaseDBF &table, int n);
// Stores text into field n: blank-filled, cut to the width, left-aligned
// when left is true, else right-aligned.
void PutRaw(QDO_dBaseDBF &table, int n, const std::string &text, bool left = true);

struct RawFieldSpec {
    std::string name;
    char type;
    int length;
    int decimals;
};
// The bytes of a table with the given version, fields and records (each
// record the bytes after the deletion flag).
std::string MakeTableBytes(unsigned char version, const std::vector<RawFieldSpec> &fields,
                           const std::vector<std::string> &records);

// The message of the ECorvelError (or other std::exception) that f raises.
std::string ErrorOf(const std::function<void()> &f);

// Runs /usr/bin/python3 with the script; returns stdout, or sets skipped
// when python3 or the module is missing.
std::string RunPython(const std::string &script, bool &missing);
// Runs a shell command and returns its stdout.
std::string RunCommand(const std::string &command, int &exitCode);
