// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "engine/Layer.h"

#include <QWidget>

#include <array>

class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace sorvane {

/// A side panel that edits one layer in place: position, size, rotation, opacity, crops and its effect ids.
/// GUI thread only.
class PropertiesPanel : public QWidget {
    Q_OBJECT

public:
    enum Field { X, Y, W, H, Rot, T, R, B, L, kFieldCount };

    explicit PropertiesPanel(QWidget* parent = nullptr);

    /// Not owned: clear the panel before the layer goes away. Null clears it.
    void setLayer(Layer* layer);
    void clearLayer();

    QDoubleSpinBox* field(Field which) const { return m_fields[which]; }
    QSlider* opacitySlider() const { return m_opacity; }
    QLabel* opacityLabel() const { return m_opacityLabel; }
    QListWidget* effectList() const { return m_effects; }

    /// Gives the layer the next effect id, recorded under @p kind.
    void addEffect(const QString& kind);

signals:
    void layerTransformChanged();

private slots:
    void onAddEffect();
    void onRemoveEffect();
    void applyTransformToLayer();

private:
    void buildUi();
    QWidget* buildTransformGroup();
    QWidget* buildCropGroup();
    QWidget* buildEffectsGroup();

    Layer* m_layer = nullptr;
    std::array<QDoubleSpinBox*, kFieldCount> m_fields{};
    QSlider* m_opacity = nullptr;
    QLabel* m_opacityLabel = nullptr;
    QListWidget* m_effects = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace sorvane
