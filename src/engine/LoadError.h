#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad designer data: a scene, template or asset that cannot be used as it stands. The message names the
// file and, where there is one, the object and the field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
