#include <limits>
#include <set>

#include <fmt/format.h>

#include "engine/base/Time.h"
#include "engine/gui/Timers.h"
#include "engine/gui/Tweener.h"
#include "engine/gui/display/Container.h"
#include "engine/gui/widgets/ComboBox.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/MovieClip.h"
#include "engine/gui/widgets/ProgressBar.h"
#include "engine/gui/widgets/ScrollPane.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneState.h"
#include "tests/support/common/Allocations.h"
#include "tests/support/gui/GuiTest.h"

namespace {

using namespace Engine;
using namespace Engine::Gui;
using namespace Testing;

class GuiWidgets : public GuiTest {
protected:
    /// A virtual list of 100 x 100 at (0, 50), whose items' titles are their indices.
    List& ShowList(int count, float (*heightOf)(int)) {
        Show(R"({"children": [{"name": "list", "list": "ui://Kit/Button", "at": [0, 50], "size": [100, 100]}]})");
        List& list = Get<List>("list");
        list.SetVirtual();
        list.itemRenderer = [this, heightOf](int index, std::shared_ptr<Widget> item) {
            item->SetText(std::to_string(index));
            item->SetHeight(heightOf(index));
            rendered.insert(item.get());
        };
        list.SetItemCount(count);
        Frame();
        return list;
    }

    /// A looping clip "clip", and a transition "go" that takes "dot" 60 to the right in 0.2 s and is heard at its end
    /// as "there ".
    MovieClip& ShowClipAndDot() {
        Show(R"({"children": [{"name": "clip", "movieClip": "ui://Kit/blink"},
                          {"name": "dot", "graph": "rect", "size": 10}], "transitions": {"go": [
        {"target": "dot", "duration": 0.2, "ease": "Linear", "from": {"x": 0}, "to": {"x": 60}, "endLabel": "there"}]}})");
        view->GetTransition("go")->SetHook("there", [this] { heard += "there "; });
        return Get<MovieClip>("clip");
    }

    std::set<const Widget*> rendered;
};

size_t ObjectsNamed(std::string_view name) {
    return SceneState::Get().byName.At(name).size();
}

/// Scene trees alike in every object's name, layer, active flag, local pose and children, in order.
void ExpectAlike(const Transform& expected, const Transform& actual) {
    const SceneObject& want = expected.Owner();
    const SceneObject& got = actual.Owner();
    EXPECT_EQ(got.Name(), want.Name());
    EXPECT_EQ(got.Layer(), want.Layer()) << want.Name();
    EXPECT_EQ(got.ActiveSelf(), want.ActiveSelf()) << want.Name();
    EXPECT_EQ(actual.LocalPosition(), expected.LocalPosition()) << want.Name();
    EXPECT_EQ(actual.LocalRotation(), expected.LocalRotation()) << want.Name();
    EXPECT_EQ(actual.LocalEulerAngles(), expected.LocalEulerAngles()) << want.Name();
    EXPECT_EQ(actual.LocalScale(), expected.LocalScale()) << want.Name();
    ASSERT_EQ(actual.ChildCount(), expected.ChildCount()) << want.Name();
    for (int i = 0; i < expected.ChildCount(); ++i) ExpectAlike(*expected.Child(i), *actual.Child(i));
}

