// Saved queries: the table QUERIES.DBF in the current directory, one record
// per stored query (DBF the alias of the table it was built for, DES the
// user's description, FQUERY the text). The pair alias and description
// identifies a query; records marked deleted and not yet packed count as
// gone. The file is open only during one save, restore or delete, in a
// free work area; the builder's area is current again afterwards.
#ifndef HALDOR_FIND_SAVED_QUERIES_H_
#define HALDOR_FIND_SAVED_QUERIES_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {

class Runtime;

inline constexpr std::string_view kQueriesFile = "QUERIES.DBF";
inline constexpr std::string_view kQueriesStructure = "DBF,C,12:DES,C,30:FQUERY,C,220";

// The program's texts.
inline constexpr std::string_view kDescriptionPrompt = "Enter a description for this query    ";
inline constexpr std::string_view kOverwriteQuestion = "Overwrite ?";
inline constexpr std::string_view kNoSavedQueries = "No saved queries found in this directory- (file QUERIES.DBF)";
inline constexpr std::string_view kNoMatchingQueries = "No stored queries match this database";
inline constexpr std::string_view kQueryDoesNotFit = "That query doesn't seem to match this database";
inline constexpr std::string_view kNoQueriesFile = "No QUERIES.DBF found.";
inline constexpr std::string_view kSelectQueryTitle = "[Select Query]";

// Save: asks for a description (30 characters, upper case; empty cancels)
// and stores `query` under it for the table `alias`, creating QUERIES.DBF
// first when it does not exist. An existing query of the same table and
// description is overwritten only after "Overwrite ?" is answered yes.
// Writes under a record lock; a lock or an open refused by another user is
// reported and nothing is stored.
void SaveQuery(Runtime& rt, std::string_view alias, std::string_view query);

// Restore: offers the descriptions of the queries stored for `alias`,
// sorted, and returns the chosen text (blanks removed at both ends) when it
// fits the table of the current work area (ConditionFitsTable); otherwise
// says so. Absent when nothing was restored.
std::optional<std::string> RestoreQuery(Runtime& rt, std::string_view alias);

// Delete stored queries: PURGEM(.T.) over QUERIES.DBF (tag, mark, and
// optionally pack).
void DeleteStoredQueries(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_FIND_SAVED_QUERIES_H_
