#pragma once

#include "core/Time.h"
#include "sources/BasicSource.h"
#include "sources/FramePool.h"

#include <QImage>

#include <memory>

namespace sorvane {

/// A still picture or an endlessly repeating GIF, fitted into the frame with its aspect kept, on transparent.
class ImageSource final : public BasicSource {
public:
    /// A @p width or @p height of 0 stands for the image's own size.
    ImageSource(SourceId id, std::string name, QString filePath, int width = 0, int height = 0,
                TimeSource now = steadyNow);
    ~ImageSource() override;

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceInfo info() const override;

    const QString& filePath() const { return m_filePath; }

private:
    class Animation;

    QJsonObject ownProperties() const override;
    QImage loadFirstImage();
    void show(const QImage& image);

    const QString m_filePath;
    const TimeSource m_now;
    QSize m_size;
    std::unique_ptr<Animation> m_animation;
    FramePool m_pool{2};
    FramePtr m_frame;
    uint64_t m_frameCount = 0;
};

} // namespace sorvane