TEST_F(GuiWidgets, RadioButtonsDriveAControllerAndItsPagesDriveTheChildren) {
    Show(R"({"controllers": {"tab": ["one", "two"]}, "children": [
        {"name": "one", "component": "ui://Kit/Button", "mode": "radio", "controller": "tab", "page": "one"},
        {"name": "two", "component": "ui://Kit/Button", "mode": "radio", "controller": "tab", "page": "two", "x": 100},
        {"name": "check", "component": "ui://Kit/Button", "mode": "check", "x": 200},
        {"name": "group", "at": [0, 100], "when": {"tab": "two"}, "group": [{"graph": "rect", "size": 20}]},
        {"name": "label", "text": "first", "y": 200, "pages": {"tab": {"two": {"text": "second", "x": 50}}}}]})");
    Hear(view->GetController("tab")->OnChanged(), "page");
    EXPECT_TRUE(Get<Button>("one").Selected());
    EXPECT_TRUE(Looks(Pixel(10, 110), kBlack));

    Tap({110, 10});
    Tap({110, 10});
    Tap({210, 10});
    EXPECT_EQ(heard, "page ");
    EXPECT_FALSE(Get<Button>("one").Selected());
    EXPECT_TRUE(Looks(Pixel(110, 10), kRed));
    EXPECT_TRUE(Looks(Pixel(210, 10), kRed));
    EXPECT_TRUE(Looks(Pixel(10, 110), kWhite));
    EXPECT_EQ(Get("label").Text(), "second");

    Tap({10, 10});
    Tap({210, 10});
    EXPECT_FALSE(Get<Button>("check").Selected());
    EXPECT_EQ(Get("label").Text(), "first");
    EXPECT_EQ(Get("label").X(), 0);
}

TEST_F(GuiWidgets, GaugesShowTheirValueAndASliderKeepsItsDragFromTheScrollPane) {
    Show(R"({"size": [200, 200], "scroll": "both", "children": [
        {"name": "progress", "extends": "progressBar", "size": [100, 20], "value": 25, "children": [
            {"name": "bar", "graph": "rect", "size": "parent"}, {"name": "title", "text": "", "x": 110}]},
        {"name": "slider", "extends": "slider", "y": 50, "size": [100, 20], "max": 10, "wholeNumbers": true, "children": [
            {"name": "bar", "graph": "rect", "size": "parent"}, {"name": "grip", "graph": "rect", "size": [10, 20]}]},
        {"graph": "rect", "at": [500, 500], "size": 10}]})");
    EXPECT_EQ(Count({0, 10, 100, 1}, kWhite), 25);
    Get<ProgressBar>("progress").TweenValue(75, 0.2f);
    Frames(8);
    EXPECT_EQ(Count({0, 10, 100, 1}, kWhite), 75);
    EXPECT_EQ(Get("progress.title").Text(), "75%");

    Drag({90, 60}, {32, 60});
    EXPECT_EQ(Get<Slider>("slider").GetValue(), 3);
    EXPECT_EQ(Get("slider.grip").X(), 25);
    EXPECT_EQ(view->GetScrollPane()->Position(), Vector2(0, 0));
}

TEST_F(GuiWidgets, AComboBoxDropsDownAndAnyOtherTouchClosesIt) {
    Show(R"({"children": [{"name": "box", "extends": "comboBox", "size": [100, 30], "dropdown": "ui://Kit/Menu",
        "items": ["a", "b", "c"], "values": ["A", "B", "C"], "children": [{"name": "title", "text": ""}]}]})");
    auto& box = Get<ComboBox>("box");
    Hear(box.OnChanged(), "changed");
    for (const Vector2 second : {Vector2(250, 200), Vector2(50, 10), Vector2(10, 105)}) {
        Tap({50, 10});
        EXPECT_TRUE(Root::Instance().HasPopup());
        Tap(second);
        EXPECT_FALSE(Root::Instance().HasPopup());
    }
    EXPECT_EQ(heard, "changed ");
    EXPECT_EQ(box.Title(), "c");
    EXPECT_EQ(box.SelectedValue(), "C");
}

TEST_F(GuiWidgets, ALongListGlidesClippedAndReusesItsItems) {
    List& list = ShowList(10000, [](int) { return 30.0f; });
    ScrollPane& pane = *list.GetScrollPane();
    Hear(list.OnClickItem(), "item");
    Hear(pane.OnScrollEnd(), "rest");
    Drag({10, 140}, {10, 60}, 4);
    Frames(70);
    EXPECT_GT(pane.Position().y, 200);
    EXPECT_EQ(TakeHeard(), "rest ");
    EXPECT_EQ(Count({0, 0, 1, 240}, kBlue), 100);

    list.ScrollToView(9999);
    Tap({10, 145});
    EXPECT_EQ(list.SelectedIndex(), 9999);
    EXPECT_EQ(TakeHeard(), "item ");
    list.ScrollToView(0);
    Drag({10, 60}, {10, 140});
    EXPECT_LT(pane.Position().y, 0);
    Frames(30);
    EXPECT_EQ(pane.Position().y, 0);
    EXPECT_EQ(Count({0, 0, 1, 240}, kBlue), 100);
    EXPECT_LE(rendered.size(), 5u);
}

