/*
 * Creates a unique directory and switches the whole process into it, so relative names given to
 * the file helpers resolve there. Nested objects must be destroyed in reverse order, since each
 * returns to the directory it found.
 */
#include "tests/support/temp_cwd.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hal::testing {

TempCwd::TempCwd() {
  const char* tmp = ::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; mkdtemp replaces the X's in this buffer.
  std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/haldor-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempCwd::~TempCwd() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // A test may have taken away the owner's rights, without which the contents could not be
  // removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempCwd::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempCwd::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempCwd::Exists(const std::string& name) { return std::filesystem::exists(name); }

}  // namespace hal::testing
