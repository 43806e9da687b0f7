// NAME: the contact manager's main program.
#include "runtime/runtime.h"

int main() {
  hal::Runtime rt;
  return 0;
}
