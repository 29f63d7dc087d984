#pragma once
// Readers for the expected values that come with the DBF fixtures: the
// *_summary.txt files (fields and record count) and the *_record_N.yml files
// (the values of one record as a YAML list).
#include <string>
#include <vector>

struct FixtureField {
    std::string name;
    char type = 0;
    int length = 0;
    int decimals = 0;
};

struct FixtureSummary {
    std::string database;
    std::string type;
    bool memoFile = false;
    int records = -1;
    std::vector<FixtureField> fields;
};

struct FixtureValue {
    enum Kind { Null, Bool, Int, Float, String } kind = Null;
    std::string text;  // the scalar (strings unescaped)
    bool boolean = false;
    long long integer = 0;
    double number = 0;
};

// Both throw std::runtime_error when the file cannot be read or parsed.
FixtureSummary ReadFixtureSummary(const std::string &path);
std::vector<FixtureValue> ReadFixtureRecord(const std::string &path);

// The fixtures folder of DBF files.
std::string DbfFixture(const std::string &relative);