// Where a throw comes to rest is the friction's rule, not the frames': one frame of two seconds throws no further
// than sixty a second, nor do two thousand a second throw less far; frames of no time hold it where it is.
TEST_F(GuiWidgets, AThrownListComesToRestAtTheSamePlaceWhateverTheFrames) {
    List& list = ShowList(10000, [](int) { return 30.0f; });
    ScrollPane& pane = *list.GetScrollPane();
    const auto restAfterFramesOf = [&](double seconds) {
        pane.SetPosition({0, 0}, false);
        Drag({10, 140}, {10, 60}, 4);
        const float start = pane.Position().y;
        for (int frame = 0; frame < 10; ++frame) Scene::Step(0);
        EXPECT_EQ(pane.Position().y, start);
        Hear(pane.OnScrollEnd(), "rest");
        for (int frame = 0; frame < 20000 && heard.empty(); ++frame) Scene::Step(seconds);
        EXPECT_EQ(TakeHeard(), "rest ") << seconds;
        pane.OnScrollEnd().Clear();
        return pane.Position().y - start;
    };
    const float thrown = restAfterFramesOf(1.0 / 60);
    EXPECT_GT(thrown, 100);
    for (const double seconds : {2.0, 1.0 / 30, 0.0005})
        EXPECT_NEAR(restAfterFramesOf(seconds), thrown, 5) << "frames of " << seconds << " s";
}

// A finger reported sixty times a second throws about as far whether the frames come sixty or two thousand a second.
// (The faster frames take each report's step as it comes and let it fade until the next, so they end a little slower.)
TEST_F(GuiWidgets, AFlingIsAsFastAtAnyFrameRate) {
    List& list = ShowList(10000, [](int) { return 30.0f; });
    ScrollPane& pane = *list.GetScrollPane();
    const auto thrownAt = [&](int framesAReport) {
        pane.SetPosition({0, 0}, false);
        const auto between = [&] {
            for (int frame = 0; frame < framesAReport; ++frame) Scene::Step(1.0 / 60 / framesAReport);
        };
        Input::Inject::TouchDown(0, {10, 100});
        between();
        for (float y = 120; y <= 200; y += 20) {
            Input::Inject::TouchMove(0, {10, y});
            between();
        }
        Input::Inject::TouchUp(0);
        between();
        const float start = pane.Position().y;
        for (int frame = 0; frame < 600; ++frame) Scene::Step(1.0 / 60);
        return pane.Position().y - start;
    };
    const float thrown = thrownAt(1);
    EXPECT_GT(thrown, 100);
    EXPECT_NEAR(thrownAt(32), thrown, thrown / 4);
}

// However many rounds a frame holds, each is counted, and the play that ends in it ends then.
TEST_F(GuiWidgets, ClipsAndTransitionsCountEveryRoundThatAFrameHolds) {
    MovieClip& clip = ShowClipAndDot();
    const auto go = view->GetTransition("go");
    // Three rounds of 0.2 s each end at 0.6 s.
    const struct {
        double frame;
        int before, after;
    } cases[] = {{2, 0, 1}, {1.0 / 30, 17, 2}, {0.0005, 1180, 40}, {0, 100, 0}};
    for (const auto& each : cases) {
        clip.Play(3);
        go->Play([this] { heard += "done "; }, 3);
        for (int frame = 0; frame < each.before; ++frame) Scene::Step(each.frame);
        EXPECT_EQ(TakeHeard(), each.before * each.frame > 0.4   ? "there there "
                               : each.before * each.frame > 0.2 ? "there "
                                                                : "")
            << each.frame;
        EXPECT_TRUE(clip.Playing());
        for (int frame = 0; frame < each.after; ++frame) Scene::Step(each.frame);
        if (each.after == 0) continue;
        const std::string ends = each.before * each.frame > 0.4   ? ""
                                 : each.before * each.frame > 0.2 ? "there "
                                                                  : "there there ";
        EXPECT_EQ(TakeHeard(), ends + "there done ") << each.frame;
        EXPECT_FALSE(clip.Playing());
        EXPECT_EQ(clip.Frame(), clip.FrameCount() - 1);
        EXPECT_EQ(Get("dot").X(), 60);
    }

    // A frame of thousands of rounds runs only the last few of an endless one.
    go->Play({}, -1);
    Scene::Step(1000);
    EXPECT_TRUE(go->Playing());
    EXPECT_LE(std::ranges::count(TakeHeard(), ' '), 17);
}

