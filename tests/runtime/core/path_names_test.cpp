/*
 * Checks the path helpers by table: a row sends one path through the directory, base name,
 * extension and default extension calls, so the four have to agree on where the last separator
 * lies. A second test covers the change of separators alone, down to a trailing backslash and the
 * empty path.
 */
#include "runtime/core/path_names.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

TEST(PathNamesTest, SplitsAtTheLastSlash) {
  // clang-format off
  const struct {
    std::string path, directory, base;
    bool extension;
  } cases[] = {
      {"NAME.DBF", ".", "NAME.DBF", true},
      {"NAME", ".", "NAME", false},
      {"", ".", "", false},
      {"data/NAME.DBF", "data", "NAME.DBF", true},
      {"/NAME.DBF", "/", "NAME.DBF", true},
      {"/", "/", "", false},
      {"/srv/data/", "/srv/data", "", false},
      {"a.b/NAME", "a.b", "NAME", false},  // a dot in a directory is no extension
      {"dir/.hidden", "dir", ".hidden", true},
      {"a//b", "a/", "b", false},
      // The backslash separates as the slash does.
      {"APPTS\\APPT.DBF", "APPTS", "APPT.DBF", true},
      {"C:\\DATA\\APPT", "C:\\DATA", "APPT", false},
      {"a.b\\NAME", "a.b", "NAME", false},
      {"data/sub\\NAME.DBF", "data/sub", "NAME.DBF", true},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryName(c.path), c.directory) << c.path;
    EXPECT_EQ(BaseName(c.path), c.base) << c.path;
    EXPECT_EQ(HasExtension(c.path), c.extension) << c.path;
    // The suffix goes on the end of the whole path: "NAME" gives "NAME.dbf", and "/srv/data/",
    // whose base is empty, gives "/srv/data/.dbf".
    EXPECT_EQ(WithDefaultExtension(c.path, ".dbf"), c.extension ? c.path : c.path + ".dbf") << c.path;
  }
}

TEST(PathNamesTest, NativePathTurnsBackslashesIntoSlashes) {
  EXPECT_EQ(NativePath("APPTS\\APPT.DBF"), "APPTS/APPT.DBF");
  EXPECT_EQ(NativePath("a\\b/c\\"), "a/b/c/");
  EXPECT_EQ(NativePath("NAME.DBF"), "NAME.DBF");
  EXPECT_EQ(NativePath(""), "");
}

}  // namespace
}  // namespace hal
