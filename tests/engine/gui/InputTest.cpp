/*
 * Drives the GUI with injected touches, keys and text, and checks what the widgets and the stage
 * report and what the screen then shows. A typical test builds a view with Show and attaches
 * listeners with Hear, which add their words to the shared string heard; comparing that string
 * tests the order of the events together with their number. TakeHeard also empties the string, so
 * that one test can go through several rounds. Listeners must be attached before the input that
 * they are to hear.
 */
#include "engine/gui/UIConfig.h"
#include "engine/gui/gestures/DragDrop.h"
#include "engine/gui/gestures/LongPressGesture.h"
#include "engine/gui/gestures/PinchGesture.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/gui/widgets/Window.h"
#include "engine/system/Device.h"
#include "engine/system/Screen.h"
#include "tests/support/gui/GuiTest.h"

namespace {

using namespace Engine;
using namespace Engine::Gui;
using namespace Testing;

using GuiInput = GuiTest;

constexpr std::string_view kTwoButtons = R"({"children": [
    {"name": "a", "component": "ui://Kit/Button"}, {"name": "b", "component": "ui://Kit/Button", "at": [0, 100]}]})";

TEST_F(GuiInput, AClickIsMonitoredSoundsAndBubblesToTheStage) {
    Stage& stage = Stage::Instance();
    Show(kTwoButtons);
    // The sound is asked for after the monitor has run and before the button's own listener, as
    // the expected string shows; the click then goes up from the button through the view to the
    // stage.
    UIConfig::playSound = [this](const std::string& id) { heard += "sound:" + id + " "; };
    stage.m_monitorUIClickEvent.Add([this](std::shared_ptr<DisplayObject>) { heard += "monitor "; });
    Hear(Get("a").OnTouchBegin(), "begin");
    Hear(Get("a").OnTouchEnd(), "end");
    Hear(Get("a").OnClick(), "a");
    Hear(view->OnClick(), "view");
    Hear(stage.OnClick(), "stage");

    Down({10, 10});
    EXPECT_TRUE(stage.IsTouchOnUI());
    EXPECT_TRUE(Looks(Pixel(10, 10), kRed));
    Up();
    EXPECT_TRUE(Looks(Pixel(10, 10), kBlue));
    EXPECT_EQ(TakeHeard(), "begin end monitor sound:a a view stage ");

    // A finger that goes down on "a" and up on "b" clicks neither, and one that ReleaseAll takes
    // away clicks nothing either. The button still hears an end for each begin, so a pressed look
    // cannot stick.
    Drag({10, 10}, {10, 110});
    Down({10, 10});
    Input::Inject::ReleaseAll();
    Frames(2);
    EXPECT_EQ(TakeHeard(), "begin end begin end ");

    // With the root untouchable the touch falls through to the stage itself: it is not on the UI
    // and makes no sound, but it is still a click that is monitored and heard there.
    Root::Instance().SetTouchable(false);
    Down({10, 10});
    EXPECT_FALSE(stage.IsTouchOnUI());
    Up();
    EXPECT_EQ(TakeHeard(), "monitor stage ");
}

TEST_F(GuiInput, AWidgetMayEndItsWholeViewInItsOwnClick) {
    Show(kTwoButtons);
    // Held weakly, so that the test itself does not keep the button alive and can see it go.
    const std::weak_ptr<Widget> button = view->GetChild("a");
    // The view is taken out of the fixture before it is disposed of, so nothing can reach it there
    // afterwards. The button's later listener is then skipped, while the stage still hears the
    // click.
    Get("a").OnClick().Add(Callback([this] { std::exchange(view, nullptr)->Dispose(); }));
    Hear(Get("a").OnClick(), "late");
    Hear(Stage::Instance().OnClick(), "stage");
    Tap({10, 10});
    EXPECT_EQ(heard, "stage ");
    EXPECT_TRUE(button.expired());
    EXPECT_TRUE(Looks(Pixel(10, 10), kBlack));
    EXPECT_EQ(Package::GetByName("Kit")->refCount(), 0);
}

