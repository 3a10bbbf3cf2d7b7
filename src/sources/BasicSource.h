#pragma once

#include "sources/ISource.h"
#include "sources/PropertySchema.h"

#include <QSize>

#include <atomic>

namespace sorvane {

/// What the built-in input kinds share: a state that the audio thread may read, and the property "name".
class BasicSource : public ISource {
public:
    using ISource::ISource;

    SourceState state() const final { return m_state; }
    QJsonObject propertySchema() const final;
    void setProperty(const QString& name, const QJsonValue& value) final;

protected:
    /// The kind's own properties. A value of the wrong type must leave its property as it is.
    virtual QJsonObject ownProperties() const = 0;
    virtual void applyProperty(const QString& name, const QJsonValue& value);

    /// The rate reported by kinds that draw on demand, once for each render tick.
    static constexpr double kRenderFps = 60.0;

    bool isActive() const { return m_state == SourceState::Active; }
    void setState(SourceState state) { m_state = state; }

    /// Leaves the source active or failed, and returns @p succeeded for start() to pass on.
    bool finishStart(bool succeeded);

    SourceInfo makeInfo(QSize size, double fps) const;

    /// @p width by @p height, or full HD when that cannot be allocated.
    static QSize usableSize(int width, int height);

private:
    std::atomic<SourceState> m_state{SourceState::Idle};
};

} // namespace sorvane