// Scripts set the time scales. One that is no number, or endless, took the time there for good (and cast no number to
// a frame): the clip and the transition stood still whatever scale came after. Such a frame passes no time.
TEST_F(GuiWidgets, ATimeScaleThatIsNoNumberOrEndlessLeavesClipsAndTransitionsPlayingOn) {
    MovieClip& clip = ShowClipAndDot();
    const auto go = view->GetTransition("go");
    for (const float scale : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        clip.Play(0);
        go->Play({}, -1);
        clip.timeScale = go->timeScale = scale;
        for (int frame = 0; frame < 3; ++frame) Scene::Step(1.0 / 30);
        clip.timeScale = go->timeScale = 1;
        TakeHeard();
        std::set<int> frames;
        for (int frame = 0; frame < 30; ++frame) {
            Scene::Step(1.0 / 30);
            frames.insert(clip.Frame());
        }
        EXPECT_GT(frames.size(), 1u) << scale;
        EXPECT_EQ(TakeHeard(), "there there there there there ") << scale;
    }
    go->Stop();
}

TEST_F(GuiWidgets, UnevenItemsStayUnderTheFingerOnTheWayUp) {
    List& list = ShowList(1000, [](int index) { return 20.0f + static_cast<float>(index % 3) * 25; });
    list.ScrollToView(500, false, true);
    const auto item = list.GetChildAt(list.ItemIndexToChildIndex(500));
    EXPECT_EQ(item->LocalToGlobal({0, 0}).y, 50);
    Down({10, 55});
    for (float travel = 15; travel < 100; travel += 15) {
        Move({10, 55 + travel});
        EXPECT_EQ(item->Text(), "500");
        EXPECT_EQ(item->LocalToGlobal({0, 0}).y, 50 + travel);
        for (int i = 1; i < list.ChildCount(); ++i)
            EXPECT_EQ(list.GetChildAt(i)->Y(), list.GetChildAt(i - 1)->Box().YMax());
    }
}

TEST_F(GuiWidgets, ARendererMayShortenOrEndItsList) {
    List& list = ShowList(100, [](int) { return 30.0f; });
    list.itemRenderer = [&](int, std::shared_ptr<Widget>) { list.ItemCount() > 2 ? list.SetItemCount(2) : void(); };
    list.ScrollToView(50);
    Frames(2);
    EXPECT_EQ(list.ChildCount(), 2);
    EXPECT_EQ(Count({0, 50, 1, 60}, kBlue), 60);

    list.itemRenderer = [&](int, std::shared_ptr<Widget>) { list.Dispose(); };
    list.SetItemCount(100);
    Frame();
    EXPECT_EQ(Count({0, 0, 1, 240}, kBlue), 0);
}