TEST_F(GuiInput, FiveFingersCountUntilMultiTouchIsSwitchedOff) {
    Show(kTwoButtons);
    Hear(Get("a").OnClick(), "a");
    Hear(Get("b").OnClick(), "b");
    // Fingers 0 to 5 go down, finger 1 on "b" and the others on "a". The sixth, finger 5, finds no
    // room and is not counted, so lifting it clicks nothing.
    for (int finger = 0; finger < 6; ++finger) Down({10, finger == 1 ? 110 : 10}, finger);
    EXPECT_EQ(Stage::Instance().TouchCount(), 5);
    Up(5);
    Up(1);
    EXPECT_EQ(TakeHeard(), "b ");

    // Switching off drops the fingers still held, so lifting 0, 2, 3 and 4 clicks nothing. After
    // that only the first finger counts: finger 1 on "b" is ignored and finger 0 clicks "a".
    Stage::Instance().SetMultiTouchEnabled(false);
    EXPECT_EQ(Stage::Instance().TouchCount(), 0);
    for (const int finger : {0, 2, 3, 4}) Up(finger);
    Down({10, 10}, 0);
    Down({10, 110}, 1);
    Up(1);
    Up(0);
    EXPECT_EQ(heard, "a ");
}

TEST_F(GuiInput, KeysHoldASecondFingerDownAndTheVisibleHeightIsReportedOnRequest) {
    Stage& stage = Stage::Instance();
    // Control and Shift together add a second touch to the one at (10, 10), standing at (200,
    // 200), so that two-finger gestures can be tried with one pointer.
    Input::Inject::KeyDown(Key::LeftControl);
    Input::Inject::KeyDown(Key::LeftShift);
    Down({10, 10});
    EXPECT_TRUE(stage.touchMore);
    EXPECT_EQ(stage.TouchPosition(stage.TouchIds().at(1)), Vector2(200, 200));
    Input::Inject::ReleaseAll();
    Frames(2);
    EXPECT_EQ(stage.TouchCount(), 0);

    stage.m_passInputAreaHeightValueEvent.Add([this](float height) { heard += fmt::format("{} ", height); });
    // Nothing is heard from this frame, as the monitoring is not yet switched on.
    Frame();
    stage.monitorInputAreaHeight = true;
    // The screen's own report: what the keyboard leaves of the height, and all of it once the keyboard has gone.
    Screen::SetKeyboardShare(0.25f);
    Frame();
    Screen::SetKeyboardShare(0);
    Frame();
    // A visibleHeight of the game's own replaces the screen's report. Two frames give 150 twice,
    // so the height is sent in each frame, changed or not; on a screen 240 high the whole string
    // is "180 240 150 150 ".
    UIConfig::visibleHeight = [] { return 150.0f; };
    Frames(2);
    EXPECT_EQ(heard, fmt::format("{} {} 150 150 ", std::lround(Screen::Height() * 0.75), Screen::Height()));
}

TEST_F(GuiInput, AModalWindowBlocksWhatIsBelowAndIsDraggedAndClosedByItsParts) {
    Hear(Show(kTwoButtons).GetChild("a")->OnClick(), "a");
    const auto window = std::make_shared<Gui::Window>();
    // The second Show leaves the first view on the screen, and the window takes the new one as its
    // pane. The children's names matter: "dragArea" moves the window and "closeButton" hides it.
    window->SetContentPane(SharedFrom(&Show(R"({"size": [100, 60], "children": [
        {"name": "dragArea", "graph": "rect", "size": [100, 30]},
        {"name": "closeButton", "component": "ui://Kit/Button", "at": [0, 30]}]})")));
    window->SetModal(true);
    window->SetPosition({150, 100});
    window->Show();
    Tap({10, 10});
    EXPECT_EQ(heard, "");
    // The blue button below is seen through the modal layer, which leaves 0.45 of its brightness.
    EXPECT_TRUE(Looks(Pixel(10, 10), {0, 0, 0.45f}));

    // The drag goes by (40, 20), which takes the window from (150, 100) to (190, 120). The close
    // button then starts at (190, 150), so the next tap hits it.
    Drag({160, 110}, {200, 130});
    EXPECT_EQ(window->Position(), Vector2(190, 120));
    Tap({200, 165});
    EXPECT_FALSE(window->IsShowing());
    Tap({10, 10});
    EXPECT_EQ(heard, "a ");
}

