#pragma once

#include <stdexcept>
#include <string>

namespace Pack {

/// A fault in the content. The text reads "FILE: FIELD: what is wrong"; several faults take a line each.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ContentError(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

}  // namespace Pack
