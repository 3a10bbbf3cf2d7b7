#pragma once

#include <QDialog>
#include <QTimer>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sorvane {

class ColorButton;
class DurationSpin;
class SourceRegistry;
class VirtualSetPreviewWidget;
class VirtualSetSource;

/// The flat button over a preset thumbnail, which knows its preset.
class ClickableThumb : public QPushButton {
    Q_OBJECT

public:
    ClickableThumb(int index, QWidget* parent);
    int index() const { return m_index; }

private:
    int m_index;
};

/// The operator's dialog for one virtual-set input: the camera's eight presets, reached animated or at once, and
/// the layers with their inputs, placement and key, saved back into the set's folder on request. Every change
/// reaches the source at once. GUI thread only; both pointers must outlive the dialog.
class VirtualSetPanel : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPresetCells = 8;

    VirtualSetPanel(VirtualSetSource* source, SourceRegistry* registry, QWidget* parent = nullptr);

    void selectPreset(int index);
    int selectedPreset() const { return m_selectedPreset; }
    void animateToSelected();
    void cutToSelected();
    void selectAndGo(int index);
    /// 0 fast, 1 medium, 2 slow, 3 the custom duration.
    void setSpeedMode(int mode);
    int currentDurationMs() const;
    int currentLayerIndex() const;
    void loadLayer(int comboIndex);
    void styleCell();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCameraTab();
    QWidget* buildConfigurationTab();
    QWidget* buildSpeedRow();
    QWidget* buildPresetGrid();
    QGroupBox* buildLayerGroup();
    QGroupBox* buildTransformGroup();
    QGroupBox* buildChromaGroup();
    void installPresetShortcuts();
    void applyTransformField(int field);
    void resetLayer();
    void saveToSet();
    void editPreset(int index);
    void showTransform(int layer);

    VirtualSetSource* m_source;
    SourceRegistry* m_registry;
    int m_selectedPreset = 0;
    int m_speedMode = 1;
    QButtonGroup* m_speedButtons = nullptr;
    DurationSpin* m_duration = nullptr;
    std::array<QFrame*, kPresetCells> m_cells{};
    std::array<VirtualSetPreviewWidget*, kPresetCells> m_previews{};
    std::array<ClickableThumb*, kPresetCells> m_thumbs{};
    std::array<QLabel*, kPresetCells> m_numbers{};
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
    QTimer m_styleTimer;
};

} // namespace sorvane
