#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QProgressBar;

namespace sorvane {

class TextureView;

/// How far a media input has played.
struct MediaProgress {
    int64_t positionMs = 0;
    int64_t durationMs = 0;
};

/// The preview or the program monitor: the picture under a header in its tally colour, which names the scene and
/// follows a playing clip. GUI thread only.
class MonitorPanel : public QWidget {
    Q_OBJECT

public:
    enum class Bus { Preview, Program };

    explicit MonitorPanel(Bus bus, QWidget* parent = nullptr);

    TextureView& view() const { return *m_view; }

    void showSceneName(const QString& name);

    /// Nothing: the scene shows no clip. Cheap enough for every tick.
    void showProgress(const std::optional<MediaProgress>& progress);

private:
    QLabel* m_sceneName;
    QLabel* m_time;
    QProgressBar* m_progress;
    TextureView* m_view;
};

} // namespace sorvane
