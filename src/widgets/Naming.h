#pragma once

#include <QString>

namespace sorvane {

/// Gives @p widget the object name that a style sheet selects it by.
template <typename Widget>
Widget* named(const QString& name, Widget* widget)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace sorvane
