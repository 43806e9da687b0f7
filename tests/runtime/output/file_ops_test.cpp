/*
 * Checks the file functions against a small directory tree that SetUp builds in a temporary
 * current directory. Names are matched without regard to case, as the programs expect, although
 * the file system may keep NAME.DBF and name.dbf apart; many rows therefore ask for a file in a
 * different case than it was created in. The functions are called directly and also through the
 * Runtime's function table, where expressions get a narrower set with tighter rules.
 */
#include "runtime/output/file_ops.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/core/memo_limit.h"
#include "runtime/core/skeleton_match.h"
#include "runtime/runtime.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

// The order in which a directory lists its files is not fixed, so names are sorted before they are
// compared.
std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"NAME.DBF", "name.ntx", "STATE.DBF", "README", "notes.txt", ".hidden"}) {
      // Each file holds its own name, so a test can tell after a rename which file it has, and
      // knows its size.
      TempCwd::WriteFile(f, f);
    }
    std::filesystem::create_directory("Data");
    std::filesystem::create_directory("dir.dbf");  // a directory never counts as a file
    TempCwd::WriteFile("Data/appt.dbf", "12345");
  }
  TempCwd cwd_;
};

TEST_F(FileOpsTest, DirectorySkeletons) {
  using V = std::vector<std::string>;
  const struct {
    const char* skeleton;
    V names;
  } cases[] = {
      {"*.dbf", {"NAME.DBF", "STATE.DBF"}},
      {"*.*", {"NAME.DBF", "README", "STATE.DBF", "name.ntx", "notes.txt"}},
      {"*", {"NAME.DBF", "README", "STATE.DBF", "name.ntx", "notes.txt"}},
      {"n*", {"NAME.DBF", "name.ntx", "notes.txt"}},
      {"?AME.*", {"NAME.DBF", "name.ntx"}},
      {"readme.*", {"README"}},
      {"*.NTX", {"name.ntx"}},
      {".*", {".hidden"}},
      {"data/*.DBF", {"appt.dbf"}},
      {"DATA\\*.DBF", {"appt.dbf"}},  // as a directory setting and a backslash build it
      {"*.lbl", {}},
      {"nowhere/*.*", {}},
      {"", {}},
  };
  // *.* also finds README, which has no dot, but passes over .hidden and both directories; .hidden
  // needs a skeleton that begins with a dot. Results are bare names, without the directory asked
  // for. No match and no such directory both give an empty list.
  for (const auto& c : cases) EXPECT_EQ(Names(ListFiles(c.skeleton)), c.names) << c.skeleton;
}

