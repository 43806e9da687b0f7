/*
 * Holds the record screen's fixed positions as two constant tables and hands them out as read-only
 * spans. Labels and values are separate tables with nothing linking them, so moving an item on the
 * screen means changing its row in both. The tables have static storage, so the spans stay valid
 * for the whole run.
 */
#include "app/record_screen_layout.h"

namespace hal {

namespace {

// Labels in the left column end at column 18, whatever their length: "Title:" starts at 13 and
// "Account Number:" at 4.
constexpr ScreenLabel kLabels[] = {
    {2, 4, "Account Number:"},
    {3, 8, "First Name:"},
    {3, 37, "MI:"},
    {3, 44, "Last Name:"},
    {5, 13, "Title:"},
    {6, 11, "Company:"},
    {7, 6, "Company Dept:"},
    {8, 4, "Business Addr1:"},
    {9, 13, "Addr2:"},
    {10, 14, "City:"},
    {10, 42, "State:"},
    {10, 53, "Zip:"},
    {11, 9, "Telephone:"},
    {11, 36, "Ext:"},
    {11, 49, "Fax:"},
    {13, 8, "Home Addr1:"},
    {14, 13, "Addr2:"},
    {15, 14, "City:"},
    {15, 42, "State:"},
    {15, 53, "Zip:"},
    {16, 9, "Telephone:"},
    {16, 49, "Fax:"},
    {18, 10, "Comments:"},
    {18, 42, "Codes:"},
    {18, 52, ","},
    {18, 57, ","},
    {18, 62, ","},
};

// On row 18 the codes start five columns apart, at 49, 54, 59 and 64, with the label table's
// commas between them.
constexpr ScreenValue kValues[] = {
    {2, 20, "MACCT"},    {3, 20, "MFIRST"},   {3, 41, "MMI"},      {3, 55, "MLAST"},    {5, 20, "MTITLE"},
    {6, 20, "MCOMPANY"}, {7, 20, "MDEPT"},    {8, 20, "MBADDR1"},  {9, 20, "MBADDR2"},  {10, 20, "MBCITY"},
    {10, 49, "MBSTATE"}, {10, 58, "MBZIP"},   {11, 20, "MBPHONE"}, {11, 41, "MBEXT"},   {11, 58, "MBFAX"},
    {13, 20, "MHADDR1"}, {14, 20, "MHADDR2"}, {15, 20, "MHCITY"},  {15, 49, "MHSTATE"}, {15, 58, "MHZIP"},
    {16, 20, "MHPHONE"}, {16, 58, "MHFAX"},   {18, 49, "MCODE1"},  {18, 54, "MCODE2"},  {18, 59, "MCODE3"},
    {18, 64, "MCODE4"},
};

}  // namespace

std::span<const ScreenLabel> RecordScreenLabels() { return kLabels; }
std::span<const ScreenValue> RecordScreenValues() { return kValues; }

}  // namespace hal
