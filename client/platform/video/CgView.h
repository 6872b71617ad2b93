#pragma once

#include <optional>
#include <vector>

#include "client/platform/video/Subtitles.h"
#include "client/ui/login/JumpMode.h"
#include "client/ui/shell/UIBase.h"
#include "client/ui/shell/UIManager.h"

namespace Engine {
class VideoPlayer;
}

namespace GameFramework {

/// What is drawn over a video or a cut-scene: the skip button and the subtitles. It is built when first shown, and may
/// be told what to show before that.
class CgView : public UIBase<CgView> {
public:
    /// Above the game's windows, and beneath the boxes.
    static constexpr int kSortingOrder = UIManager::kTopmost - 1;

    void Show() override;
    void ShowJump(JumpMode mode);

    /// The film whose picture the skip and the subtitles stand over, with subtitles or without; none for a cut-scene.
    void FollowFilm(Engine::Handle<Engine::VideoPlayer> film) { m_film = film; }
    /// Follows a player with the subtitles at `pathFormat`, in which "{0}" stands for the language.
    void SetVideoSubTitle(Engine::Handle<Engine::VideoPlayer> player, const std::string& pathFormat);
    void ClearVideo();
    bool HasVideo() const { return static_cast<bool>(m_vp); }
    void UpdateSubtitles();

    /// Of the skip button.
    void SetAlpha(float alpha);
    void SetSubtitles(const std::string& text);

private:
    std::string PkgName() const override { return "CoreUI"; }
    std::string ResName() const override { return "CgView"; }
    void Init() override;

    void OnSkipClick();
    void OnWindowClick();
    void FindCurrentSubtitle(double milliseconds);
    void PlaceSubtitleLine();

    std::shared_ptr<Engine::Gui::Widget> m_btnSkip;
    /// How far the skip's bottom stands above the film's in the layout.
    float m_skipMargin = 0;
    /// The line's box, and how far its bottom stands above the film's in the layout.
    std::shared_ptr<Engine::Gui::Widget> m_line;
    float m_lineMargin = 0;
    std::shared_ptr<Engine::Gui::Widget> m_txtSubtitles;
    std::shared_ptr<Engine::Gui::Transition> m_transIn;
    std::shared_ptr<Engine::Gui::Transition> m_transOut;
    JumpMode m_jumpMode = JumpMode::None;

    Engine::Handle<Engine::VideoPlayer> m_film;
    Engine::Handle<Engine::VideoPlayer> m_vp;
    std::string m_filePath;
    std::vector<Subtitle> m_subtitles;
    /// A place in `m_subtitles`.
    std::optional<size_t> m_currentSubtitle;
    int m_lastSubtitleIndex = -1;
};

}  // namespace GameFramework
