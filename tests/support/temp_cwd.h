// A fresh temporary directory that becomes the current directory for the
// life of the object; the previous directory is restored and the temporary
// one removed with everything in it afterwards.
#ifndef HALDOR_TESTS_SUPPORT_TEMP_CWD_H_
#define HALDOR_TESTS_SUPPORT_TEMP_CWD_H_

#include <string>
#include <string_view>

namespace hal::testing {

class TempCwd {
 public:
  TempCwd();
  ~TempCwd();
  TempCwd(const TempCwd&) = delete;
  TempCwd& operator=(const TempCwd&) = delete;

  // The directory's absolute path.
  const std::string& path() const { return path_; }

  // Writes `bytes` to the file `name` (relative to the directory).
  static void WriteFile(const std::string& name, std::string_view bytes);
  // The bytes of file `name`; "" when it does not exist.
  static std::string ReadFile(const std::string& name);
  static bool Exists(const std::string& name);

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_TEMP_CWD_H_