TEST_F(GuiWidgets, APlainListWrapsTheItemsThatItsProviderNames) {
    Show(R"({"children": [{"name": "list", "list": "ui://Kit/Card", "size": 200, "layout": "wrapRows", "gap": 10}]})");
    List& list = Get<List>("list");
    list.itemProvider = [](int index) {
        return index == 1 ? std::optional<std::string>("ui://Kit/Button") : std::nullopt;
    };
    list.SetItemCount(4);
    list.ResizeToFit();
    EXPECT_EQ(list.GetChildAt(2)->Position(), Vector2(160, 0));
    EXPECT_EQ(list.GetChildAt(3)->Position(), Vector2(0, 50));
    EXPECT_EQ(list.Height(), 90);
    list.SetItemCount(1);
    EXPECT_EQ(list.Pool().Count(), 3);

    // Each item is a widget made at once: a count beyond reason is refused before any is made.
    EXPECT_THROW(list.SetItemCount(List::kMostPlainItems + 1), std::invalid_argument);
    EXPECT_EQ(list.ChildCount(), 1);
}

TEST_F(GuiWidgets, ATransitionCallsItsHooksInOrderAndRunsBackwards) {
    Show(R"({"children": [{"name": "dot", "graph": "rect", "size": 10}], "transitions": {"go": [
        {"target": "dot", "duration": 0.2, "ease": "Linear", "from": {"x": 0}, "to": {"x": 60}, "endLabel": "there"},
        {"target": "dot", "time": 0.3, "duration": 0.1, "to": {"color": "#ff0000"}, "label": "blush"}]}})");
    const auto go = view->GetTransition("go");
    for (const std::string label : {"there", "blush"}) go->SetHook(label, [this, label] { heard += label + " "; });
    go->Play([this] { heard += "done "; });
    Frames(3);
    EXPECT_NEAR(Get("dot").X(), 30, 0.1f);
    Frames(12);
    EXPECT_EQ(TakeHeard(), "there blush done ");
    EXPECT_TRUE(Looks(Pixel(65, 5), kRed));

    go->PlayReverse();
    Frames(15);
    EXPECT_TRUE(Looks(Pixel(5, 5), kWhite));
    heard.clear();
    go->SetHook("there", [this] { view->Dispose(); });
    go->Play([this] { heard += "done "; });
    Frames(15);
    EXPECT_EQ(heard, "");
}

// Steps play in the order of their times, whatever the order written, and a side that a step leaves out is what the
// step before it left of that property, or else what was authored: here the late step starts at 60, never at the
// authored 20. A step with a key or an ease that no step has is refused with its item.
TEST_F(GuiWidgets, ATransitionsStepsGoByTimeAndEachTakesUpWhereTheLastLeftOff) {
    Show(R"({"children": [{"name": "dot", "graph": "rect", "size": 10, "at": [20, 0]}], "transitions": {"go": [
        {"target": "dot", "time": 0.3, "duration": 0.2, "ease": "Linear", "to": {"x": 100}},
        {"target": "dot", "duration": 0.1, "ease": "Linear", "from": {"x": 0}, "to": {"x": 60}}]}})");
    view->GetTransition("go")->Play();
    Frames(3);
    for (int frame = 0; frame < 12; ++frame) {
        EXPECT_GE(Get("dot").X(), 59.9f) << frame;
        Frames(1);
    }
    EXPECT_EQ(Get("dot").X(), 100);

    for (const auto& [step, refusal] :
         {std::pair{R"({"target": "dot", "speed": 2})", R"(a step has no "speed")"},
          std::pair{R"({"target": "dot", "ease": "Wobbly"})", R"(there is no ease "Wobbly")"}}) {
        AddPackage("Bad", "bad00001",
                   fmt::format(R"({{"Main": {{"kind": "component", "children": [{{"name": "dot", "graph": "rect"}}],
                                  "transitions": {{"go": [{}]}}}}}})",
                               step));
        EXPECT_EQ(Package::CreateObject<Gui::Component>("Bad", "Main"), nullptr) << step;
        EXPECT_TRUE(log.Contains(refusal)) << step;
        log.Clear();
        Package::RemovePackage("Bad");
    }
}

TEST_F(GuiWidgets, TweensAndTimersRunInUnscaledTimeAndEndWithTheirTarget) {
    Show(R"({"children": [{"name": "a", "graph": "rect"}, {"name": "b", "graph": "rect"}]})");
    Time::SetScale(0);
    const auto done = [this](std::shared_ptr<Tweener> tweener) { heard += tweener->Target()->Name() + " "; };
    const auto b = view->GetChild("b");
    Tweener::Move(Get("a"), {60, 30}, 0.2f)->SetEase(Ease::Linear).OnComplete(done);
    Tweener::Fade(*b, 0, 0.2f)->OnComplete(done);
    Timers::Instance()->Add(0.14f, 2, [this](const std::any&) { heard += "tick "; });
    Frames(3);
    EXPECT_NEAR(Get("a").X(), 30, 0.1f);
    b->Dispose();
    Frames(15);
    Time::SetScale(1);
    EXPECT_EQ(heard, "tick a tick ");
    EXPECT_EQ(Get("a").Position(), Vector2(60, 30));
    EXPECT_FALSE(Tweener::IsTweening(*b));
}

