/*
 * Runs Lua snippets against the bound Gui tables and checks them through taps, frames, values read
 * back and error texts. The constructor binds the state and defines the globals that the snippets
 * share. Callbacks report through Note, which appends a word to the global heard, so that one
 * string shows which of them ran, in what order and with what values.
 */
#include <set>

#include "client/bindings/LuaBinder.h"
#include "engine/motion/Tween.h"
#include "engine/script/Catalogue.h"
#include "engine/script/LuaState.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/gui/GuiTest.h"

namespace {

using namespace Engine;
using namespace Testing;

class GuiWrapsTest : public GuiTest {
protected:
    GuiWrapsTest() {
        LuaBinder::Bind(lua);
        // These are globals because each DoString is a chunk of its own and would not see
        // another's locals. Note puts a space after every word, which is why the expected strings
        // end in one. New also adds the widget to the root, where taps can reach it.
        lua.DoString(R"(
            root, heard = Gui.Root.Instance, ''
            function Note(word) heard = heard .. tostring(word) .. ' ' end
            function New(item) return root:AddChild(Gui.Package.CreateObject('Kit', item)) end)");
    }

    // As a member of the derived class, the state is destroyed before the GuiTest part of the
    // fixture.
    Script::LuaState lua;
};

TEST_F(GuiWrapsTest, EveryVariableOfEveryWidgetCanBeReadAlsoOnceItIsDisposedOf) {
    // One child of each sort, so that every name below is tried on all of them.
    Show(R"({"children": [{"graph": "rect"}, {"group": []}, {"image": "ui://Kit/blue"}, {"loader": ""},
        {"movieClip": "ui://Kit/blink"}, {"text": "a"}, {"richText": "a"}, {"input": "a"}, {"list": "ui://Kit/Card"},
        {"extends": "label"}, {"extends": "button"}, {"extends": "comboBox"}, {"extends": "progressBar"},
        {"extends": "slider"}]})");
    std::set<std::string> names;
    for (const Script::BoundTable& table : Script::Catalogue(lua)) {
        for (const auto& member : table.members) {
            // Gathers the names from all Gui tables, functions included, so a widget is also asked
            // for names that belong to other types, and that must not raise an error either.
            if (table.path.starts_with("Gui.")) names.insert(member.name);
        }
    }
    lua.Globals().Set("names", Script::LuaValue::Array(names));
    lua.Globals().Set("view", view);
    // The first pass works on live widgets and ends by disposing of the view; the second reads and
    // writes the same widgets once they are disposed of, and then disposes of the view again. The
    // list of children is fetched before the loop, so it does not depend on the view afterwards.
    EXPECT_EQ(ErrorOf(lua, R"(
        local widgets = view.children
        for pass = 1, 2 do
            for _, widget in ipairs(widgets) do
                assert(widget.isDisposed == (pass == 2))
                for _, name in ipairs(names) do local _ = widget[name] end
                widget.x, widget.text, widget.icon = 5, 'b', ''
            end
            view:Dispose()
        end)"),
              "");
}

TEST_F(GuiWrapsTest, ListenersTakeFunctionsMethodsAndDelegates) {
    lua.DoString(R"(
        button = New('Button')
        button.data = { level = 3 }
        owner = { name = 'owner' }
        function Plain(context) Note(context.sender.data.level + context.input.position.x) end
        function Method(self) Note(self.name) end
        button.onClick:Add(Plain)
        button.onClick:Add(Plain)
        button.onClick:Add(Method, owner)
        button.onClick:Add(Gui.Callback(function(...) Note(select('#', ...)) end))
        button.onClick:Add(Gui.EventCallback(function(context) context:StopPropagation() end))
        root.onClick:Add(function() Note('root') end))");
    // The position matters: Plain adds its x of 10 to the button's level of 3 and notes 13.
    Tap({10, 10});
    lua.DoString("button.onClick:Remove(Plain) button.onClick:Remove(Method, owner) button:FireClick()");
    // Plain was added twice but is heard once. The tap gives 13, owner and the 0 of the callback
    // that counts its arguments, while the stopped propagation keeps root out. With Plain and
    // Method removed, FireClick adds only the second 0.
    EXPECT_EQ(Evaluate(lua, "heard"), "13 owner 0 0 ");
}

