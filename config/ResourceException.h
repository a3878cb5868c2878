#pragma once

#include <stdexcept>

// A resource the program cannot run without is missing (a fixed button face of the
// configuration dialog): the dialog cannot be built.
class ResourceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
