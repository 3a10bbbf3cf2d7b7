/*
 * Offers an input to the registered editors in order until one accepts its kind, and otherwise to
 * the general editor.
 */
#include "app/inputs/InputEditors.h"

#include <algorithm>

namespace sorvane {

void InputEditors::open(std::shared_ptr<ISource> source) const
{
    if (!source)
        return;
    const bool edited = std::ranges::any_of(m_editors, [&](const auto& tryEditor) { return tryEditor(*source); });
    if (!edited && m_generalEditor)
        m_generalEditor(*source);
}

} // namespace sorvane