TEST_F(GuiWrapsTest, ListsTimersAndTweensCallBack) {
    lua.DoString(R"(
        list = root:AddChild(Gui.List.New())
        list.defaultItem, list.selection = 'ui://Kit/Button', 'multiple'
        list:SetSize(100, 200)
        list.itemProvider = Gui.ListItemProvider(function(index) return index == 1 and 'ui://Kit/Card' or nil end)
        list.itemRenderer = Gui.ListItemRenderer(function(index, item) item.text = 'item' .. index end)
        list.itemPositionOffset = Gui.ListItemOffset(function(index) return Vector2.New(index, 0) end)
        list.itemCount = 3
        Gui.Timers.Instance:Add(0.05, 1, Gui.TimerCallback(Note), 'timer')
        Gui.Tween.To(Color.New(0, 0, 0, 1), Color.New(1, 0.5, 0, 1), 0.1):SetEase(Gui.EaseType.Linear)
            :OnComplete(function(tweener) Note(tweener.value.color.g) end)
        Gui.Tween.DelayedCall(0.2):OnComplete(Gui.TweenCallback(function() Note('late') end))
        Gui.Package.CreateObjectAsync('Kit', 'Card', Gui.Package.CreateObjectCallback(function(w) Note(w.width) end)))");
    // The words arrive by time: the card's width of 40 first, the timer after 0.05 seconds, the
    // tween's end after 0.1 with green at 0.5, and the delayed call after 0.2.
    Frames(10);
    // For index 2 the provider returns nil, so the item comes from defaultItem; the renderer names
    // it item2 and the offset function supplies the 2 in its x.
    ExpectValues(lua,
                 {{"heard", "40 timer 0.5 late "},
                  {"list:GetChildAt(2).title, list:GetChildAt(2).position, list.selection", "item2,(2, 70),multiple"}});
}

TEST_F(GuiWrapsTest, ScriptsExtendComponentsAndWindows) {
    // The factory returns a new table for each widget, so every button has its own count while the
    // methods come from Counter. Count is added with self.extension as its owner, which makes that
    // table its self.
    lua.DoString(R"(
        local Counter = {}
        function Counter:OnConstructed() self.count = 0; self.onClick:Add(self.Count, self.extension) end
        function Counter:Count() self.count = self.count + 1 end
        function Counter:OnDispose() Note('count' .. self.count) end
        Gui.Extensions.Register('ui://Kit/Button', function() return setmetatable({}, { __index = Counter }) end)

        window = Gui.ScriptedWindow.New {
            OnInit = function(self) self.contentPane = Gui.Package.CreateObject('Kit', 'Button') end,
            OnShown = function() Note('shown') end,
            DoHideAnimation = function(self) self:TweenFade(0, 0.1):OnComplete(function() self:HideImmediately() end) end,
            OnHide = function(self) Note('hidden'); self:Dispose() end,
        }
        window:Show())");
    Tap({10, 10});
    Tap({10, 10});
    // Hide only starts the fade of 0.1 seconds, so right after the call the window is still
    // showing.
    ExpectValues(lua, {{"window.contentPane.selected, window:Hide(), window.isShowing", "false,nil,true"}});
    Frames(5);
    // Once the fade has ended, OnHide notes hidden and disposes of the window; its button goes
    // with it and reports the two taps as count2.
    ExpectValues(lua, {{"heard, window.isDisposed", "shown hidden count2 ,true"}});
}

// The maker of an extension is the game's own code, and may let the package go before the widget is made.
TEST_F(GuiWrapsTest, AnExtensionWhosePackageItsMakerRemovedIsAScriptError) {
    // The package disappears while CreateObject is still at work on one of its items, and the call
    // must end in an error that the script can see.
    lua.DoString(R"(
        Gui.Extensions.Register('ui://Kit/Button', function() Gui.Package.RemovePackage('Kit') return {} end))");
    ExpectErrors(lua, {{"Gui.Package.CreateObject('Kit', 'Button')", "is gone"}});
}

