#include "client/resources/manager/UIResOverlay.h"

#include <limits>

#include <fmt/format.h>

#include "client/resources/manager/UIResCollector.h"
#include "engine/base/Time.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"

namespace Gui = Engine::Gui;

namespace {

constexpr float kFontSize = 40;
constexpr Engine::Color kInUse(0, 1, 0);
constexpr Engine::Color kShade(0, 0, 0, 0.5f);

std::string Describe(const Gui::Package& package, const UIResCollector& collector) {
    const std::string line = fmt::format("{} {} ({}) {:.2f}MB/{:.2f}MB", package.Name(), package.refCount(),
                                         package.Items().size(), package.size(), package.totalSize());
    if (package.refCount() > 0) return line;
    return fmt::format("[color=#ffff00]{}  {:.2f}/{:.2f}s[/color]", line, Engine::Time::Now() - package.zeroTm,
                       collector.getCollectTm(package.Name()));
}

}  // namespace

UIResOverlay::UIResOverlay()
    : m_background(std::make_shared<Gui::Graph>()),
      m_scrollView(std::make_shared<Gui::Component>()),
      m_label(std::make_shared<Gui::TextField>()) {
    Gui::TextFormat format;
    format.size = kFontSize;
    format.color = kInUse;
    m_label->SetFormat(format);
    m_label->SetAutoSize(Gui::AutoSizeType::Both);
    m_label->SetUbbEnabled(true);
    m_scrollView->SetScroll(Gui::ScrollAxes::Both);
    m_scrollView->AddChild(m_label);
    m_background->DrawRect(kShade);

    m_background->SetSortingOrder(std::numeric_limits<int>::max() - 1);
    m_scrollView->SetSortingOrder(std::numeric_limits<int>::max());
    Gui::Root::Instance().AddChild(m_background);
    Gui::Root::Instance().AddChild(m_scrollView);
}

UIResOverlay::~UIResOverlay() {
    m_scrollView->Dispose();
    m_background->Dispose();
}

void UIResOverlay::Refresh(const UIResCollector& collector) {
    float totalSize = 0;
    std::string lines;
    for (const auto& package : Gui::Package::GetPackages()) {
        totalSize += package->size();
        lines += '\n' + Describe(*package, collector);
    }
    m_label->SetText(fmt::format("Total:{:.2f}MB{}", totalSize, lines));
    m_background->MakeFullScreen();
    m_scrollView->MakeFullScreen();
}
