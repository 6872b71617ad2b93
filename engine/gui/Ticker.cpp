#include "engine/gui/Ticker.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace Engine::Gui {
namespace {

/// Layout may ask for more layout, but a cycle must not hang the frame.
constexpr int kLayoutRounds = 8;

/// Stopped tickers leave a hole until the end of the run. Never freed, since tickers in statics may outlive it.
std::vector<Ticker*>& Slots(Ticker::Phase phase) {
    static auto* slots = new std::vector<Ticker*>[2];
    return slots[static_cast<int>(phase)];
}

}  // namespace

Ticker::Ticker(Object& owner, Phase phase, std::function<void(float)> work)
    : m_owner(owner), m_phase(phase), m_work(std::move(work)) {}

void Ticker::Start() {
    if (IsRunning()) return;
    m_slot = Slots(m_phase).size();
    Slots(m_phase).push_back(this);
}

void Ticker::Stop() {
    if (IsRunning()) Slots(m_phase)[std::exchange(m_slot, kIdle)] = nullptr;
}

void Ticker::Flush() {
    if (!IsRunning()) return;
    const auto keepAlive = m_owner.weak_from_this().lock();
    Stop();
    m_work(0);
}

void Ticker::RunAll(Phase phase, float seconds) {
    std::vector<Ticker*>& slots = Slots(phase);
    size_t next = 0;
    for (int round = 0; round < (phase == Phase::Layout ? kLayoutRounds : 1); ++round) {
        for (const size_t end = slots.size(); next < end; ++next) {
            Ticker* ticker = slots[next];
            if (!ticker) continue;
            const auto keepAlive = ticker->m_owner.weak_from_this().lock();
            if (phase == Phase::Layout) ticker->Stop();
            Log::Guard([&] { ticker->m_work(seconds); });
        }
    }
    std::erase(slots, nullptr);
    for (size_t i = 0; i < slots.size(); ++i) slots[i]->m_slot = i;
}

}  // namespace Engine::Gui
