#include "client/platform/device/ScreenOrientationTool.h"

#include "client/framework/boot/Singleton.h"
#include "client/framework/events/EventConst.h"
#include "client/framework/events/LuaCall.h"
#include "client/ui/shell/UIManager.h"

namespace GameFramework::ScreenOrientationTool {

using namespace Engine;

namespace {

struct Record : Singleton<Record> {
    bool m_openAutoRotation = false;
    ScreenOrientation m_currentOrientation = Screen::Orientation();
    ScreenOrientation m_lastOrientation = m_currentOrientation;
    int m_initWidth = Screen::Width();
    int m_initHeight = Screen::Height();
    Action SwitchFinishCallback;
};

void AllowRotation(bool toLandscape, bool toPortrait) {
    Screen::SetAutoRotatesTo(ScreenOrientation::LandscapeRight, toLandscape);
    Screen::SetAutoRotatesTo(ScreenOrientation::LandscapeLeft, toLandscape);
    Screen::SetAutoRotatesTo(ScreenOrientation::PortraitUpsideDown, toPortrait);
    Screen::SetAutoRotatesTo(ScreenOrientation::Portrait, toPortrait);
}

}  // namespace

void Init() {
    Record::Instance();
}

int InitWidth() {
    return Record::Instance().m_initWidth;
}

int InitHeight() {
    return Record::Instance().m_initHeight;
}

ScreenOrientation CurrentOrientation() {
    return Record::Instance().m_currentOrientation;
}

void SetCurrentOrientation(ScreenOrientation orientation) {
    Record::Instance().m_currentOrientation = orientation;
}

bool AutoRotation() {
    return Record::Instance().m_openAutoRotation;
}

void SetAutoRotation(bool allowed) {
    AllowRotation(allowed, allowed);
    Record::Instance().m_openAutoRotation = allowed;
}

void ScreenOrientationChange(ScreenOrientation orientation, Action switchFinish) {
    Record& record = Record::Instance();
    if (IsLandscape(orientation) && IsLandscape(record.m_lastOrientation)) orientation = record.m_lastOrientation;
    Screen::SetOrientation(orientation);
    record.SwitchFinishCallback = std::move(switchFinish);
}

void CheckScreenOrientationChange(ScreenOrientation orientation) {
    Record& record = Record::Instance();
    record.m_lastOrientation = std::exchange(record.m_currentOrientation, orientation);
    if (const auto ui = UIManager::Instance()) ui->onStageSizeChange();
    if (IsLandscape(orientation)) {
        AllowRotation(/*toLandscape=*/true, /*toPortrait=*/false);
        Screen::SetOrientation(ScreenOrientation::AutoRotation);
    }
    std::exchange(record.SwitchFinishCallback, {})();
}

void TriggerEvent() {
    Util::RaiseLuaEvent(EventConst::SCREEN_ORIENTATION_CHANGE, CurrentOrientation());
}

}  // namespace GameFramework::ScreenOrientationTool
