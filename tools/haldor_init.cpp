// haldor-init DIR: prepares a data directory for the contact manager: an
// empty NAME.DBF with its NAME.DBT, and STATE.DBF with the state codes.
#include <cstdio>
#include <string>

#include "contacts/installation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: haldor-init DIR\n");
    return 2;
  }
  std::string error = hal::PrepareDataDirectory(argv[1]);
  if (!error.empty()) {
    std::fprintf(stderr, "haldor-init: %s\n", error.c_str());
    return 1;
  }
  std::printf("Prepared %s: NAME.DBF, NAME.DBT, STATE.DBF\n", argv[1]);
  return 0;
}