TEST_F(GuiInput, TextIsTypedSelectedPastedAndComposed) {
    Show(R"({"children": [{"name": "in", "input": "", "size": [200, 30], "maxLength": 8}]})");
    auto& input = Get<TextInput>("in");
    Hear(input.OnSubmit(), "submit");
    Hear(input.OnFocusOut(), "out");
    // No field has the focus yet, so this text goes nowhere; the tap after it gives the focus.
    Type("lost");
    Tap({100, 15});
    Type("ab😀c");
    // The caret moves before "c", and Backspace then removes the emoji whole, though it takes two
    // UTF-16 units.
    Press(Key::Left);
    Press(Key::Backspace);
    EXPECT_EQ(input.Text(), "abc");

    Input::Inject::KeyDown(Key::LeftShift);
    Press(Key::Home);
    Input::Inject::KeyUp(Key::LeftShift);
    EXPECT_EQ(input.SelectedText(), "ab");
    // Line ends of every kind here are left out of a paste, which leaves nine digits. They replace
    // the selected "ab", and as "c" stays, seven of the eight characters allowed are free:
    // "1234567c".
    Device::SetClipboard("12\n3\u2028456\u0085\u20297\r89");
    Input::Inject::KeyDown(Key::LeftControl);
    Press(Key::V);
    Input::Inject::KeyUp(Key::LeftControl);
    EXPECT_EQ(input.Text(), "1234567c");

    input.SetText("");
    // Text being composed is drawn in the field but is not part of Text() until it is typed for
    // good.
    Input::Inject::Composition("ni");
    Frames(2);
    EXPECT_GT(Count({0, 0, 30, 30}, kWhite), 60);
    EXPECT_EQ(input.Text(), "");
    Input::Inject::Composition("");
    Type("你");
    Press(Key::Return);
    Tap({100, 200});
    EXPECT_EQ(input.Text(), "你");
    EXPECT_EQ(heard, "submit out ");
}

TEST_F(GuiInput, AReplacedKeyboardGivesTheWholeText) {
    // A keyboard that hands over the whole text each time and not just the new characters. An
    // empty optional means that it is closed, which is how the test sees that the field called
    // Close.
    struct Native : Keyboard {
        bool done() override { return isDone; }
        bool supportsCaret() override { return false; }
        std::optional<std::string> GetInput() override { return text; }
        void Open(const std::string& first, bool, bool, bool, bool, const std::string&, int) override { text = first; }
        void Close() override { text.reset(); }
        std::optional<std::string> text;
        bool isDone = false;
    };
    const auto keyboard = std::make_shared<Native>();
    Stage::Instance().SetKeyboard(keyboard);
    Show(R"({"children": [{"name": "in", "input": "old", "size": [200, 30]}]})");
    Hear(Get<TextInput>("in").OnSubmit(), "submit");
    Tap({100, 15});
    EXPECT_EQ(keyboard->text, "old");
    // The field must take this text in place of "old" and not add it; done then submits it and
    // closes the keyboard.
    keyboard->text = "new";
    keyboard->isDone = true;
    Frames(2);
    EXPECT_EQ(Get("in").Text(), "new");
    EXPECT_EQ(heard, "submit ");
    EXPECT_FALSE(keyboard->text);
}

