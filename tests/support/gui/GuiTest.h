#pragma once

#include "engine/gui/display/Stage.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Root.h"
#include "engine/system/Input.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"

namespace Testing {

/// A black stage of 320 x 240 pixels. Positions are pixels from the top left. A test fails if it leaves errors in
/// `log`.
///
/// The package "Kit", whose id is "kit00001", has: the images "frame" (red, sliced, with a green middle), "blue" and
/// "white"; the movie clip "blink" (blue, then white); "Button" (100 x 30; blue, and red while down), "Menu" and
/// "Card".
class GuiTest : public DrawingTest {
protected:
    GuiTest();
    ~GuiTest() override;

    /// From the JSON of its items. Every atlas is the Kit's.
    static std::shared_ptr<Engine::Gui::Package> AddPackage(const std::string& name, const std::string& id,
                                                            std::string_view items);
    /// Builds a component from its JSON and puts it on the root, for `Get` to look in.
    Engine::Gui::Component& Show(std::string_view component);
    template <class T = Engine::Gui::Widget>
    T& Get(std::string_view path) const {
        const auto child = view->GetChild<T>(path);
        if (!child) throw std::runtime_error("there is no such child: " + std::string(path));
        return *child;
    }

    void Frames(int count);
    Engine::Color Pixel(int x, int y) const;
    /// How many pixels of a box are close to a colour.
    int Count(const Engine::Rect& box, const Engine::Color& color) const;

    // Each lasts a frame, but for a finger that comes down right after one has left, which takes two.
    void Down(Engine::Vector2 at, int finger = 0);
    void Move(Engine::Vector2 to, int finger = 0);
    void Up(int finger = 0);
    void Press(Engine::Key key);
    void Type(const std::string& text);

    void Tap(Engine::Vector2 at);
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int frames = 5);

    /// Appends a word and a space to `heard` whenever the listener is raised.
    void Hear(Engine::Gui::EventListener& listener, std::string word);
    std::string TakeHeard() { return std::exchange(heard, {}); }

    LogCapture log;
    std::shared_ptr<Engine::Gui::Component> view;
    std::string heard;
};

}  // namespace Testing
