#pragma once

#include "virtualsets/VirtualSetConfig.h"

#include <QDialog>

#include <array>

class QDoubleSpinBox;
class QComboBox;
class QPushButton;
class QSlider;

namespace sorvane {

class VirtualSetPreviewWidget;
class VirtualSetSource;

/// Edits the zoom presets of a virtual set: zoom, pan and one rotation at a time, each by a slider and a field,
/// with a live preview. Each change reaches the source at once; "Annuler" puts every preset back as it was when
/// the dialog opened. GUI thread only; the source must outlive the dialog.
class VirtualSetZoomEditor : public QDialog {
    Q_OBJECT

public:
    enum Row { Zoom, ZoomX, ZoomY, PanX, PanY, Rotation, kRowCount };
    enum Axis { X, Y, Z };

    VirtualSetZoomEditor(VirtualSetSource* source, int presetNumber, QWidget* parent = nullptr);

    void loadPreset(int number);
    int presetIndex() const { return m_presetIndex; }
    Axis axis() const { return m_axis; }
    QDoubleSpinBox* field(Row row) const { return m_fields[size_t(row)]; }
    QSlider* fieldSlider(Row row) const { return m_sliders[size_t(row)]; }

public slots:
    void onPresetChanged(int comboIndex);
    void onZoomChanged(double value);
    void onZoomXChanged(double value);
    void onZoomYChanged(double value);
    void onPanXChanged(double value);
    void onPanYChanged(double value);
    void onRotationChanged(double value);
    void onResetClicked();
    void onAccepted();
    void onRejected();
    void cycleAxis();

private:
    void buildUi();
    void addFieldRow(class QGridLayout* grid, Row row);
    void updateAxisButton();
    /// Shows @p value in a row without running its slot.
    void showValue(Row row, double value);
    float storedRotation(const VirtualSetCamera& camera) const;
    void writeZoom(Row edited, double value);

    VirtualSetSource* m_source;
    int m_presetIndex;
    std::array<VirtualSetZoomPreset, VirtualSetConfig::kPresetCount> m_saved;
    QComboBox* m_presets = nullptr;
    VirtualSetPreviewWidget* m_preview = nullptr;
    std::array<QSlider*, kRowCount> m_sliders{};
    std::array<QDoubleSpinBox*, kRowCount> m_fields{};
    QPushButton* m_axisButton = nullptr;
    Axis m_axis = Z;
    bool m_updating = false;
};

} // namespace sorvane
