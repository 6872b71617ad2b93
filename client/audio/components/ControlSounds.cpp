/*
 * Gives controls of the user interface their sounds, posted on the component's own object. Buttons
 * are told of events through `OnControlEvent`, and menus go by being enabled and disabled. The
 * others hook themselves up in `AddListener`, either to the `valueChanged` of the control beside
 * them or to an `EventTrigger`, which is added if the object has none. Where the control itself is
 * missing, nothing is hooked up and the component stays silent.
 */
#include "client/audio/components/ControlSounds.h"

#include <algorithm>
#include <utility>

#include "client/audio/MvEngineHelper.h"
#include "engine/gui/controls/Controls.h"
#include "engine/gui/controls/EventTrigger.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

namespace Gui = Engine::Gui;
using Gui::ControlEvent;
using Trigger = AudioTriggerSource;

const Engine::ComponentClass<ButtonSound> kButtonSound;
const Engine::ComponentClass<DropdownSound> kDropdownSound;
const Engine::ComponentClass<MenuSound> kMenuSound;
const Engine::ComponentClass<ScrollSound> kScrollSound;
const Engine::ComponentClass<SliderSound> kSliderSound;
const Engine::ComponentClass<ToggleSound> kToggleSound;
const Engine::ComponentClass<EventSound> kEventSound;

void ButtonSound::Reflect(Engine::Fields& fields) {
    fields("ClickEvents", ClickEvents);
    fields("PointerEnterEvent", PointerEnterEvent);
    fields("PointerExitEvent", PointerExitEvent);
}

void ButtonSound::OnControlEvent(ControlEvent event) {
    if (event == ControlEvent::PointerClick) PostEvents(ClickEvents, Trigger::ButtonSound, Owner());
    if (event == ControlEvent::PointerEnter) PointerEnterEvent.Post(Owner(), Trigger::ButtonSound);
    if (event == ControlEvent::PointerExit) PointerExitEvent.Post(Owner(), Trigger::ButtonSound);
}

void DropdownSound::PlayPopupSound() {
    // Remembered for `PlayCloseSound`, which is silent without it.
    m_isPoppedUp = true;
    PostEvents(PopupEvents, Trigger::DropdownSound, Owner());
}

void DropdownSound::PlayCloseSound() {
    // Reads and clears the flag in one step. `Select` can arrive with nothing popped up, and
    // `Cancel` and `Select` may follow one another: a click, `Cancel` and `Select` play the popup
    // sound, the close sound and then nothing.
    if (std::exchange(m_isPoppedUp, false)) PostEvents(CloseEvents, Trigger::DropdownSound, Owner());
}

void DropdownSound::Reflect(Engine::Fields& fields) {
    fields("ValueChangeEvents", ValueChangeEvents);
    fields("PopupEvents", PopupEvents);
    fields("CloseEvents", CloseEvents);
}

void DropdownSound::AddListener() {
    const auto dropdown = GetComponent<Gui::DropdownControl>();
    if (!dropdown) return;
    dropdown->valueChanged.Add(this, [this](int) { PostEvents(ValueChangeEvents, Trigger::DropdownSound, Owner()); });
    auto& entries = MvEngineHelper::GetOrAddComponent<Gui::EventTrigger>(Owner())->entries;
    // Either event pops the list up, so both lead to the same sound; the two below share the
    // closing sound in the same way.
    for (const auto event : {ControlEvent::PointerClick, ControlEvent::Submit})
        entries.push_back({event, {this, &DropdownSound::PlayPopupSound}});
    for (const auto event : {ControlEvent::Select, ControlEvent::Cancel})
        entries.push_back({event, {this, &DropdownSound::PlayCloseSound}});
}

void MenuSound::Reflect(Engine::Fields& fields) {
    fields("OpenEvents", OpenEvents);
    fields("CloseEvents", CloseEvents);
}

void MenuSound::HandleEnableEvent() {
    // Being enabled stands for opening, so the sound also plays when the object is switched on by
    // something other than the player.
    PostEvents(OpenEvents, Trigger::MenuSound, Owner());
}
void MenuSound::HandleDisableEvent() {
    PostEvents(CloseEvents, Trigger::MenuSound, Owner());
}

