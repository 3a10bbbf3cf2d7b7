#pragma once

#include <QStringList>

#include <functional>

class QHBoxLayout;
class QObject;

namespace sorvane {

/// A row of buttons of which one is down, the first to begin with. For as long as @p owner lives, @p onChosen gets the
/// index of each button clicked. GUI thread only.
QHBoxLayout* exclusiveButtons(const QStringList& texts, QObject* owner, std::function<void(int)> onChosen);

} // namespace sorvane
