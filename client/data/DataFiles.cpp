#include "client/data/DataFiles.h"

namespace GameFramework::Data::DataFiles {

bool ReadFromBundles(const std::string&, Wait, OnRead) {
    // TODO(resources): ResourceLoader::ReadSimpleRes or ReadSimpleResSync of the TextAsset, with no life reference
    return false;
}

Engine::Bytes ReadBuiltIn(const std::string&) {
    // TODO(assets): BuiltInResources::Load<TextAsset>
    return {};
}

}  // namespace GameFramework::Data::DataFiles
