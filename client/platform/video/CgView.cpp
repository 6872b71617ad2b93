#include "client/platform/video/CgView.h"

#include "client/data/language/LanguageManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scriptapi/LuaHelperUI.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Text.h"
#include "engine/gui/widgets/Transition.h"
#include "engine/scene/Layers.h"
#include "engine/video/VideoPlayer.h"

namespace GameFramework {

using namespace Engine;

namespace {

std::string CurrentLanguageName() {
    const auto data = DataManager::Instance();
    const auto languages =
        data && data->m_languageMgr ? data->m_languageMgr : Data::LanguageManager::ResourcesInstance();
    return Data::LanguageName(languages->currentLanguage());
}

}  // namespace

void CgView::Init() {
    const auto line = Child<Gui::Component>("txt");
    m_line = line;
    m_lineMargin = GetWindow()->ContentPane()->Height() - line->Y() - line->Height();
    m_txtSubtitles = line->GetChild("n1");
    m_transIn = line->GetTransition("t0");
    m_transOut = line->GetTransition("t1");
    m_btnSkip = Child("btn_skip");
    m_skipMargin = GetWindow()->ContentPane()->Height() - m_btnSkip->Y() - m_btnSkip->Height();
    m_btnSkip->OnClick().Add(this, &CgView::OnSkipClick);
    GetWindow()->OnClick().Add(this, &CgView::OnWindowClick);
    ShowJump(m_jumpMode);
}

void CgView::Show() {
    UIBase::Show();
    if (!GetWindow()) return;
    UIManager::FitWindow(*GetWindow());
    PlaceSubtitleLine();
    SetAlpha(1);
    GetWindow()->Display()->SetLayer(Layers::FromName("Video"));
}

void CgView::ShowJump(JumpMode mode) {
    m_jumpMode = mode;
    if (!m_btnSkip) return;
    // Over a cut-scene it is a window like any other, and the scripts may show theirs above it.
    GetWindow()->SetSortingOrder(mode == JumpMode::Timeline ? 0 : kSortingOrder);
    m_btnSkip->SetVisible(mode == JumpMode::ShowJumpBtn || mode == JumpMode::Fadeout || mode == JumpMode::Timeline);
}

void CgView::SetAlpha(float alpha) {
    if (m_btnSkip) m_btnSkip->SetAlpha(alpha);
}

void CgView::SetSubtitles(const std::string& text) {
    if (m_txtSubtitles) m_txtSubtitles->SetText(text);
}

void CgView::OnSkipClick() {
    if (m_jumpMode == JumpMode::Timeline) return Util::RaiseLuaEvent(LuaEventConst::TIMELINE_JUMP_CALL);
    Tool::LuaHelper::JumpLoginCG();
}

void CgView::OnWindowClick() {
    if (m_jumpMode == JumpMode::Normal) Tool::LuaHelper::JumpLoginCG();
}

void CgView::SetVideoSubTitle(Handle<VideoPlayer> player, const std::string& pathFormat) {
    ClearVideo();
    m_vp = player;
    m_filePath = pathFormat;

    const auto parse = [this, pathFormat](std::shared_ptr<TextAsset> asset, int) {
        if (asset && m_filePath == pathFormat) m_subtitles = AnalysisSubtitles(asset->Text());
    };
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSync<TextAsset>(
        nullptr, Text::Format(pathFormat, CurrentLanguageName()), {this, parse});
}

void CgView::ClearVideo() {
    m_vp = nullptr;
    m_filePath.clear();
    m_subtitles.clear();
    m_currentSubtitle.reset();
    m_lastSubtitleIndex = -1;
    // A video that was skipped in the middle of a line would leave it standing over the next.
    SetSubtitles("");
}

void CgView::UpdateSubtitles() {
    if (!m_vp) return;
    FindCurrentSubtitle(m_vp->CurrentTime() * 1000);
    if (!m_currentSubtitle || !m_txtSubtitles) return;

    const Subtitle& current = m_subtitles.at(*m_currentSubtitle);
    if (current.index <= m_lastSubtitleIndex) return;
    m_lastSubtitleIndex = current.index;
    PlaceSubtitleLine();
    SetSubtitles(current.text);
}

void CgView::PlaceSubtitleLine() {
    if (!m_line || !m_line->Parent()) return;
    // A film that shows whole in a band across the screen has its subtitles and its skip over the foot of the band,
    // where they are over the foot of the screen when it covers it: not far beneath the picture that they speak of.
    const Vector2 window = m_line->Parent()->Size();
    float bottom = window.y;
    const VideoInfo* film = m_film ? &m_film->Info() : nullptr;
    if (film && film->width > 0 && m_film->GetFit() == VideoPlayer::Fit::Inside) {
        const float band = window.x * static_cast<float>(film->height) / static_cast<float>(film->width);
        if (band < window.y) bottom = (window.y + band) / 2;
    }
    m_line->SetY(bottom - m_lineMargin - m_line->Height());
    if (m_btnSkip) m_btnSkip->SetY(bottom - m_skipMargin - m_btnSkip->Height());
}

void CgView::FindCurrentSubtitle(double milliseconds) {
    size_t first = 0;
    if (m_currentSubtitle) {
        const Subtitle& current = m_subtitles.at(*m_currentSubtitle);
        if (current.IsTime(milliseconds)) return;
        if (milliseconds >= current.timeEndMs) first = *m_currentSubtitle + 1;
        m_currentSubtitle.reset();
        if (m_transOut) m_transOut->Play();
    }

    for (size_t i = first; i < m_subtitles.size(); ++i) {
        if (!m_subtitles[i].IsTime(milliseconds)) continue;
        m_currentSubtitle = i;
        // Were the last line still fading out, it would take this one with it.
        if (m_transOut) m_transOut->Stop();
        if (m_transIn) m_transIn->Play();
        return;
    }
}

}  // namespace GameFramework