TEST(SkeletonMatch, Patterns) {
  // The name has no b, so the skeleton with eight stars must fail. A matcher that tries every way
  // to share 60 letters among the stars would take very long to find that out.
  const std::string many_a(60, 'a');
  // clang-format off
  const struct {
    const char* name;
    const char* skeleton;
    bool match;
  } cases[] = {
      {"LABELS.LBL", "*.lbl", true}, {"LABELS.LBLX", "*.lbl", false}, {"A.B.C", "*.c", true},
      {"AB", "a?", true},            {"A", "a?", false},              {"ABC", "a*c", true},
      {"ABD", "a*c", false},         {"X", "*.*", true},              {"X.", "*.", true},
      {many_a.c_str(), "*a*a*a*a*a*a*a*b", false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(MatchesSkeleton(c.name, c.skeleton), c.match) << c.name << " " << c.skeleton;
}

TEST_F(FileOpsTest, AdirFillsArraysAsFarAsTheyReach) {
  // The names array is shorter than the list and the others longer, to test both ends.
  Value names = Value::NewArray(1), sizes = Value::NewArray(5), dates = Value::NewArray(5), times = Value::NewArray(5);
  int n = FillDirectoryArrays("*.DBF", &names.array(), &sizes.array(), &dates.array(), &times.array(), nullptr);
  // The count is of matching files, not of elements filled: 2, although names has room for one.
  EXPECT_EQ(n, 2);
  ASSERT_TRUE(names.array().at(1).is_text());
  std::string first = names.array().at(1).text();
  EXPECT_TRUE(first == "NAME.DBF" || first == "STATE.DBF");
  EXPECT_EQ(sizes.array().at(1).number(), static_cast<double>(first.size()));  // each file holds its name
  EXPECT_TRUE(sizes.array().at(2).is_number());
  // Elements beyond the last file keep what they had.
  EXPECT_TRUE(sizes.array().at(3).is_unset());
  EXPECT_GT(dates.array().at(1).day(), DayNumber(2000, 1, 1));
  EXPECT_EQ(times.array().at(1).text().size(), 8u);
  EXPECT_EQ(times.array().at(1).text()[2], ':');

  // Through the function an expression calls.
  Runtime rt;
  const FunctionInfo* adir = rt.functions().Find("adir");
  ASSERT_NE(adir, nullptr);
  std::vector<Value> args = {Value::Chars("*.ntx"), Value::NewArray(2)};
  EXPECT_EQ(adir->fn(rt, args).number(), 1);
  // The function fills the caller's array in place, so the result is read from the argument.
  EXPECT_EQ(args[1].array().at(1).text(), "name.ntx");
  std::vector<Value> count_only = {Value::Chars("*.*")};
  // Without an array the call only counts.
  EXPECT_EQ(adir->fn(rt, count_only).number(), 5);
}

TEST_F(FileOpsTest, FileExistsAndStat) {
  const struct {
    const char* name;
    bool exists;
  } cases[] = {{"NAME.DBF", true},      {"name.dbf", true},       {"  state.dbf ", true},
               {"data/APPT.DBF", true}, {"DATA\\APPT.DBF", true}, {"*.ntx", true},
               {"*.lbl", false},        {"dir.dbf", false},       {"", false},
               {"missing", false}};
  // Blanks around the name are dropped, a backslash works as a separator, and a skeleton is true
  // if some file matches. A directory does not count, even with a fitting name.
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
  std::optional<DirEntry> e = StatFile("data/appt.dbf");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->name, "appt.dbf");
  EXPECT_EQ(e->size, 5);
  EXPECT_FALSE(StatFile("missing").has_value());
  EXPECT_GT(DiskSpace(), 0);
}

TEST_F(FileOpsTest, RenameNeverReplacesAFile) {
  // The result is 0 or an errno value. A plain rename on a case-sensitive system would succeed
  // here and leave two files that differ only in case.
  EXPECT_EQ(RenameFile("notes.txt", "name.dbf"), EEXIST);  // NAME.DBF exists, any case
  EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), "NAME.DBF");
  EXPECT_EQ(RenameFile("notes.txt", "NOTES.OLD"), 0);
  EXPECT_EQ(TempCwd::ReadFile("NOTES.OLD"), "notes.txt");
  // The new name matches the old file itself, so the check for an existing target must let this
  // through.
  EXPECT_EQ(RenameFile("readme", "ReadMe"), 0);  // a change of case only
  EXPECT_TRUE(TempCwd::Exists("ReadMe"));
  EXPECT_FALSE(TempCwd::Exists("README"));
  EXPECT_EQ(RenameFile("missing", "x"), ENOENT);

  EXPECT_EQ(EraseFile("notes.old"), 0);
  EXPECT_FALSE(TempCwd::Exists("NOTES.OLD"));
  EXPECT_EQ(EraseFile("notes.old"), ENOENT);
  // A directory is refused with its own error and is not removed.
  EXPECT_EQ(EraseFile("Data"), EISDIR);
}

// A name built with a backslash names a file in that directory, not a file
// whose name holds a backslash, for a file that exists and for a new one.
TEST_F(FileOpsTest, ABackslashSeparatesDirectories) {
  EXPECT_EQ(TypedFileName("DATA\\APPT.DBF"), "Data/appt.dbf");
  // The directory exists and takes its spelling from the disk; the file does not, so its name
  // stays as typed.
  EXPECT_EQ(TypedFileName("data\\NEW.TXT"), "Data/NEW.TXT");
  ASSERT_TRUE(MemoWrite("DATA\\NOTE.TXT", "noted"));
  EXPECT_EQ(TempCwd::ReadFile("Data/NOTE.TXT"), "noted");
  EXPECT_EQ(MemoRead("Data\\note.txt"), "noted");
  // On this platform a backslash is an ordinary character in a name, so without the conversion
  // this file would appear in the current directory.
  EXPECT_FALSE(std::filesystem::exists("DATA\\NOTE.TXT"));
}

TEST_F(FileOpsTest, MemoReadAndWrite) {
  std::string text = "line 1\r\nline\0 2\r\n";
  text[11] = '\0';
  ASSERT_TRUE(MemoWrite("Memo.Txt", text));
  EXPECT_EQ(MemoRead("MEMO.TXT"), text);
  EXPECT_EQ(MemoRead("missing.txt"), "");
  ::chmod("Memo.Txt", 0640);
  ASSERT_TRUE(MemoWrite("memo.txt", "short"));  // the existing file, matched by case
  EXPECT_EQ(TempCwd::ReadFile("Memo.Txt"), "short");
  EXPECT_FALSE(TempCwd::Exists("memo.txt"));
  struct stat st {};
  ASSERT_EQ(::stat("Memo.Txt", &st), 0);
  // The permissions belong to the user's file and must survive the second write, even where new
  // contents are put in place as a new file.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int error = 0;
  EXPECT_FALSE(MemoWrite("Data", "x", &error));
  EXPECT_EQ(error, EISDIR);
}