TEST_F(GuiInput, ALongPressRepeatsAndIsNoClick) {
    Show(kTwoButtons);
    const std::weak_ptr gesture = Gesture::Attach<LongPressGesture>(Get("a"));
    gesture.lock()->trigger = 0.21f;
    gesture.lock()->interval = 0.1f;
    Hear(gesture.lock()->OnBegin(), "begin");
    Hear(gesture.lock()->OnAction(), "act");
    Hear(gesture.lock()->OnEnd(), "end");
    Hear(Get("a").OnClick(), "click");
    // A tap ends before the trigger time and stays a click. The longer press that follows gives
    // two actions, and its release is no click.
    Tap({10, 10});
    Down({10, 10});
    Frames(10);
    Up();
    EXPECT_EQ(TakeHeard(), "click begin act act end ");

    // Moving 80 pixels away before the trigger time gives the press up, so no part of the gesture
    // is heard, nor a click.
    Down({10, 10});
    Move({90, 10});
    Frames(10);
    Up();
    EXPECT_EQ(heard, "");
    // The test holds the gesture weakly, so its expiry shows that Dispose made the button let go
    // of it.
    gesture.lock()->Dispose();
    EXPECT_TRUE(gesture.expired());
}

TEST_F(GuiInput, APinchFollowsASecondFingerOffItsHost) {
    Show(kTwoButtons);
    const auto pinch = Gesture::Attach<PinchGesture>(Get("a"));
    Hear(pinch->OnBegin(), "begin");
    Hear(pinch->OnEnd(), "end");
    Hear(Get("a").OnClick(), "click");
    // The fingers start 100 apart. At 200 the scale is 2; moving finger 0 to x = 10 makes it 240,
    // a scale of 2.4, and Delta is the step between them, 0.4.
    Down({50, 10}, 0);
    Down({150, 10}, 1);
    Move({250, 10}, 1);
    EXPECT_FLOAT_EQ(pinch->Scale(), 2);
    Move({10, 10}, 0);
    EXPECT_NEAR(pinch->Delta(), 0.4f, 1e-4f);
    Up(1);
    Up(0);
    EXPECT_EQ(heard, "begin end ");
}

TEST_F(GuiInput, BothManagersCarryAnAgentAndDropOnTheListener) {
    Show(kTwoButtons);
    const auto source = view->GetChild("a");
    source->draggable = true;
    Get("b").On(EventType::Drop).Add(EventCallback([&](EventContext& drop) {
        // The cast must name const char*, the type that a string literal takes inside std::any;
        // asking for std::string would throw.
        heard += drop.item->Name() + ":" + std::any_cast<const char*>(drop.data) + " ";
    }));
    const std::function<void()> starts[] = {
        [&] { DragDropManager::Instance()->StartDrag(source, "ui://Kit/frame", "icon"); },
        [&] { DragDropComManager::Instance()->StartDrag(source, "ui://Kit/Card", "card"); }};
    const int uses = Package::GetByName("Kit")->refCount();
    for (const auto& start : starts) {
        // Set replaces the listener of the round before, where Add would start both managers'
        // drags. PreventDefault stops the button's own drag, so that only the agent moves and the
        // source stays at (0, 0).
        source->On(EventType::DragStart).Set(EventCallback([&](EventContext& context) {
            context.PreventDefault();
            start();
        }));
        // This drop lands on no button and must add nothing to heard. The drag after it is done
        // step by step, to look at the agent while it is still held over "b".
        Drag({10, 10}, {250, 200});
        Down({10, 10});
        Move({30, 10});
        Move({50, 110});
        EXPECT_TRUE(Looks(Pixel(50, 110), kGreen));
        Up();
        EXPECT_TRUE(Looks(Pixel(50, 110), kBlue));
    }
    EXPECT_EQ(heard, "a:icon a:card ");
    EXPECT_EQ(source->Position(), Vector2(0, 0));
    // The agents came from the package too, so an equal count shows that both gave back what they
    // used.
    EXPECT_EQ(Package::GetByName("Kit")->refCount(), uses);
}

}  // namespace
