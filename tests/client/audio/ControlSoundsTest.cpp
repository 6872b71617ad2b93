#include "client/audio/components/ControlSounds.h"
#include "engine/gui/controls/Controls.h"
#include "engine/gui/controls/EventTrigger.h"
#include "engine/scene/ScriptComponent.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "tests/client/audio/AudioTest.h"

namespace Melvane::Components {
namespace {

using namespace Engine::Gui;
namespace Inject = Engine::Input::Inject;

/// Controls lie at the top left, 240 by 40. The events loop, so that they can be counted.
class ControlSoundsTest : public AudioTest {
protected:
    ControlSoundsTest() { Initialize(); }

    template <class Kind, class Sound>
    Engine::Handle<Kind> Make(const std::type_identity_t<std::function<void(Sound&)>>& configure) {
        const auto control = Spawn<Sound>(configure)->Owner().template AddComponent<Kind>();
        PointAt({600, 600});
        return control;
    }

    void PointAt(Engine::Vector2 fromTopLeft) {
        Inject::MouseMove({fromTopLeft.x, Engine::Screen::Height() - fromTopLeft.y});
        m_client.Frames(2);
    }

    void Drag(Engine::Vector2 from, Engine::Vector2 to) {
        PointAt(from);
        Inject::MouseDown(Engine::MouseButton::Left);
        PointAt((from + to) / 2.0f);
        PointAt(to);
        Inject::MouseUp(Engine::MouseButton::Left);
        m_client.Frames(2);
    }

    void Click(Engine::Vector2 point) { Drag(point, point); }

    void Press(Engine::Key key) {
        Inject::KeyDown(key);
        Inject::KeyUp(key);
        m_client.Frames(2);
    }

