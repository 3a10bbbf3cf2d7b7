#pragma once

#include "core/Logger.h"

#include <QJsonArray>

namespace sorvane::designer {

/// A designer window's own clipboard is an array of objects in their JSON form, apart from the system's.
struct Clipboard {
    static void copy(QJsonArray& clipboard, const QJsonArray& objects)
    {
        clipboard = objects;
        Logger::get()->debug("Clipboard::copy {} object(s)", objects.size());
    }
};

} // namespace sorvane::designer
