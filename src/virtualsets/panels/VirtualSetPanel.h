#pragma once

#include "virtualsets/panels/VirtualSetCameraTab.h"

#include <QDialog>

namespace sorvane {

class SourceRegistry;
class VirtualSetLayerTab;
class VirtualSetSource;

/// The operator's dialog for one virtual-set input: the camera's eight presets on one tab, the layers on the other,
/// and the presets' Ctrl+1 to Ctrl+8 keys on whichever tab shows. Every change reaches the source at once. GUI
/// thread only; both pointers must outlive the dialog.
class VirtualSetPanel : public QDialog {
    Q_OBJECT

public:
    VirtualSetPanel(VirtualSetSource* source, SourceRegistry* registry, QWidget* parent = nullptr);

    void selectPreset(int index) { m_camera->selectPreset(index); }
    int selectedPreset() const { return m_camera->selectedPreset(); }
    int currentDurationMs() const { return m_camera->currentDurationMs(); }
    void styleCell() { m_camera->styleCell(); }

private:
    void installPresetShortcuts();

    VirtualSetCameraTab* m_camera;
    VirtualSetLayerTab* m_layers;
};

} // namespace sorvane
