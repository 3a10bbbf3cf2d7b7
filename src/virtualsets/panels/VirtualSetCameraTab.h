#pragma once

#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>

class QButtonGroup;
class QFrame;
class QLabel;

namespace sorvane {

class DurationSpin;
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

/// The camera tab of a virtual set's dialog: the eight zoom presets as live thumbnails, reached animated at one of
/// four speeds or at once, each edited by a right click, and the state of the camera's move shown on its cell.
/// GUI thread only; the source must outlive the tab.
class VirtualSetCameraTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPresetCells = 8;

    explicit VirtualSetCameraTab(VirtualSetSource* source);

    void selectPreset(int index);
    int selectedPreset() const { return m_selectedPreset; }
    void animateToSelected();
    void cutToSelected();
    void selectAndGo(int index);
    /// 0 fast, 1 medium, 2 slow, 3 the custom duration.
    void setSpeedMode(int mode);
    int currentDurationMs() const;
    void styleCell();

    /// Sizes the preset numbers, which take their size from a style sheet that reaches them only once the tab is in
    /// its dialog.
    void fitNumbers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSpeedRow();
    QWidget* buildPresetGrid();
    void editPreset(int index);

    VirtualSetSource* m_source;
    int m_selectedPreset = 0;
    int m_speedMode = 1;
    QButtonGroup* m_speedButtons = nullptr;
    DurationSpin* m_duration = nullptr;
    std::array<QFrame*, kPresetCells> m_cells{};
    std::array<VirtualSetPreviewWidget*, kPresetCells> m_previews{};
    std::array<ClickableThumb*, kPresetCells> m_thumbs{};
    std::array<QLabel*, kPresetCells> m_numbers{};
    QTimer m_styleTimer;
};

} // namespace sorvane
