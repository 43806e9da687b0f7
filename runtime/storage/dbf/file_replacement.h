// Replacing a table's files (the .DBF and, with memo fields, its .DBT) by
// new versions as one step. The new versions are written aside under the
// final name plus ".new" (ReplacementFile) and made durable first; then:
//   - one file: ReplacementFile::Commit(), a rename() over the old one,
//     which is atomic;
//   - two files: a commit note "<table>.DBF.commit" listing the files is
//     written (aside, synced, renamed into place - this is the moment the
//     change happens), then each ".new" file is renamed over its old one and
//     the note removed. A crash after the note exists is finished by the next
//     open of the table (FinishInterruptedReplacement); a crash before it
//     leaves the old files in place and only stale ".new" files behind.
// So a table never pairs a new .DBF with an old .DBT or the other way round.
#ifndef HALDOR_RUNTIME_STORAGE_DBF_FILE_REPLACEMENT_H_
#define HALDOR_RUNTIME_STORAGE_DBF_FILE_REPLACEMENT_H_

#include <string>
#include <vector>

#include "runtime/core/file_io.h"
#include "runtime/core/replacement_file.h"

namespace hal {

// The name a new version of `final_path` is written under before the swap.
std::string AsidePath(const std::string& final_path);

// The commit note of the table file `dbf_path`.
std::string CommitNotePath(const std::string& dbf_path);

// How a new version of a table's file is written aside: under its ".new"
// name, readable by all, its descriptor kept open after the swap (the table
// goes on with it).
ReplacementFile::Options TableAsideOptions();

// Syncs the complete aside `files` (all in the table's directory, made with
// TableAsideOptions()) and puts them in place of the old files, writing the
// commit note through `io`. Throws RuntimeFault(kOther) when a step fails:
// before the commit note is in place the old files are untouched (and the
// aside files go when their owners do); after it the aside files are kept
// and the next open completes the swap.
void CommitReplacement(const std::string& dbf_path, const std::vector<ReplacementFile*>& files, FileIo& io);

// True when a commit note for the table exists (a swap was interrupted).
bool HasInterruptedReplacement(const std::string& dbf_path);

// Completes an interrupted swap: renames every listed ".new" file that still
// exists over its old one, then removes the note. The caller must hold the
// table for exclusive use. Throws RuntimeFault(kData) for a note that does
// not read as one of ours (nothing is renamed then).
void FinishInterruptedReplacement(const std::string& dbf_path, FileIo& io);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_FILE_REPLACEMENT_H_
