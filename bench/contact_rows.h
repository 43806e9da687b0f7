// The made-up contacts the benchmarks fill their tables with: contact i is
// the same every time it is asked for, so neither side of a comparison
// keeps the rows in memory, and every run measures the same data.
#ifndef HALDOR_BENCH_CONTACT_ROWS_H_
#define HALDOR_BENCH_CONTACT_ROWS_H_

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/contact_tables.h"
#include "bench/bench_support.h"
#include "contacts/contact_layout.h"
#include "contacts/installation.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fixed_width.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/dbf/dbf_table.h"

namespace hal::bench {

struct ContactRow {
  std::string last, first, mi, company, acct, bcity;
  bool deleted = false;  // about one contact in ten
};

// Contact i (from 0).
inline ContactRow MakeContactRow(uint64_t i) {
  static const char* syllables[] = {"an",  "ber", "co",  "da", "el",  "fin", "gar", "ho", "is",  "jo",
                                    "kel", "li",  "mar", "no", "os",  "per", "qui", "ro", "sa",  "ton",
                                    "ul",  "van", "wil", "xe", "yor", "ze",  "smi", "th", "son", "lee"};
  static const char* cities[] = {
      "Boston",  "New York", "Chicago",  "Denver",  "Austin",  "Seattle", "Portland", "Miami",    "Atlanta",
      "Dallas",  "Phoenix",  "Omaha",    "Tulsa",   "Reno",    "Fresno",  "Mesa",     "Tampa",    "Aurora",
      "Anaheim", "Toledo",   "Boise",    "Buffalo", "Newark",  "Lincoln", "Madison",  "Durham",   "Laredo",
      "Irvine",  "Chandler", "Orlando",  "Garland", "Norfolk", "Hialeah", "Spokane",  "Fremont",  "Richmond",
      "Tacoma",  "Modesto",  "Glendale", "Akron",   "Yonkers", "Augusta", "Mobile",   "Amarillo", "Shreveport",
      "Peoria",  "Salem",    "Eugene",   "Dayton",  "Bostonia"};
  uint64_t h = Mix(i);
  auto word = [&](int parts) {
    std::string s;
    for (int k = 0; k < parts; ++k) {
      s += syllables[h % 30];
      h = Mix(h);
    }
    s[0] = AsciiUpper(s[0]);
    return s;
  };
  ContactRow r;
  r.last = word(2 + static_cast<int>(h % 3));
  r.first = word(1 + static_cast<int>(h % 3));
  r.mi = std::string(1, static_cast<char>('A' + h % 26));
  r.company = word(2) + " " + word(1) + " Inc";
  char acct[16];
  std::snprintf(acct, sizeof acct, "A%06llu", static_cast<unsigned long long>(i % 1000000));
  r.acct = acct;
  h = Mix(h);
  r.bcity = cities[h % 50];
  r.deleted = Mix(h) % 10 == 0;
  return r;
}

// Writes `text` into field `f` of the raw record `record` (cut at the
// field's width; the record is blank-filled already).
inline void PutField(std::string* record, const DbfField& f, const std::string& text) {
  std::memcpy(record->data() + f.offset, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(f.width)));
}

// Every field of contact i as the contact table stores it, in the table's
// field order (app/contact_layout.h): the 26 character fields blank-padded
// to their widths, COMMENTS as an empty memo pointer (ten blanks) and DATE
// as YYYYMMDD. A table record is the deletion mark followed by these bytes;
// a peer that holds the same texts in the same columns holds the same bytes.
inline std::vector<std::string> FullContactFields(uint64_t i) {
  const ContactRow r = MakeContactRow(i);
  const uint64_t h = Mix(i + 7);
  char phone[16], zip[8], date[9];
  std::snprintf(phone, sizeof phone, "(%03u) 555-%04u", static_cast<unsigned>(200 + h % 700),
                static_cast<unsigned>(h % 10000));
  std::snprintf(zip, sizeof zip, "%05u", static_cast<unsigned>(h % 100000));
  std::snprintf(date, sizeof date, "%04u%02u%02u", static_cast<unsigned>(1990 + h % 30),
                static_cast<unsigned>(1 + h % 12), static_cast<unsigned>(1 + h % 28));
  const std::string number = std::to_string(1 + h % 9999);
  std::vector<std::string> out;
  for (const ContactField& f : ContactFields()) {
    const std::string name = f.name;
    std::string text;
    if (name == "ACCT")
      text = r.acct;
    else if (name.rfind("CODE", 0) == 0)
      text = std::string(1, static_cast<char>('A' + (h >> name[4]) % 26)) + "X";
    else if (name == "FIRST")
      text = r.first;
    else if (name == "MI")
      text = r.mi;
    else if (name == "LAST")
      text = r.last;
    else if (name == "TITLE")
      text = "Manager";
    else if (name == "COMPANY")
      text = r.company;
    else if (name == "DEPT")
      text = "Sales";
    else if (name == "BADDR1" || name == "HADDR1")
      text = number + " Main Street";
    else if (name == "BCITY" || name == "HCITY")
      text = r.bcity;
    else if (name == "BSTATE" || name == "HSTATE")
      text = "MA";
    else if (name == "BZIP" || name == "HZIP")
      text = zip;
    else if (name == "BPHONE" || name == "BFAX" || name == "HPHONE" || name == "HFAX")
      text = phone;
    else if (name == "DATE")
      text = date;
    out.push_back(FitToWidth(text, static_cast<size_t>(f.width)));
  }
  return out;
}

