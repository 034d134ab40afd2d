// The one exception type of the service: a failure the operator can act on.
#pragma once

#include <stdexcept>

namespace service {

// what() is a complete sentence.
struct ServiceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace service
