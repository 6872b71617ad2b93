#pragma once

#include <functional>
#include <string>

#include "engine/base/Bytes.h"

/// The bytes of the text assets that tables and records are stored in.
namespace GameFramework::Data::DataFiles {

enum class Wait { No, Yes };

/// Gets no bytes when the asset cannot be read. The bytes last as long as the call.
using OnRead = std::function<void(Engine::ByteSpan bytes)>;

/// False when no bundle holds the asset; `onRead` is then never called.
bool ReadFromBundles(const std::string& path, Wait wait, OnRead onRead);

/// Empty when the application has no such built-in resource.
Engine::Bytes ReadBuiltIn(const std::string& path);

}  // namespace GameFramework::Data::DataFiles