TEST_F(FileOpsTest, FailedMemoWriteLeavesTheOldFile) {
  TempCwd::WriteFile("LETTER.TXT", "the old letter");
  // A file size limit makes the write fail halfway (as a full disk would).
  struct sigaction ignore {
  }, old_action{};
  // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
  // the write returns EFBIG instead.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old_action);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  // Only the soft limit is lowered, so it can be raised again without privileges. 4096 bytes go
  // through and the rest of the 100000 do not.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  int error = 0;
  // The result is kept and tested later, so that the limit is lifted before anything else in the
  // process writes a file.
  bool ok = MemoWrite("letter.txt", std::string(100000, 'x'), &error);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(TempCwd::ReadFile("LETTER.TXT"), "the old letter");
  // No temporary is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator("."))
    files += e.path().filename().string().find(".tmp") != std::string::npos;
  EXPECT_EQ(files, 0);
}

// MEMOREAD reads no more than the longest memo: a longer file is a fault
// that says so, never a text the memo editor cannot hold.
TEST_F(FileOpsTest, MemoReadIsBoundedByTheLongestMemo) {
  Runtime rt;
  const FunctionInfo* memoread = rt.functions().Find("MEMOREAD");
  TempCwd::WriteFile("EXACT.TXT", std::string(kMaxMemoLength, 'e'));
  TempCwd::WriteFile("LONG.TXT", std::string(kMaxMemoLength + 1, 'l'));
  std::vector<Value> exact = {Value::Chars("exact.txt")};
  // A text of exactly the longest length is still read; one character more is the fault below.
  EXPECT_EQ(memoread->fn(rt, exact).text().size(), kMaxMemoLength);
  std::vector<Value> longer = {Value::Chars("long.txt")};
  try {
    memoread->fn(rt, longer);
    ADD_FAILURE() << "read";
  } catch (const RuntimeFault& f) {
    // The message shows the name as found on disk, not as typed.
    EXPECT_EQ(f.description(), "MEMOREAD(): LONG.TXT is longer than the longest memo (65535 characters)");
  }
  bool cut = false;
  // Called directly, MemoRead does not fault: it returns the first part and reports through the
  // flag that there was more.
  EXPECT_EQ(MemoRead("long.txt", &cut).size(), kMaxMemoLength);
  EXPECT_TRUE(cut);
}

TEST_F(FileOpsTest, ExpressionsGetOnlyReadingFunctions) {
  Runtime rt;
  for (const char* name : {"FILE", "ADIR", "DISKSPACE", "MEMOREAD", "PROW", "PCOL", "ISPRINTER"}) {
    EXPECT_NE(rt.functions().Find(name), nullptr) << name;
  }
  for (const char* name : {"MEMOWRIT", "FCREATE", "FOPEN", "FWRITE", "FERASE", "FRENAME", "ERASE", "RENAME", "RUN"}) {
    // These names are absent from the table, so an expression that uses one finds no function to
    // call.
    EXPECT_EQ(rt.functions().Find(name), nullptr) << name;
  }
  const FunctionInfo* memoread = rt.functions().Find("MEMOREAD");
  std::vector<Value> here = {Value::Chars("readme")};
  EXPECT_EQ(memoread->fn(rt, here).text(), "README");
  // A received text cannot read files outside the current directory.
  for (const char* path : {"data/appt.dbf", "/etc/passwd", "../x", ".."}) {
    std::vector<Value> args = {Value::Chars(path)};
    // Even a subdirectory is refused here, although MemoRead itself can read one. The answer is an
    // empty text, the same as for a missing file.
    EXPECT_EQ(memoread->fn(rt, args).text(), "") << path;
  }
  std::vector<Value> file_args = {Value::Chars("name.dbf")};
  EXPECT_TRUE(rt.functions().Find("FILE")->fn(rt, file_args).logical());
  std::vector<Value> not_text = {Value::Number(3)};
  // An argument of the wrong type is answered with false, not with a fault.
  EXPECT_FALSE(rt.functions().Find("FILE")->fn(rt, not_text).logical());
}

TEST(RunShellCommand, ExitStatus) {
  EXPECT_EQ(RunShellCommand("exit 0"), 0);
  EXPECT_EQ(RunShellCommand("exit 3"), 3);
  // 127 is the shell's own status for a command it cannot find, so the caller sees it as an
  // ordinary exit code.
  EXPECT_EQ(RunShellCommand("no_such_command_here 2>/dev/null"), 127);
}

}  // namespace
}  // namespace hal
