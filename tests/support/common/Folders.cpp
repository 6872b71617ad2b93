#include "tests/support/common/Folders.h"

namespace Testing {

std::filesystem::path SourceFolder() {
    return MARCHLAND_SOURCE_DIR;
}

std::filesystem::path BuildFolder() {
    return MARCHLAND_BINARY_DIR;
}

}  // namespace Testing
