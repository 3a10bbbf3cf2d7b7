#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QSlider;

namespace sorvane {

class ColorButton;
class SourceRegistry;
class VirtualSetSource;

/// The configuration tab of a virtual set's dialog: each layer's input, visibility, placement and key, written to
/// the source at once and saved into the set's folder on request. GUI thread only; both pointers must outlive the
/// tab.
class VirtualSetLayerTab : public QWidget {
    Q_OBJECT

public:
    VirtualSetLayerTab(VirtualSetSource* source, SourceRegistry* registry);

    int currentLayerIndex() const;
    void loadLayer(int comboIndex);

private:
    QGroupBox* buildLayerGroup();
    QGroupBox* buildTransformGroup();
    QGroupBox* buildChromaGroup();
    void applyTransformField(int field);
    void resetLayer();
    void saveToSet();
    void showTransform(int layer);

    VirtualSetSource* m_source;
    SourceRegistry* m_registry;
    QComboBox* m_layers = nullptr;
    QComboBox* m_inputs = nullptr;
    QCheckBox* m_visible = nullptr;
    QLabel* m_summary = nullptr;
    std::array<QDoubleSpinBox*, 9> m_transform{};
    QGroupBox* m_chromaGroup = nullptr;
    QCheckBox* m_chromaEnabled = nullptr;
    ColorButton* m_keyColour = nullptr;
    QSlider* m_tolerance = nullptr;
    QLabel* m_toleranceValue = nullptr;
    QCheckBox* m_spill = nullptr;
    bool m_loading = false;
};

} // namespace sorvane
