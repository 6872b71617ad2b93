#pragma once

namespace GameFramework {

/// Puts the client into the empty scene of a new `Engine::Application`, whose frames then run it and with which it
/// ends. Throws `std::runtime_error`, with one line fit for the user, when the package cannot be run.
void Boot();

}  // namespace GameFramework
