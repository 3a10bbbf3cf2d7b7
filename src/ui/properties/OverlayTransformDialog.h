#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QSlider;

namespace sorvane {

class SceneCompositor;

/// Places one overlay channel: position, size and opacity in thousandths, nine quick positions, full screen, and
/// releasing the channel. Every change goes straight into the channel's transform. A non-modal tool window that
/// deletes itself when closed. GUI thread only.
class OverlayTransformDialog : public QDialog {
public:
    enum Slider { PositionX, PositionY, Width, Height, Opacity, kSliderCount };

    /// @p compositor may be null: then nothing is read or written. @p channel counts from 0.
    OverlayTransformDialog(SceneCompositor* compositor, int channel, QWidget* parent = nullptr);

    QSlider* slider(Slider which) const { return m_sliders[which]; }

private:
    void buildUi();
    void connectSignals();
    void loadFromChannel();
    void applyTransform();
    void updateValueLabels();
    void setSlider(Slider which, int value);
    void place(int x, int y, int size);
    void onSliderMoved(Slider which);

    SceneCompositor* m_compositor;
    int m_channel;
    QLabel* m_binding = nullptr;
    std::array<QSlider*, kSliderCount> m_sliders{};
    std::array<QLabel*, kSliderCount> m_values{};
    QPushButton* m_lock = nullptr;
    QPushButton* m_fullScreen = nullptr;
    QPushButton* m_release = nullptr;
    QPushButton* m_close = nullptr;
    bool m_lockAspect = true;
    bool m_updating = false;
};

} // namespace sorvane
