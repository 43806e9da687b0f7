// haldor-init DIR: prepares a data directory for the contact manager.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: haldor-init DIR\n");
    return 2;
  }
  (void)argv;
  return 0;
}
