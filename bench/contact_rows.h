// The made-up contacts the benchmarks fill their tables with: contact i is
// the same every time it is asked for, so neither side of a comparison
// keeps the rows in memory, and every run measures the same data.
#ifndef HALDOR_BENCH_CONTACT_ROWS_H_
#define HALDOR_BENCH_CONTACT_ROWS_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/contact_layout.h"
#include "bench/bench_support.h"
#include "runtime/core/ascii_text.h"
#include "runtime/storage/dbf/dbf_field.h"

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

// A field text as the table stores it: blank-padded to the width.
inline std::string Padded(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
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
    out.push_back(Padded(text, static_cast<size_t>(f.width)));
  }
  return out;
}

// Contact i as a whole table record (see FullContactFields()).
inline std::string FullContactRecord(uint64_t i) {
  std::string record = MakeContactRow(i).deleted ? "*" : " ";
  for (const std::string& field : FullContactFields(i)) record += field;
  return record;
}

}  // namespace hal::bench

#endif  // HALDOR_BENCH_CONTACT_ROWS_H_
