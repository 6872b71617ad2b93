// The interface's pictures, from their generator through the packer's reading of them.

#include <string>

#include <gtest/gtest.h>

#include "engine/base/TemporaryFolder.h"
#include "tests/support/common/Folders.h"
#include "tools/pack/ContentTree.h"
#include "tools/pack/Pictures.h"

namespace Pack {
namespace {

// A box over another, as a question over the settings, hides what lies under its face: no word of the settings shows
// through. Only its rounded corners let the screen behind them show.
TEST(Interface, ThePanelsOfBoxesHideWhatLiesUnderThem) {
    const Engine::TemporaryFolder folder;
    ASSERT_TRUE(Testing::GenerateSample(folder.Path(), {"sample/generators/interface.py"}, {}, "generated"));
    const ContentTree tree({folder / "generated"});
    for (const std::string package :
         {"Assets/Resources/GUI/CoreUI", "Assets/ResourcesAssets/GUI/Hud", "Assets/ResourcesAssets/GUI/Gallery"}) {
        SCOPED_TRACE(package);
        const std::string path = package + "/panel.svg";
        Import import(tree, path);
        const Engine::Image panel = ReadPicture(import, path);
        ASSERT_GT(panel.width, 40);
        int seeThrough = 0;
        // Inside the rim and the corners' rounding.
        for (int y = 16; y < panel.height - 16; ++y) {
            for (int x = 16; x < panel.width - 16; ++x) seeThrough += panel.At(x, y)[3] != 255;
        }
        EXPECT_EQ(seeThrough, 0);
    }
}

}  // namespace
}  // namespace Pack
