// A fresh directory under /tmp for one test, removed with everything in it
// when the object goes away.
#ifndef HALDOR_TESTS_SUPPORT_TEMP_DIR_H_
#define HALDOR_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>

namespace hal::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Whole-file helpers for fixtures.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Names of the entries of a directory, sorted, without "." and "..".
std::string ListDirectory(const std::string& dir);

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_TEMP_DIR_H_
