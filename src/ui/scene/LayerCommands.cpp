// Only the tests reach this file: nothing in the program uses it yet.
#include "ui/scene/LayerCommands.h"

namespace sorvane {

using T = LayerTransform;

// Stores which transform fields a step covers, with their values before and after. The derived
// commands only choose a text and fill these three lists; undo and redo both go through write with
// one of the value lists. The lists run in parallel, so entry i of each must belong to the same
// field.
LayerCommand::LayerCommand(const QString& text, const std::shared_ptr<Layer>& layer, std::vector<Field> fields,
                           std::vector<float> before, std::vector<float> after)
    : QUndoCommand(text),
      m_layer(layer),
      m_fields(std::move(fields)),
      m_before(std::move(before)),
      m_after(std::move(after))
{
}

// Values are absolute, not differences, so undoing twice over the same state does no harm and a
// field changed elsewhere in between is overwritten.
void LayerCommand::write(const std::vector<float>& values) const
{
    const auto layer = m_layer.lock();
    if (!layer)
        return;
    // The loop counts fields only, so both value lists must be at least that long.
    for (size_t i = 0; i < m_fields.size(); ++i)
        layer->transform.*m_fields[i] = values[i];
}

MoveLayerCommand::MoveLayerCommand(const std::shared_ptr<Layer>& layer, float oldX, float oldY, float newX, float newY)
    : LayerCommand("Move Layer", layer, {&T::x, &T::y}, {oldX, oldY}, {newX, newY})
{
}

ResizeLayerCommand::ResizeLayerCommand(const std::shared_ptr<Layer>& layer, float oldScaleX, float oldScaleY,
                                       float newScaleX, float newScaleY)
    : LayerCommand("Resize Layer", layer, {&T::scaleX, &T::scaleY}, {oldScaleX, oldScaleY}, {newScaleX, newScaleY})
{
}

RotateLayerCommand::RotateLayerCommand(const std::shared_ptr<Layer>& layer, float oldRotation, float newRotation)
    : LayerCommand("Rotate Layer", layer, {&T::rotation}, {oldRotation}, {newRotation})
{
}

PresetLayerCommand::PresetLayerCommand(const std::shared_ptr<Layer>& layer, const QString& presetName, float oldX,
                                       float oldY, float oldScaleX, float oldScaleY, float newX, float newY,
                                       float newScaleX, float newScaleY)
    : LayerCommand("Preset: " + presetName, layer, {&T::x, &T::y, &T::scaleX, &T::scaleY},
                   {oldX, oldY, oldScaleX, oldScaleY}, {newX, newY, newScaleX, newScaleY})
{
}

} // namespace sorvane
