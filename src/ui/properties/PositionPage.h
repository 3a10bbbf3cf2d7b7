#pragma once

#include "engine/Layer.h"
#include "ui/properties/InputContext.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QDoubleSpinBox;
class QSlider;

namespace sorvane {

class PositionPreviewWidget;

/// One row of the position page: a slider of 1000 steps over the range and a field, which follow each other.
struct TransformRow {
    QSlider* slider = nullptr;
    QDoubleSpinBox* field = nullptr;
    double min = 0;
    double max = 1;

    int positionFor(double value) const;

    /// Shows @p value in the field and the slider without telling anyone.
    void show(double value) const;
};

/// Where the input is drawn in the first scene that shows it: zoom, position, crops in the input's own pixels,
/// opacity and rotation, with a preview that the mouse can move. Every change goes straight into the layer.
/// GUI thread only.
class PositionPage : public QWidget {
public:
    explicit PositionPage(const InputContext& context);
    ~PositionPage() override;

    /// Called once for every change that the operator makes through the slider, the field or "Réinit".
    static TransformRow makeRow(QLayout*& layout, const QString& label, int decimals,
                                const std::function<void(double)>& onChange, double min, double max, double value,
                                double resetValue);

    PositionPreviewWidget* preview() const { return m_preview; }

private:
    struct RowKind;

    QLayout* buildRows(size_t first, size_t last);
    QLayout* rotationRow();
    QLayout* quickRotationRow();
    void copy() const;
    void paste();
    void resetAll();
    void showTransform(bool withCropsAndOpacity);

    std::shared_ptr<Layer> m_layer;
    QSizeF m_inputSize;
    std::vector<RowKind> m_rowKinds;
    std::vector<TransformRow> m_rows;
    QSlider* m_rotationSlider = nullptr;
    QDoubleSpinBox* m_rotationField = nullptr;
    PositionPreviewWidget* m_preview = nullptr;
};

} // namespace sorvane
