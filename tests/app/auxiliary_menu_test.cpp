// The auxiliary menu's ways into modules that have not joined the program:
// each says so and brings the menu back, leaving the contact tables open.
#include "app/auxiliary_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/not_available_yet.h"
#include "app/record_context.h"
#include "runtime/runtime.h"
#include "tests/support/fake_contacts.h"
#include "tests/support/screen_harness.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {
namespace {

TEST(AuxiliaryMenuTest, ModulesNotThereYetSaySoAndTheMenuComesBack) {
  Runtime rt;
  ui::StartToolkit(rt);
  rt.memvars().Assign("C_XPLODE", Value::Logical(false));
  ScreenHarness screen(rt);
  ui::HeapPreconditioner heap;
  testing::FakeContacts contacts({});
  RecordContext context{rt, contacts, heap};
  const struct {
    const char* what;
    std::vector<const char*> letters;  // menu letters up to the module
    const char* back_to;               // the menu shown again after the message
  } cases[] = {
      {"labels", {"P", "L"}, "Reports & Lists"}, {"lists", {"P", "R"}, "Reports & Lists"},
      {"to-do list", {"T"}, "Auxiliary Menu"},   {"form letters", {"F"}, "Auxiliary Menu"},
      {"appointments", {"A"}, "Auxiliary Menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* letter : c.letters) screen.Type(letter);
    screen.Start([&] { AuxiliaryMenu(context); });
    EXPECT_NE(screen.Screen().find(kNotAvailableYet), std::string::npos) << screen.Screen();
    screen.Type(" ");
    screen.Continue();
    ASSERT_FALSE(screen.finished());
    EXPECT_EQ(screen.Screen().find(kNotAvailableYet), std::string::npos);
    EXPECT_NE(screen.Screen().find(c.back_to), std::string::npos) << screen.Screen();
    screen.Stop();
  }
}

}  // namespace
}  // namespace hal
