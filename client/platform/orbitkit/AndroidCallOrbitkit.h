#pragma once

#include <string>

#include "client/framework/boot/Singleton.h"

namespace OrbitkitV4::Classes {

/// Reads the SDK's answers and hands each to the facade's handler.
class AndroidCallOrbitkit : public GameFramework::Singleton<AndroidCallOrbitkit> {
public:
    static AndroidCallOrbitkit& GetInstance() { return Instance(); }

    /// Never throws: an answer that cannot be read or handled is reported to the general handler and dropped.
    void CallBack(const std::string& answer);

private:
    void Deliver(const std::string& answer);

    /// The SDK repeats its init answer until it is told that one has arrived.
    bool isReceiveCallBack = false;
};

}  // namespace OrbitkitV4::Classes
