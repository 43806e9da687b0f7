// Fixture tables for tests of the table layer and of everything above it:
// the contact table's structure, raw header bytes for damaged-file cases,
// and a way to run the outside Python readers/writers.
#ifndef HALDOR_TESTS_SUPPORT_DBF_FIXTURES_H_
#define HALDOR_TESTS_SUPPORT_DBF_FIXTURES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/storage/dbf/dbf_field.h"

namespace hal::testing {

// The 28 fields of the contact table NAME.DBF, in order.
std::vector<DbfField> ContactFields();

// A field list from "NAME,C,10:AMT,N,8,2:D,D:OK,L:NOTES,M" (widths of D, L
// and M may be left out).
std::vector<DbfField> ParseFieldList(const std::string& text);

// The bytes of a dBase III table with `fields` and `records` (each record
// given whole, deletion mark first), header count = records.size(), ending
// in 0x1A. Tests corrupt these bytes to build damaged files.
std::string DbfBytes(const std::vector<DbfField>& fields, const std::vector<std::string>& records);

// Runs /usr/bin/python3 with `script` as its program, in directory `dir`.
// Returns the exit status; standard output goes to `out`.
int RunPython(const std::string& dir, const std::string& script, std::string* out);

// True when /usr/bin/python3 can import every module named (space separated).
bool PythonHasModules(const std::string& modules);

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_DBF_FIXTURES_H_
