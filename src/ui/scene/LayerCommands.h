// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "engine/Layer.h"

#include <QUndoCommand>

#include <memory>
#include <string>
#include <vector>

namespace sorvane {

/// An undo step that puts some fields of a layer's transform back or forward. It is pushed after the change was
/// made, so its first redo changes nothing. A layer that no longer exists is left alone. GUI thread only.
class LayerCommand : public QUndoCommand {
public:
    using Field = float LayerTransform::*;

    void undo() override { write(m_before); }
    void redo() override { write(m_after); }

protected:
    LayerCommand(const QString& text, const std::shared_ptr<Layer>& layer, std::vector<Field> fields,
                 std::vector<float> before, std::vector<float> after);

private:
    void write(const std::vector<float>& values) const;

    std::weak_ptr<Layer> m_layer;
    std::vector<Field> m_fields;
    std::vector<float> m_before;
    std::vector<float> m_after;
};

class MoveLayerCommand : public LayerCommand {
public:
    MoveLayerCommand(const std::shared_ptr<Layer>& layer, float oldX, float oldY, float newX, float newY);
};

class ResizeLayerCommand : public LayerCommand {
public:
    ResizeLayerCommand(const std::shared_ptr<Layer>& layer, float oldScaleX, float oldScaleY, float newScaleX,
                       float newScaleY);
};

class RotateLayerCommand : public LayerCommand {
public:
    RotateLayerCommand(const std::shared_ptr<Layer>& layer, float oldRotation, float newRotation);
};

class PresetLayerCommand : public LayerCommand {
public:
    PresetLayerCommand(const std::shared_ptr<Layer>& layer, const QString& presetName, float oldX, float oldY,
                       float oldScaleX, float oldScaleY, float newX, float newY, float newScaleX, float newScaleY);
};

} // namespace sorvane
