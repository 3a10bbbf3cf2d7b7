#pragma once

#include "sources/FramePool.h"
#include "sources/ISource.h"
#include "sources/LentBuffer.h"
#include "titles/TitleFile.h"
#include "titles/TitleLayout.h"

#include <QImage>
#include <QRect>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace sorvane {

/// A simple title on air: a finished picture, or a layout of elements, that fades or slides in and fades out.
/// An animation takes one step for each acquired frame. Any thread may acquire frames; the rest is for the GUI thread.
class TitleSource : public ISource {
public:
    TitleSource(SourceId id, std::string name, int width, int height);
    ~TitleSource() override;

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceState state() const override { return m_state; }
    SourceInfo info() const override;
    QJsonObject propertySchema() const override;
    void setProperty(const QString& name, const QJsonValue& value) override;
    QString category() const override { return "Title"; }

    /// Shown in place of the layout, until setCanvas().
    void setImage(const QImage& image);
    void setCanvas(TitleLayout layout, int inKind, int outKind, int durationMs);
    bool loadTemplate(const QString& path);

    /// Gives @p value to every element whose text begins with "{{name}}".
    void setField(const QString& name, const QString& value);

    void show();
    void hide();

private:
    enum class Phase { None, In, Out };

    /// The animation kinds that move the picture. Every kind fades.
    enum InKind { Fade = 1, FromRight = 2, FromBelow = 4 };

    // These run under the mutex.
    void beginAnimation(Phase phase);
    void render();
    void stepAnimation();
    QImage choosePicture() const;
    std::shared_ptr<AVFrameBundle> drawStep(QPoint offset, float opacity);
    void publishFrame(std::shared_ptr<AVFrameBundle> frame);

    const QSize m_size;
    std::atomic<SourceState> m_state = SourceState::Idle;
    std::atomic<uint64_t> m_frameCount = 0;

    std::mutex m_mutex;
    TitleLayout m_layout;
    QImage m_titleImage;
    int m_inKind = Fade;
    int m_outKind = 0;
    int m_durationMs = TitleFile::kDefaultDurationMs;
    Phase m_phase = Phase::None;
    int m_animationFrame = 0;

    QImage m_picture;  ///< The last render, which the steps of an animation reuse.
    QRect m_inkBounds; ///< The part of it that is not transparent.
    FramePool m_pool{2};

    /// Where the steps of an animation are drawn, each with the part that it left not transparent black, so that the
    /// next step only clears that part. One is drawn into again once nobody else holds it.
    struct StepBuffer {
        LentBuffer pixels;
        QRect inked; ///< In the picture's coordinates.
    };
    std::vector<StepBuffer> m_stepBuffers;
    FramePtr m_latestFrame;
};

} // namespace sorvane
