// Windows on the headless screen: placement, stacking, composition with frames and titles,
// activation, hiding, the view rule and the cursor.
#include "toolkit/screen/windows.hpp"

#include "screen_fixture.hpp"
#include "toolkit/screen/text_output.hpp"

namespace tevor::screen::testing {
namespace {

class WindowsTest : public ScreenTest {};

TEST_F(WindowsTest, FramedWindowIsDrawnWithTitleAndText) {
  WindowSpec s = framed(1, 2, 4, 11);
  s.title = "Cím"_cp.c_str();
  s.bottomText = "ab"_cp.c_str();
  const WindowId id = createWindow(s);
  ASSERT_GT(id, 0);
  EXPECT_EQ(putText(id, "Hello", ATTR_NORMAL), 0);
  EXPECT_EQ(picture(0, 0, 5, 13),
            "              \n"
            "  ╔══Cím═══╗  \n"
            "  ║Hello   ║  \n"
            "  ║        ║  \n"
            "  ╚═══ab═══╝  \n"
            "              ");
  EXPECT_EQ(attrAt(1, 2), 0x0F);
  EXPECT_EQ(attrAt(1, 5), 0x0E);  // title attribute
  EXPECT_EQ(attrAt(4, 6), 0x0F);  // bottom text keeps the frame attribute
  EXPECT_EQ(attrAt(2, 3), 0x17);
  EXPECT_EQ(screen_.cursorRow(), 2);
  EXPECT_EQ(screen_.cursorCol(), 8);
}

}  // namespace
}  // namespace tevor::screen::testing
