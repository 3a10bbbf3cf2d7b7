#pragma once

#include "engine/Scene.h"
#include "ui/properties/InputContext.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QVBoxLayout;

namespace sorvane {

/// The stack of the first scene that shows the input, front-most first: layers move, leave, and other inputs join at
/// either end. Every action changes the scene itself. GUI thread only.
class LayersPage : public QWidget {
public:
    explicit LayersPage(const InputContext& context);

    /// Shows the scene's layers and the inputs that may join it as they are now.
    void rebuildLayerList();

private:
    enum class End { Front, Back };

    QLayout* layerRow(int rowNumber, int count, const Layer& layer);
    void fillAddList();
    void addSelectedInput(End end);

    const InputContext& m_context;
    std::shared_ptr<Scene> m_scene;
    QGroupBox* m_group = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QComboBox* m_addList = nullptr;
};

} // namespace sorvane
