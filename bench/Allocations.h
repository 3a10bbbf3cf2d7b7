#pragma once

#include <cstddef>

namespace sorvane {

/// How often the calling thread has used operator new.
size_t allocationCount();

} // namespace sorvane
