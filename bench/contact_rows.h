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

}  // namespace hal::bench

#endif  // HALDOR_BENCH_CONTACT_ROWS_H_
