/*
 * Selects one work area's entries from the index table; an area without entries gives an empty
 * list.
 */
#include "contacts/contact_indexes.h"

namespace hal {

std::vector<IndexSet::IndexRequest> ContactIndexRequests(int area) {
  std::vector<IndexSet::IndexRequest> requests;
  for (const ContactIndex& index : kContactIndexes) {
    if (index.area == area) requests.push_back({index.file, index.key});
  }
  return requests;
}

}  // namespace hal
