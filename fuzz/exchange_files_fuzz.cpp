// Feeds arbitrary bytes to the readers of the files other programs hand
// to the imports: vCard (with the contact mapping), CSV (with the header
// mapping), and iCalendar (with recurrence expansion). Any crash,
// sanitizer report or exception is a fault of a reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/contact_csv.h"
#include "exchange/contact_vcard.h"
#include "exchange/csv_reader.h"
#include "exchange/ical_reader.h"
#include "exchange/phone_numbers.h"
#include "exchange/vcard_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hal::ReadVcards(text, [](hal::Vcard&& card) { hal::ContactFromVcard(card); });
  hal::ContactsFromCsv(hal::ParseCsv(text).records);
  hal::ReadIcalendar(text);
  hal::TablePhoneNumber(hal::SplitPhoneExtension(text).number);
  return 0;
}
