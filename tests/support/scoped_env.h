// Sets environment variables for the life of the object and puts back what
// they were (set or not) afterwards. For tests of what the locale or PATH
// decides.
#ifndef HALDOR_TESTS_SUPPORT_SCOPED_ENV_H_
#define HALDOR_TESTS_SUPPORT_SCOPED_ENV_H_

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hal::testing {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // Sets `name` to `value`; nullopt unsets it.
  ScopedEnv& Set(const std::string& name, std::optional<std::string> value) {
    const char* old = ::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
    return *this;
  }
  // Only LC_ALL set to `locale`, so it alone decides.
  ScopedEnv& Locale(const std::string& locale) {
    Set("LC_CTYPE", std::nullopt);
    Set("LANG", std::nullopt);
    return Set("LC_ALL", locale);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_SCOPED_ENV_H_