// Contact i as a whole table record (see FullContactFields()).
inline std::string FullContactRecord(uint64_t i) {
  std::string record = MakeContactRow(i).deleted ? "*" : " ";
  for (const std::string& field : FullContactFields(i)) record += field;
  return record;
}

// Appends make_record(0) .. make_record(rows - 1), whole raw records, to
// `table`, gathered in batches of about 4 MB.
template <typename MakeRecord>
void AppendRecordsInBatches(DbfTable& table, size_t rows, MakeRecord make_record) {
  std::string batch;
  for (size_t i = 0; i < rows; ++i) {
    batch += make_record(i);
    if (batch.size() > (size_t{4} << 20)) {
      table.AppendRecords(batch);
      batch.clear();
    }
  }
  if (!batch.empty()) table.AppendRecords(batch);
}

// Makes a data directory from `name_template` (a mkdtemp() template) as the
// installation makes it, makes it the working directory, fills its NAME.DBF
// with contacts 0 .. rows - 1 (FullContactRecord()) and builds the indexes
// as the program builds them at start-up. Returns the directory; aborts
// when it cannot be made.
inline std::string MakeContactDataDirectory(std::string name_template, size_t rows) {
  const std::string dir = ::mkdtemp(name_template.data());
  if (!PrepareDataDirectory(dir).empty() || ::chdir(dir.c_str()) != 0) std::abort();
  DbfTable::Options o;
  o.exclusive = true;
  o.sync = DbfTable::SyncMode::kDeferred;
  auto t = DbfTable::Open("NAME.DBF", o);
  AppendRecordsInBatches(*t, rows, FullContactRecord);
  t->Close();
  Runtime rt;
  rt.console().set_backend(std::make_unique<HeadlessBackend>(rt));
  CreateMissingIndexes(rt);
  return dir;
}

// Removes the directory `dir` and all in it; says so on stderr when it cannot.
inline void RemoveDirectory(const std::string& dir) {
  std::string cmd = "rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

#ifdef HALDOR_HAVE_SQLITE
// Makes table t in `db` holding contacts 0 .. rows - 1: a TEXT column "del"
// with the deletion mark, then one TEXT column per contact field holding the
// bytes the contact table holds (FullContactFields()); rowid = record number.
inline void SqliteLoadFullContacts(sqlite3* db, size_t rows) {
  std::string columns = "del TEXT";
  std::string marks = "?1";
  int k = 1;
  for (const ContactField& f : ContactFields()) {
    columns += std::string(", ") + f.name + " TEXT";
    marks += ", ?" + std::to_string(++k);
  }
  SqliteExec(db, "CREATE TABLE t(" + columns + "); BEGIN;");
  sqlite3_stmt* ins = SqlitePrepare(db, "INSERT INTO t VALUES(" + marks + ")");
  for (size_t i = 0; i < rows; ++i) {
    const std::string record = FullContactRecord(i);
    sqlite3_bind_text(ins, 1, record.data(), 1, SQLITE_TRANSIENT);
    const auto fields = FullContactFields(i);
    for (size_t c = 0; c < fields.size(); ++c) {
      sqlite3_bind_text(ins, static_cast<int>(c) + 2, fields[c].data(), static_cast<int>(fields[c].size()),
                        SQLITE_TRANSIENT);
    }
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  SqliteExec(db, "COMMIT;");
}
#endif  // HALDOR_HAVE_SQLITE

}  // namespace hal::bench

#endif  // HALDOR_BENCH_CONTACT_ROWS_H_
