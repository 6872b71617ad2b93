#pragma once

#include "client/audio/components/MvUIHandler.h"
#include "engine/gui/controls/ControlEvent.h"

namespace Melvane::Components {

// Sounds for the engine's own controls (engine/gui/controls). The toolkit's widgets click through `UISound` instead.

class ButtonSound : public MvUIHandler, public Engine::Gui::ControlListener {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override {
        return AnyValid(ClickEvents) || PointerEnterEvent.IsValid() || PointerExitEvent.IsValid();
    }
    void OnControlEvent(Engine::Gui::ControlEvent event) override;

    std::vector<AudioEventRef> ClickEvents;
    AudioEventRef PointerEnterEvent;
    AudioEventRef PointerExitEvent;
};

class DropdownSound : public MvUIHandler {
public:
    void PlayPopupSound();
    /// Only after a popup.
    void PlayCloseSound();

    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(PopupEvents, ValueChangeEvents, CloseEvents); }
    void AddListener() override;

    std::vector<AudioEventRef> ValueChangeEvents;
    std::vector<AudioEventRef> PopupEvents;
    std::vector<AudioEventRef> CloseEvents;

private:
    bool m_isPoppedUp = false;
};

/// Sounds when its object is shown and hidden.
class MenuSound : public MvUIHandler {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(OpenEvents, CloseEvents); }
    void HandleEnableEvent() override;
    void HandleDisableEvent() override;

    std::vector<AudioEventRef> OpenEvents;
    std::vector<AudioEventRef> CloseEvents;
};

/// Sounds at every change of position, however many there are.
class ScrollSound : public MvUIHandler {
public:
    void PlaySound(Engine::Vector2 position);

    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return ScrollEvent.IsValid(); }
    void AddListener() override;

    AudioEventRef ScrollEvent;
};

class SliderSound : public MvUIHandler {
public:
    void OnSliderChanged(float value);

    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return ConnectedRTPC.IsValid() || DragEvent.IsValid(); }
    void AddListener() override;

    AudioEventRef DragEvent;
    /// Gets the value times `ValueScale`, ahead of the event.
    RTPCRef ConnectedRTPC;
    float ValueScale = 1;
};

class ToggleSound : public MvUIHandler {
public:
    void PlaySound(bool isOn);

    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override { return AnyValid(ToggleOnEvents, ToggleOffEvents); }
    void AddListener() override;

    std::vector<AudioEventRef> ToggleOnEvents;
    std::vector<AudioEventRef> ToggleOffEvents;
};

struct UIAudioEvent {
    void Reflect(Engine::Fields& fields);

    AudioEventRef AudioEvent;
    Engine::Gui::ControlEvent TriggerType{};
    AudioEventAction Action = AudioEventAction::Play;
};

/// Plays or stops a sound at any event of any control. What it both plays and stops, such as a loop held while the
/// control is pressed, it stops when it is destroyed: the event that would stop it never comes to a control that has
/// gone.
class EventSound : public MvUIHandler {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override;
    void AddListener() override;
    void OnDestroy() override;

    std::vector<UIAudioEvent> UIAudioEvents;

private:
    bool m_isListening = false;
};

}  // namespace Melvane::Components
