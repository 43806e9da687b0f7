// The auxiliary menu's way into form letters: the tables it closes for the
// utility and opens again after.
#include "app/auxiliary_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "app/form_letters_entry.h"
#include "app/record_context.h"
#include "app/work_area_contacts.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"
#include "tests/support/screen_harness.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {
namespace {

// Form Letters: the contact table alone while the view is chosen and the
// utility runs, then the contact data open again as the record screen has
// them.
TEST(AuxiliaryMenuTest, FormLettersRunOverTheChosenViewAndReopenTheContacts) {
  testing::ContactDesk desk;
  desk.Add({{"LAST", "Lee"}});
  ui::HeapPreconditioner heap;
  WorkAreaContacts contacts(desk.contacts());
  RecordContext context{desk.rt, contacts, heap};
  AuxiliaryModules modules;
  modules.form_letters = FormLettersFromMenu;
  auto& h = desk.harness;
  h.Type("F");
  h.Start([&] { AuxiliaryMenu(context, modules); });
  EXPECT_NE(h.Screen().find("Using: "), std::string::npos) << h.Screen();
  EXPECT_FALSE(desk.rt.work_areas().area(2).used()) << "the state table stays closed meanwhile";
  h.Type("A");
  h.Continue();
  EXPECT_NE(h.Screen().find("[Form Letters Utility]"), std::string::npos) << h.Screen();
  EXPECT_NE(h.Screen().find("DATAFILE     ->NAME"), std::string::npos);
  h.Type("Q");
  h.Continue();
  EXPECT_NE(h.Screen().find("Auxiliary Menu"), std::string::npos) << h.Screen();
  h.Key("Esc");
  h.Continue();
  ASSERT_TRUE(h.finished());
  WorkArea& names = desk.rt.work_areas().area(1);
  EXPECT_EQ(names.alias(), "NAME");
  EXPECT_EQ(names.indexes().index_count(), 3);
  EXPECT_EQ(desk.rt.work_areas().area(2).alias(), "STATE");
  EXPECT_EQ(desk.rt.work_areas().FindAlias("FORM"), 0);
}

}  // namespace
}  // namespace hal
