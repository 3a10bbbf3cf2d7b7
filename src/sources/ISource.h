#pragma once

#include "sources/AVFrameBundle.h"
#include "sources/SourceId.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace sorvane {

/// Only an active source is drawn and mixed.
enum class SourceState { Idle = 0, Starting = 1, Active = 2, Stalled = 3, Error = 4, Recovering = 5 };

struct SourceInfo {
    SourceId id = kNoSource;
    std::string name;
    int width = 0;
    int height = 0;
    double fps = 0.0;
    PixelFormat format = PixelFormat::Rgba8;
};

/// An input of the mixer. The audio callback calls state(), isPaused() and readAudio(), which must therefore neither
/// block nor allocate; everything else is called from the GUI thread.
class ISource {
public:
    ISource(SourceId id, std::string name) : m_id(id), m_name(std::move(name)) {}
    ISource(const ISource&) = delete;
    ISource& operator=(const ISource&) = delete;
    virtual ~ISource() = default;

    virtual bool start() = 0;
    virtual void stop() = 0;

    /// The newest frame, empty when there is none. Never consumes and never waits.
    virtual FramePtr acquireFrame() = 0;
    virtual uint64_t frameCount() const = 0;
    virtual SourceState state() const = 0;
    virtual SourceInfo info() const = 0;

    /// Property name to {type, default, value, min, max, readOnly, description, values}.
    virtual QJsonObject propertySchema() const = 0;
    virtual void setProperty(const QString& name, const QJsonValue& value) = 0;

    virtual std::vector<float> pullAudio(int* channels, int* sampleRate);
    virtual bool isPaused() const { return false; }
    virtual QString category() const { return m_category; }
    virtual void setCategory(const QString& category) { m_category = category; }

    /// Moves up to @p maxFloats interleaved stereo samples at 48 kHz into @p buffer; returns how many.
    virtual size_t readAudio(float* buffer, size_t maxFloats);

    SourceId id() const { return m_id; }
    const std::string& name() const { return m_name; }

    /// The name that the source reports, as the operator sees it.
    QString displayName() const { return QString::fromStdString(info().name); }

    /// A source that is not listed has no card and no input number.
    bool isListed() const { return m_listed; }
    void setListed(bool listed) { m_listed = listed; }

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

protected:
    void setName(std::string name) { m_name = std::move(name); }

private:
    const SourceId m_id;
    std::string m_name;
    QString m_category;
    bool m_listed = true;
    bool m_locked = false;
};

} // namespace sorvane