void ScrollSound::PlaySound(Engine::Vector2 /*position*/) {
    // Posted at every change the control reports, so one long scroll can post it many times.
    ScrollEvent.Post(Owner(), Trigger::ScrollSound);
}
void ScrollSound::Reflect(Engine::Fields& fields) {
    fields("ScrollEvent", ScrollEvent);
}

void ScrollSound::AddListener() {
    if (const auto view = GetComponent<Gui::ScrollControl>()) view->valueChanged.Add(this, &ScrollSound::PlaySound);
}

void SliderSound::OnSliderChanged(float value) {
    // The parameter goes ahead of the event, so that the sound starts with the new value. A slider
    // at 0.5 with a `ValueScale` of 100 sends 50.
    ConnectedRTPC.SetValue(value * ValueScale, Owner(), Trigger::SliderSound);
    DragEvent.Post(Owner(), Trigger::SliderSound);
}

void SliderSound::Reflect(Engine::Fields& fields) {
    fields("DragEvent", DragEvent);
    fields("ConnectedRTPC", ConnectedRTPC);
    fields("ValueScale", ValueScale);
}

void SliderSound::AddListener() {
    if (const auto slider = GetComponent<Gui::SliderControl>())
        slider->valueChanged.Add(this, &SliderSound::OnSliderChanged);
}

void ToggleSound::PlaySound(bool isOn) {
    PostEvents(isOn ? ToggleOnEvents : ToggleOffEvents, Trigger::ToggleSound, Owner());
}

void ToggleSound::Reflect(Engine::Fields& fields) {
    fields("ToggleOnEvents", ToggleOnEvents);
    fields("ToggleOffEvents", ToggleOffEvents);
}

void ToggleSound::AddListener() {
    if (const auto toggle = GetComponent<Gui::ToggleControl>()) toggle->valueChanged.Add(this, &ToggleSound::PlaySound);
}

void UIAudioEvent::Reflect(Engine::Fields& fields) {
    fields("AudioEvent", AudioEvent);
    fields("TriggerType", TriggerType, Gui::kControlEventNames);
    fields("Action", Action, kAudioEventActionNames);
}

void EventSound::Reflect(Engine::Fields& fields) {
    fields("UIAudioEvents", UIAudioEvents);
}

bool EventSound::IsValid() const {
    // One record with a valid event is enough.
    return std::ranges::any_of(UIAudioEvents, &AudioEventRef::IsValid, &UIAudioEvent::AudioEvent);
}

void EventSound::AddListener() {
    auto& entries = MvEngineHelper::GetOrAddComponent<Gui::EventTrigger>(Owner())->entries;
    for (const UIAudioEvent& record : UIAudioEvents) {
        // The record is copied into the callback, so the entry doesn't depend on where
        // `UIAudioEvents` keeps its elements, and later edits to the list don't reach it.
        // `Owner()` is asked only when the event comes.
        const auto act = [this, record] {
            if (record.Action == AudioEventAction::Play) record.AudioEvent.Post(Owner(), Trigger::EventSound);
            if (record.Action == AudioEventAction::Stop)
                record.AudioEvent.Stop(Owner(), AudioManager::kDefaultFade, Trigger::EventSound);
        };
        entries.push_back({record.TriggerType, {this, act}});
    }
    // Tells `OnDestroy` that the entries were made; without them nothing can have been played from
    // here.
    m_isListening = true;
}

void EventSound::OnDestroy() {
    MvUIHandler::OnDestroy();
    if (!m_isListening) return;
    // Whether one of the records here starts the event, as opposed to only stopping what something
    // else started.
    const auto isPlayed = [this](const AudioEventRef& event) {
        return std::ranges::any_of(UIAudioEvents, [&](const UIAudioEvent& record) {
            return record.Action == AudioEventAction::Play && record.AudioEvent.Equals(event);
        });
    };
    // Stops just the events that this component both starts and stops. With `Play` on
    // `PointerEnter` and `Stop` on `PointerExit`, an object destroyed under the pointer gets no
    // exit, and a loop would go on. An event that is only played is left to end by itself, and one
    // that is only stopped here isn't touched.
    for (const UIAudioEvent& record : UIAudioEvents) {
        if (record.Action == AudioEventAction::Stop && isPlayed(record.AudioEvent))
            record.AudioEvent.Stop(Owner(), AudioManager::kDefaultFade, Trigger::EventSound);
    }
}

}  // namespace Melvane::Components
