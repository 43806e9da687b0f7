/*
 * Builds table structures and whole table images in memory, and runs Python scripts against files
 * in a test's directory. Field lists feed DbfBytes(), which joins header, records and end mark
 * into one string. The Python helpers go through the shell and judge success by its exit status.
 */
#include "tests/support/dbf_fixtures.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "contacts/contact_layout.h"
#include "runtime/storage/dbf/dbf_header.h"
#include "tests/support/temp_dir.h"

namespace hal::testing {

std::vector<DbfField> ContactFields() { return ContactTableStructure(); }

std::vector<DbfField> ParseFieldList(const std::string& text) {
  std::vector<DbfField> fields;
  std::stringstream all(text);
  std::string item;
  while (std::getline(all, item, ':')) {
    std::stringstream parts(item);
    std::string name, type, width, decimals;
    std::getline(parts, name, ',');
    std::getline(parts, type, ',');
    std::getline(parts, width, ',');
    std::getline(parts, decimals, ',');
    // For "AMT,N,8,2:OK,L" the first item gives 'N', 8 and 2; the second has no width or decimals,
    // so both go in as 0. An item with a name alone becomes type 'C'.
    fields.push_back(NormalizedField(name, type.empty() ? 'C' : type[0], width.empty() ? 0 : std::stoi(width),
                                     decimals.empty() ? 0 : std::stoi(decimals)));
  }
  return fields;
}

std::string DbfBytes(const std::vector<DbfField>& fields, const std::vector<std::string>& records) {
  DbfHeader h = DbfHeader::ForFields(fields);
  h.record_count = static_cast<uint32_t>(records.size());
  h.update_year = 2026;
  h.update_month = 12;
  h.update_day = 22;
  std::string bytes = h.Serialize();
  // Records go in unchecked, so each must already have the full length the header's fields imply.
  for (const std::string& r : records) bytes += r;
  bytes.push_back('\x1A');
  return bytes;
}

int RunPython(const std::string& dir, const std::string& script, std::string* out) {
  std::string file = dir + "/script.py";
  WriteFileBytes(file, script);
  // Error output is merged in, so a Python traceback also reaches `out`.
  std::string cmd = "cd '" + dir + "' && /usr/bin/python3 script.py 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  size_t n;
  out->clear();
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
  int status = ::pclose(p);
  // A script ended by a signal gives -1, the same as a pipe that could not be opened.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PythonHasModules(const std::string& modules) {
  std::string cmd = "/usr/bin/python3 -c 'import ";
  std::stringstream ss(modules);
  std::string m;
  bool first = true;
  while (ss >> m) {
    // "csv json" becomes "import csv, json", so one missing module fails the whole check.
    cmd += (first ? "" : ", ") + m;
    first = false;
  }
  cmd += "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace hal::testing
