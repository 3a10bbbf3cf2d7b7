#pragma once

#include "core/Time.h"
#include "designer/model/DesignerTemplate.h"
#include "designer/runtime/AnimationEngine.h"
#include "designer/runtime/FrameComposer.h"
#include "designer/runtime/RenderState.h"
#include "designer/runtime/data/DataSourceRegistry.h"
#include "sources/ISource.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace sorvane::designer {

/// The input that plays a designer template, with its storyboards, bindings and live data. It has no audio.
/// Any thread may read its state and frame count; everything else is called from the GUI thread.
class DesignerSource : public ISource {
public:
    /// Without a template it plays an empty one.
    DesignerSource(SourceId id, std::string name, std::unique_ptr<DesignerTemplate> document,
                   TimeSource now = steadyNow);

    /// Seeds the fields with their defaults, starts the live data and plays the entrance. Never fails.
    bool start() override;
    void stop() override;

    /// Each call is one frame of the template's life: tickers step once per call.
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceState state() const override { return m_state; }
    SourceInfo info() const override;
    QString category() const override { return QStringLiteral("Designer"); }

    QJsonObject propertySchema() const override;
    void setProperty(const QString& name, const QJsonValue& value) override;

    /// Replaces the template. On air it takes over at rest, with its own defaults and live data.
    void setTemplate(std::unique_ptr<DesignerTemplate> document);

    /// A copy of the template as it was handed in, without the values that bindings have written since.
    std::unique_ptr<DesignerTemplate> cloneTemplate() const;

    /// Keeps the editor's picture of the template.
    void setSnapshot(const QImage& snapshot);

    /// Has the next frame painted from scratch.
    void markDirty();

private:
    // These run under the mutex.
    void adoptTemplate(std::unique_ptr<DesignerTemplate> document);
    void startFields();
    void fireContinuousIfNoEntrance();
    void setFieldValue(const QString& name, const QVariant& value);
    void renderFrame();
    void logWhyDynamic() const;

    const TimeSource m_now;
    std::atomic<SourceState> m_state{SourceState::Idle};
    std::atomic<uint64_t> m_frameCount{0};

    mutable std::mutex m_mutex;
    std::unique_ptr<DesignerTemplate> m_authored;
    std::unique_ptr<DesignerTemplate> m_played; ///< The copy that bindings write to.
    std::unique_ptr<AnimationEngine> m_engine;
    RenderState m_renderState;
    DataSourceRegistry m_registry;
    FrameComposer m_composer;
    QImage m_snapshot;
    FramePtr m_currentFrame;
};

} // namespace sorvane::designer