    static std::string Counts() { return fmt::format("{} {}", Playing("Hum"), Playing("Bell")); }
};

TEST_F(ControlSoundsTest, AButtonSoundsOnHoverAndClickWhileItIsShown) {
    const auto button = Make<Control, ButtonSound>([](auto& sound) {
        sound.ClickEvents = {Ref("Hum")};
        sound.PointerEnterEvent = Ref("Bell");
    });
    Click({20, 20});
    Click({30, 20});
    EXPECT_EQ(Counts(), "2 1");
    button->SetEnabled(false);
    Click({20, 20});
    EXPECT_EQ(Counts(), "2 1");
}

TEST_F(ControlSoundsTest, ADropdownClosesOnceForEachPopup) {
    const auto dropdown = Make<DropdownControl, DropdownSound>([](auto& sound) {
        sound.PopupEvents = {Ref("Hum")};
        sound.CloseEvents = {Ref("Bell")};
        sound.ValueChangeEvents = {Ref("Tick")};
    });
    dropdown->SetOptions({"first", "second"});
    Click({20, 20});
    EXPECT_EQ(Counts(), "1 0");
    Press(Engine::Key::Escape);
    Press(Engine::Key::Escape);
    EXPECT_EQ(Counts(), "1 1");

    Press(Engine::Key::Return);
    Click({20, 100});
    EXPECT_EQ(Counts(), "2 2");
    EXPECT_EQ(dropdown->Index(), 1);
    EXPECT_EQ(Playing("Tick"), 1);

    Click({20, 20});
    Click({600, 600});
    EXPECT_EQ(Counts(), "3 3");
}

// Hiding the dropdown closes its list, and that is heard once: not again at the touch that next opens it.
TEST_F(ControlSoundsTest, ADropdownHiddenWithItsListOpenClosesOnce) {
    const auto dropdown = Make<DropdownControl, DropdownSound>([](auto& sound) {
        sound.PopupEvents = {Ref("Hum")};
        sound.CloseEvents = {Ref("Bell")};
    });
    dropdown->SetOptions({"first", "second"});
    Click({20, 20});
    dropdown->Owner().SetActive(false);
    m_client.Frames(2);
    dropdown->Owner().SetActive(true);
    m_client.Frames(2);
    EXPECT_EQ(Counts(), "1 1") << "hidden";
    Click({20, 20});
    EXPECT_EQ(Counts(), "2 1") << "opened again";
    Press(Engine::Key::Escape);
    EXPECT_EQ(Counts(), "2 2") << "closed";
}

// A touch on the dropdown while its list is open closes the list: the click that ends that touch opens nothing, so it
// is heard as a close alone, however quick the tap.
TEST_F(ControlSoundsTest, ADropdownTouchedAgainWhileOpenOnlyCloses) {
    for (const bool quick : {false, true}) {
        const auto dropdown = Make<DropdownControl, DropdownSound>([](auto& sound) {
            sound.PopupEvents = {Ref("Hum")};
            sound.CloseEvents = {Ref("Bell")};
        });
        dropdown->SetOptions({"first", "second"});
        const auto tap = [&] {
            if (!quick) return Click({20, 20});
            PointAt({20, 20});
            Inject::MouseDown(Engine::MouseButton::Left);
            Inject::MouseUp(Engine::MouseButton::Left);
            m_client.Frames(2);
        };
        tap();
        EXPECT_EQ(Counts(), "1 0") << quick;
        tap();
        EXPECT_EQ(Counts(), "1 1") << quick << ": closed";
        tap();
        EXPECT_EQ(Counts(), "2 1") << quick << ": open again";
        Press(Engine::Key::Escape);
        dropdown->Owner().Destroy();
        Sound().StopAll();
        m_client.Frames(1);
    }
}

TEST_F(ControlSoundsTest, ATogglesSoundOutlastsBeingDisabled) {
    const auto toggle = Make<ToggleControl, ToggleSound>([](auto& sound) {
        sound.ToggleOnEvents = {Ref("Hum")};
        sound.ToggleOffEvents = {Ref("Bell")};
    });
    Click({20, 20});
    EXPECT_EQ(Counts(), "1 0");
    toggle->GetComponent<ToggleSound>()->SetEnabled(false);
    Click({20, 20});
    EXPECT_EQ(Counts(), "1 1");
}

TEST_F(ControlSoundsTest, ASliderSetsItsParameterBeforeItSounds) {
    const auto slider = Make<SliderControl, SliderSound>([](auto& sound) {
        sound.DragEvent = Ref("Tick");
        sound.ConnectedRTPC = Ref<RTPCRef>("Force");
        sound.ValueScale = 0.01f;
    });
    slider->SetRange(0, 100);
    Click({120, 20});
    EXPECT_NEAR(slider->GetValue(), 50, 0.5);
    EXPECT_NEAR(Listen(0.2).Level(kTick), 0.5, 0.06);
}

TEST_F(ControlSoundsTest, DraggingScrollsAndPlaysAndStopsEventSounds) {
    const auto view = Make<ScrollControl, ScrollSound>([](ScrollSound& sound) {
        sound.ScrollEvent = Ref("Hum");
        sound.Owner().AddComponent<EventSound>()->UIAudioEvents = {
            {Ref("Vo_Line"), ControlEvent::BeginDrag, AudioEventAction::Play},
            {Ref("Bell"), ControlEvent::PointerDown, AudioEventAction::Play},
            {Ref("Bell"), ControlEvent::EndDrag, AudioEventAction::Stop},
        };
    });
    Engine::SceneObject::Create("Long", view->GetTransform())->AddComponent<TextControl>()->SetBox({0, 0, 2000, 40});
    Click({200, 20});
    EXPECT_EQ(Counts(), "0 1");
    Drag({200, 20}, {20, 20});
    m_client.Frames(8);
    EXPECT_GT(Playing("Hum"), 0);
    EXPECT_EQ(Playing("Vo_Line"), 1);
    EXPECT_EQ(Playing("Bell"), 0);
}

// A loop that plays while the control is pressed, and that the release stops: the release never comes to a control
// that is destroyed in the middle of the press, and the loop, on the global emitter, would play on for good. Sounds
// that it plays and does not stop itself play out.
TEST_F(ControlSoundsTest, ALoopHeldByAPressEndsWithItsControl) {
    const auto button = Make<Control, EventSound>([](EventSound& sound) {
        sound.UIAudioEvents = {
            {Ref("Hum"), ControlEvent::PointerDown, AudioEventAction::Play},
            {Ref("Bell"), ControlEvent::PointerDown, AudioEventAction::Play},
            {Ref("Hum"), ControlEvent::PointerUp, AudioEventAction::Stop},
        };
    });
    PointAt({20, 20});
    Inject::MouseDown(Engine::MouseButton::Left);
    m_client.Frames(2);
    ASSERT_EQ(Counts(), "1 1");
    button->Owner().Destroy();
    m_client.Frames(10);
    EXPECT_EQ(Counts(), "0 1");
    Inject::MouseUp(Engine::MouseButton::Left);
    m_client.Frames(2);
}

TEST_F(ControlSoundsTest, AMenuSoundsOnlyOnceItHasBeenSeen) {
    const auto menu = Spawn<MenuSound>([](auto& sound) {
        sound.OpenEvents = {Ref("Hum")};
        sound.CloseEvents = {Ref("Bell")};
    });
    for (const char* expected : {"0 0", "1 1", "2 2"}) {
        menu->Owner().SetActive(false);
        EXPECT_EQ(Counts(), expected);
        menu->Owner().SetActive(true);
        m_client.Frames(1);
    }
}

// A dropdown's sound without its dropdown hooks nothing: it adds no trigger entries to its object.
TEST_F(ControlSoundsTest, ADropdownSoundWithoutItsDropdownAddsNoTriggers) {
    const auto sound = Spawn<DropdownSound>([](auto& made) { made.PopupEvents = {Ref("Hum")}; });
    m_client.Frames(2);
    EXPECT_FALSE(sound->GetComponent<EventTrigger>());
}

// A stop from an event sound fades over a fifth of a second.
TEST_F(ControlSoundsTest, AnEventSoundsStopFades) {
    Make<Control, EventSound>([](EventSound& sound) {
        sound.UIAudioEvents = {
            {Ref("Hum"), ControlEvent::PointerDown, AudioEventAction::Play},
            {Ref("Hum"), ControlEvent::PointerUp, AudioEventAction::Stop},
        };
    });
    PointAt({20, 20});
    Inject::MouseDown(Engine::MouseButton::Left);
    ASSERT_TRUE(Settled().Has(kHum));
    Inject::MouseUp(Engine::MouseButton::Left);
    EXPECT_TRUE(Listen(0.1).Has(kHum)) << "fading";
    EXPECT_FALSE(Settled().Has(kHum));
}

/// Destroys its object from inside the click, ahead of the sound that the same click raises.
struct Destroyer : Engine::ScriptComponent, Engine::Gui::ControlListener {
    void OnControlEvent(ControlEvent event) override {
        if (event == ControlEvent::PointerClick) Owner().Destroy();
    }
};
const Engine::ComponentClass<Destroyer> kDestroyer;

// A button held down, or pressed and let go elsewhere, is no click; one that a listener ahead of the sound destroys in
// its own click still sounds that click, once.
TEST_F(ControlSoundsTest, OnlyAReleaseOnTheButtonClicksItEvenOneDestroyedByItsClick) {
    const auto button = Make<Control, ButtonSound>([](auto& sound) {
        sound.ClickEvents = {Ref("Hum")};
        sound.PointerExitEvent = Ref("Bell");
    });
    // Held: pressed and kept down.
    PointAt({20, 20});
    Inject::MouseDown(Engine::MouseButton::Left);
    m_client.Frames(10);
    EXPECT_EQ(Counts(), "0 0") << "held";
    // Dragged off and let go outside.
    PointAt({400, 300});
    Inject::MouseUp(Engine::MouseButton::Left);
    m_client.Frames(2);
    EXPECT_EQ(Counts(), "0 1") << "dragged off";
    // Destroyed in its own click.
    button->Owner().AddComponent<Destroyer>();
    Click({20, 20});
    m_client.Frames(3);
    EXPECT_FALSE(button);
    EXPECT_EQ(Counts(), "1 1") << "destroyed in its click";
}

}  // namespace
}  // namespace Melvane::Components
