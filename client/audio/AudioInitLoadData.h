#pragma once

#include "client/audio/AudioReferences.h"
#include "engine/assets/DataAsset.h"

namespace Melvane {

/// What the game loads, sets and posts when the player enters it.
class AudioInitLoadData : public Engine::DataAsset {
public:
    void LoadAudioData() const;
    /// Releases the banks, whatever `LoadBanks` says, and nothing else.
    void UnloadAudioData() const;
    void Reflect(Engine::Fields& fields) override;

    bool LoadPackages = false;
    std::vector<std::string> AudioPackages;
    bool LoadBanks = true;
    std::vector<BankRef> Banks;
    bool PostEvents = false;
    std::vector<AudioEventRef> AudioEvents;
    bool SetStates = false;
    std::vector<StateRef> States;
};

}  // namespace Melvane
