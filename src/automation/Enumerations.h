#pragma once

#include <vector>

namespace sorvane {

/// Every value of an enumeration that counts from 0 and ends with None, which is left out.
template <typename Enumeration>
std::vector<Enumeration> valuesBeforeNone()
{
    std::vector<Enumeration> values;
    values.reserve(size_t(Enumeration::None));
    for (int number = 0; number < int(Enumeration::None); ++number)
        values.push_back(Enumeration(number));
    return values;
}

} // namespace sorvane