TEST_F(GuiWrapsTest, KillReadsAnyValueAndStopsOnlyAWidgetsTweens) {
    lua.DoString("card, other = New('Card'), New('Card')");
    const auto card = lua.Globals().Get("card").ToObject().AsShared<Gui::Widget>();
    const auto other = lua.Globals().Get("other").ToObject().AsShared<Gui::Widget>();
    for (const auto& widget : {card, other}) {
        // Over ten seconds the alpha falls from 1 to 0, so a single frame hardly changes it,
        // whereas finishing the tween shows at once as 0.
        Tweens::Custom(widget->GetSceneObject(), 10, [widget](float t) { widget->SetAlpha(1 - t); });
    }
    // Values that are no widgets must be accepted without an error. The last call passes true for
    // card, which brings its tween to the end.
    EXPECT_EQ(ErrorOf(lua, R"(
        local Kill = GameFramework.Tool.LuaHelper.Kill
        Kill(5, true) Kill(nil) Kill('card') Kill({}, false)
        Kill(card, true, 1))"),
              "");
    Frames(1);
    // Zero is the tween's value at t = 1, so it was completed and not just stopped; the other
    // card's tween must be untouched.
    EXPECT_EQ(card->Alpha(), 0);
    EXPECT_GT(other->Alpha(), 0.9f);
    lua.DoString("GameFramework.Tool.LuaHelper.Kill(other)");
    Frames(3);
    // Without the second argument the tween is dropped where it stands: the alpha stays near 1 and
    // no tween is left on the widget.
    EXPECT_GT(other->Alpha(), 0.9f);
    EXPECT_TRUE(Tweens::Of(other->GetSceneObject()).empty());
}

TEST_F(GuiWrapsTest, BadArgumentsAreScriptErrors) {
    // The table contains itself, which makes it a value without end for Set to convert.
    lua.DoString("card = New('Card') cycle = {} cycle[1] = cycle");
    // Pairs a script with a part of the error it must raise. Where only LuaState:1: is given, the
    // test asks for the place in the script and leaves the wording open.
    ExpectErrors(lua, {{"card:AddChild(nil)", "Gui.Widget expected, got nil"},
                       {"card:AddChild(root)", "child"},
                       {"card:GetChildAt(7)", "LuaState:1:"},
                       {"card:AddRelation(nil, Gui.RelationType.Size)", "Gui.Widget expected"},
                       {"card:Set('colour', 1)", "\"colour\" is not a property"},
                       {"card:Set('at', cycle)", "\"at\""},
                       {"card.scroll = 'sideways'", "expected one of"},
                       {"Gui.PopupMenu.New('ui://Kit/Card')", "list"},
                       {"Gui.PinchGesture.New(nil)", "LuaState:1:"},
                       {"Gui.DragDropComManager.Instance:StartDrag(card, 5)", "component or URL expected"},
                       {"local list = Gui.List.New() list.defaultItem = 'ui://Kit/Card' list.itemCount = 1e9",
                        "cannot have more than 4096 items"}});
}

// The checks that the bindings make by hand read as the binding's own, naming the call; through `pcall` they name none.
TEST_F(GuiWrapsTest, HandWrittenArgumentChecksNameTheirCallAsTheBindingDoes) {
    lua.DoString("card = New('Card') centre, fights = Vector3.New(0, 0, 0), GameFramework.MarchFightControl.Instance");
    // The object of a colon call counts as the first argument, so the nil in card:AddChild(nil) is
    // number 2 and the table of sprites given to StartLineup is number 4. Calls with a dot count
    // from what is written, as in IsKeyHeld, where the key is number 1.
    ExpectErrors(
        lua,
        {{"card:AddChild(nil)", "bad argument #2 to 'AddChild' (Gui.Widget expected, got nil)"},
         {"Gui.DragDropComManager.Instance:StartDrag(card, 5)",
          "bad argument #3 to 'StartDrag' (component or URL expected)"},
         {"Delegates.Action_int_string(print, 2)", "bad argument #2 to 'Action_int_string' (table expected)"},
         {"fights:StartLineup(centre, {}, {x = card}, 1000, 8)",
          "bad argument #4 to 'StartLineup' (the sprites' keys must be slot numbers, got x)"},
         {"fights:StartLineup(centre, {}, {[3] = 'sprite'}, 1000, 8)",
          "bad argument #4 to 'StartLineup' (slot 3 holds no AnimSprite)"},
         {"Engine.Input.IsKeyHeld('?')", "bad argument #1 to 'IsKeyHeld' (no key is named '?')"},
         {"Engine.Input.WasButtonPressed(3)", "bad argument #1 to 'WasButtonPressed' (there is no mouse button 3)"},
         {"Engine.Input.Touch(0)", "bad argument #1 to 'Touch' (there is no touch 0)"},
         {"assert(pcall(Delegates.Action_int_string, print, 2))", "bad argument #2 (table expected)"}});
}

}  // namespace
