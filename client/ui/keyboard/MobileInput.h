#pragma once

#include <memory>
#include <string>

#include "client/platform/orbitkit/Json.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Routine.h"

namespace ZEB::KeyBoard {

/// How the native edit box looks and behaves.
struct MobileInputConfig {
    bool Multiline = false;
    Engine::Color TextColor{1, 0, 0, 1};
    Engine::Color BackgroundColor{1, 0, 0, 0.5f};
    std::string ContentType = "Custom";
    std::string InputType = "Standard";
    std::string KeyboardType = "Default";
    float FontSize = 0;  ///< Pixels.
    std::string Align = "Left";
    std::string Placeholder;
    Engine::Color PlaceholderColor{0, 0, 0, 1};
    int CharacterLimit = 1000;
};

/// One native edit box, as the game sees it. Hold it by `shared_ptr`.
class MobileInput : public std::enable_shared_from_this<MobileInput> {
public:
    virtual ~MobileInput() = default;

    /// Opens it, a step a frame over five frames.
    void CreateTextEdit();
    /// Ends the editing, and an opening that is still under way.
    void DestroyTextEdit();

    void Execute(const OrbitkitV4::Json& data) const;
    void SetTextNative(const std::string& text) const;
    void SetFocus(bool isFocus) const;
    void ForceSendKeydownAndroid(const std::string& key) const;

    /// A message from the plug-in.
    void Send(const OrbitkitV4::Json& data);

protected:
    virtual void OnTextChange(const std::string& /*text*/) {}
    virtual void Ready() {}
    virtual void OnFocusChanged(bool /*hasFocus*/) {}
    virtual void OnTextEditEnd(const std::string& /*text*/) {}
    virtual void OnReturnPressed() {}
    virtual std::string GetText() const = 0;
    /// In pixels from the top left.
    virtual Engine::Rect GetScreenRectFromRectTransform() const = 0;
    virtual void PrepareNativeEdit() = 0;

    bool isDone = false;
    MobileInputConfig m_config;

private:
    static Engine::Routine OpenOverFrames(std::shared_ptr<MobileInput> self);
    void CreateNativeEdit();
    void OnShowKeyboard(bool show, int height);

    int id = 0;
    bool m_isListening = false;
    Engine::RoutineHandle m_opening;
};

}  // namespace ZEB::KeyBoard