TEST_F(GuiWidgets, ATieEndsAloneAndALikeTieReplacesItsFellow) {
    Show(R"({"children": [{"name": "lead", "graph": "rect", "size": 10},
                          {"name": "follower", "graph": "rect", "at": [20, 20], "size": 10}]})");
    Widget& lead = Get("lead");
    Widget& follower = Get("follower");
    follower.AddRelation(lead, RelationType::Left);
    follower.AddRelation(lead, RelationType::Left);
    follower.AddRelation(lead, RelationType::Top);
    lead.SetPosition({5, 5});
    EXPECT_EQ(follower.Position(), Vector2(25, 25));

    follower.GetRelations().Remove(lead, RelationType::Left);
    lead.SetPosition({10, 10});
    EXPECT_EQ(follower.Position(), Vector2(25, 30));

    follower.GetRelations().Remove(lead, RelationType::Top);
    EXPECT_FALSE(follower.GetRelations().Contains(lead));
    lead.SetPosition({0, 0});
    EXPECT_EQ(follower.Position(), Vector2(25, 30));
}

// Most widgets that a package builds are never shown, so their scene objects wait until the tree is shown or asked
// for, and then come as they would have been had they been made at once.
TEST_F(GuiWidgets, ATreeMakesItsSceneObjectsWhenShownOrAskedForAsItWouldHaveAtOnce) {
    AddPackage("Lazy", "lazy0001", R"({"Panel": {"kind": "component", "children": [
        {"name": "lazyA", "graph": "rect", "size": 10}, {"name": "lazyB", "text": "b"},
        {"name": "lazyC", "component": "ui://Kit/Button"}]}})");
    const auto early = Package::CreateObject<Gui::Component>("Lazy", "Panel");
    ASSERT_TRUE(early->GetSceneObject());
    const size_t made = ObjectsNamed("lazyA");
    const auto late = Package::CreateObject<Gui::Component>("Lazy", "Panel");
    EXPECT_EQ(ObjectsNamed("lazyA"), made);

    for (const auto& panel : {early, late}) {
        Widget& a = *panel->GetChild("lazyA");
        a.SetPosition({5, 6});
        a.SetRotation(30);
        a.SetScale({2, -3});
        a.SetPivot({0.5f, 0.5f});
        panel->GetChild("lazyB")->SetVisible(false);
        panel->GetChild("lazyC")->SetName("renamed");
        // A new order among siblings is the display's; a child that leaves and comes back is the scene's last.
        panel->SetChildIndex(a, 2);
        const auto first = panel->GetChildAt(0);
        panel->RemoveChild(*first);
        panel->AddChildAt(first, 0);
        panel->Display()->SetLayer(3);
        panel->AddChild(std::make_shared<Widget>());
    }
    EXPECT_EQ(ObjectsNamed("lazyA"), made);
    EXPECT_EQ(late->Display()->Layer(), 3);
    EXPECT_EQ(late->GetChild("renamed")->Display()->Name(), "renamed");
    EXPECT_FALSE(late->GetChild("lazyB")->Display()->Visible());

    // Asking for one makes those of the whole tree.
    ASSERT_TRUE(late->GetChild("lazyA")->GetSceneObject());
    EXPECT_EQ(ObjectsNamed("lazyA"), made + 1);
    ExpectAlike(early->GetSceneObject()->GetTransform(), late->GetSceneObject()->GetTransform());

    // A tree that joins one with objects gets its own, and one that has them brings them to a tree without.
    const auto shown = Package::CreateObject<Gui::Component>("Lazy", "Panel");
    Root::Instance().AddChild(shown);
    EXPECT_EQ(ObjectsNamed("lazyA"), made + 2);
    const auto holder = Package::CreateObject<Gui::Component>("Lazy", "Panel");
    const auto asked = std::make_shared<Widget>();
    asked->SetName("asked");
    ASSERT_TRUE(asked->GetSceneObject());
    holder->AddChild(asked);
    EXPECT_EQ(ObjectsNamed("lazyA"), made + 3);
    EXPECT_TRUE(asked->GetSceneObject()->GetTransform().IsChildOf(holder->GetSceneObject()->GetTransform()));

    // A disposed widget never makes one.
    const auto unseen = Package::CreateObject<Gui::Component>("Lazy", "Panel");
    unseen->Dispose();
    EXPECT_FALSE(unseen->GetSceneObject());
    EXPECT_EQ(ObjectsNamed("lazyA"), made + 3);
    EXPECT_EQ(unseen->Display()->Name(), "");
    shown->Dispose();
    Frame();
}

