/*
 * Drives a window of widgets by taps, drags and typing, as a player would, and reads most answers
 * from its status line. The scripts share one Lua state: the first leaves `window` and `lines` as
 * globals for the later ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/system/Screen.h"
#include "tests/support/journey/Journey.h"

namespace {

using namespace Testing;

TEST(Gallery, EveryWidgetAnswersThePlayerAndFollowsAResize) {
    Driver::Game game(SampleGame(960, 540));
    game.LogIn();
    // `At` flips y because widgets measure from the top and the driver from the bottom; without x
    // and y it aims at the widget's centre. The long list reuses its rows: scrolled past item 10,
    // it still holds fewer than 15, shown and pooled together. Items count from 0, so 4999 is
    // Company 5000.
    game.RunScript(R"(
        window = require("Windows.Gallery").Open()
        Driver.Until(function() return window:Part("yard.scene.model").nativeObject.target end, "the model")
        Driver.Frames(8)

        local function At(widget, x, y)
            local point = widget:LocalToGlobal(Vector2.New(x or widget.width / 2, y or widget.height / 2))
            return point.x, Gui.Stage.Instance.size.y - point.y
        end
        local function Drag(from, to)
            Driver.Drag(from[1], from[2], to[1], to[2], 4)
            Driver.Frames(8)
        end
        local function Tap(widget, ...) Driver.Tap(At(type(widget) == "string" and window:Part(widget) or widget, ...)) end
        local function Expect(status) assert(window:Part("status").text == status, window:Part("status").text) end

        Tap("cheer"); Driver.Frames(6); Expect("Hurrah!")
        Tap("night"); Expect("night")
        Tap("torches"); assert(not window:Part("yard.scene.fires").visible)
        Tap("menu"); Tap(window.menu.list:GetChildAt(1)); Expect("Camp"); assert(window.menu.list.selectedIndex == -1)
        Tap("army"); Tap("army", 100, 180); Expect("Cavalry")
        Tap("motto"); Driver.Type("Hold 边境"); Expect("Hold 边境")
        local link = window:Part("story"):GetLinkBoxes("map")[1]
        Tap("story", link.x + 5, link.y + 10); Expect("Link: map")
        Drag({ At(window:Part("slider")) }, { At(window:Part("slider"), 400) })
        assert(window:Part("progress").value == 100)
        Drag({ At(window:Part("from")) }, { At(window:Part("to")) })
        assert(window:Part("from").icon == "" and window:Part("to").icon ~= "")

        local list = window:Part("list")
        Drag({ At(list, 50, 450) }, { At(list, 50, 50) })
        assert(list:ChildIndexToItemIndex(0) > 10 and list.childCount + list.pool.count < 15)
        list:ScrollToView(4999); Tap(list, 50, list.height - 10); Expect("Company 5000")

        lines = #LuaHelper.GetUBBLineStrArray(window:Part("story"))
        assert(lines == 6 and lines == #window:Part("story").lineStarts, lines)
        Tap("menu"))");
    // The script's last tap opened the menu again, so the picture shows it.
    SavePicture(game, "gallery-used");

    Engine::Screen::SetResolution(1280, 540);
    // A window over 1500 units wide, on a screen of 1280 pixels, shows that the extra width gives
    // more room instead of larger widgets. The story then wraps into fewer lines than before.
    game.RunScript(R"(
        Gui.Root.Instance:HidePopup()
        Driver.Frames(3)
        assert(window.width == Gui.Root.Instance.width - 80 and window.width > 1500)
        assert(#window:Part("story").lineStarts < lines))");
    SavePicture(game, "gallery-wide");

    game.RunScript("window:Hide(); assert(Gui.Package.GetByName('Gallery').refCount == 0)");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