// Most widgets are never tied, so their relations are made only when something asks for them.
TEST_F(GuiWidgets, RelationsAreMadeWhenFirstAskedForAndEndWithTheirWidget) {
    const auto lead = std::make_shared<Widget>();
    const auto follower = std::make_shared<Widget>();
    const auto first = Allocations([&] { follower->GetRelations(); });
    if (!first) GTEST_SKIP() << "allocations are counted under the address sanitizer";
    EXPECT_GT(*first, 0);
    EXPECT_EQ(Allocations([&] { follower->GetRelations(); }), 0);

    // The lead never asked for its own, and is followed all the same.
    follower->AddRelation(*lead, RelationType::Width);
    lead->SetWidth(30);
    EXPECT_EQ(follower->Width(), 30);
    EXPECT_TRUE(follower->GetRelations().Contains(*lead));

    // Those asked for after the end are as ended as the others.
    const auto disposed = std::make_shared<Widget>();
    disposed->Dispose();
    EXPECT_TRUE(disposed->GetRelations().IsDestroyed());
    disposed->AddRelation(*lead, RelationType::Left);
    EXPECT_TRUE(disposed->GetRelations().IsEmpty());
    follower->Dispose();
    EXPECT_TRUE(follower->GetRelations().IsDestroyed());
}

/// A line of `levels` nodes, each the only child of the one before.
template <class Node>
std::vector<std::shared_ptr<Node>> Line(int levels) {
    std::vector<std::shared_ptr<Node>> line{std::make_shared<Node>()};
    while (static_cast<int>(line.size()) < levels) {
        auto next = std::make_shared<Node>();
        line.back()->AddChild(next);
        line.push_back(std::move(next));
    }
    return line;
}

/// A tree as deep as the bound is taken, whatever the split between the levels above the parent and those below the
/// child, and one level more is refused.
template <class Node>
void ExpectNestingBoundedAt(int bound, std::string_view refusal) {
    for (const int above : {1, bound / 2, bound - 1}) {
        SCOPED_TRACE(fmt::format("{} levels above of {}", above, bound));
        const auto line = Line<Node>(above);
        const auto& parent = line.back();
        EXPECT_NO_THROW(parent->AddChild(Line<Node>(bound - above).front()));
        try {
            parent->AddChild(Line<Node>(bound - above + 1).front());
            ADD_FAILURE() << "one level past the bound was taken";
        } catch (const std::invalid_argument& refused) {
            EXPECT_EQ(refused.what(), refusal);
        }
    }
}

// Widgets and display objects each nest only as deep as their bound, so that every walk of a tree stays short and on
// the stack; both count the levels above the parent and those of the child's own tree alike.
TEST(GuiNesting, EachTreeTakesAChildUpToItsBoundCountingLevelsAboveAndBelow) {
    ExpectNestingBoundedAt<Gui::Component>(Gui::Component::kDeepestNesting, "Widgets cannot nest more than 256 deep");
    ExpectNestingBoundedAt<Gui::Container>(Gui::Container::kDeepestNesting,
                                           "Display objects cannot nest more than 1024 deep");
}

}  // namespace
