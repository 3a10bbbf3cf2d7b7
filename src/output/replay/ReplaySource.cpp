// Only the tests reach this file: nothing in the program uses it yet.
#include "output/replay/ReplaySource.h"

#include "output/replay/InstantReplay.h"
#include "sources/PropertySchema.h"

namespace sorvane {

ReplaySource::ReplaySource(SourceId id, std::string name, InstantReplay* replay)
    : ISource(id, std::move(name)), m_replay(replay)
{
}

bool ReplaySource::start()
{
    m_state = SourceState::Active;
    return true;
}

// Dropping the last picture returns info() to its default size and keeps a restart from showing an
// old picture. m_frameCount stays, so sequence numbers go on rising across restarts.
void ReplaySource::stop()
{
    m_state = SourceState::Idle;
    m_lastFrame.reset();
}

FramePtr ReplaySource::acquireFrame()
{
    if (m_state != SourceState::Active)
        return nullptr;
    // With nothing at the playhead, the previous bundle goes out again under its old sequence
    // number. Before the first picture that is null.
    if (const std::shared_ptr<ReplayFrame> replayed = m_replay->frameAtPlayhead()) {
        auto frame = std::make_shared<AVFrameBundle>(replayed->toBundle());
        frame->sequence = ++m_frameCount;
        m_lastFrame = std::move(frame);
    }
    return m_lastFrame;
}

SourceInfo ReplaySource::info() const
{
    return {id(), name(), m_lastFrame ? m_lastFrame->width : 1920, m_lastFrame ? m_lastFrame->height : 1080, 60.0};
}

QJsonObject ReplaySource::propertySchema() const
{
    return makeSchema({
        {.name = "speed",
         .type = "float",
         .defaultValue = 1.0,
         .min = InstantReplay::kMinSpeed,
         .max = InstantReplay::kMaxSpeed,
         .description = "Playback speed multiplier"},
        {.name = "angle", .type = "int", .min = 0, .description = "Source angle: 0 = program bus"},
        {.name = "bufferDuration",
         .type = "int",
         .min = InstantReplay::kMinBufferSeconds,
         .max = InstantReplay::kMaxBufferSeconds,
         .description = "Ring-buffer duration in seconds"},
    });
}

// A value of the wrong type becomes the default instead of an error: speed 1.0, the program angle
// or the default buffer length. toInt() also refuses fractions, so an angle of 1.5 selects the
// program angle. An unknown name changes nothing.
void ReplaySource::setProperty(const QString& name, const QJsonValue& value)
{
    if (name == "speed")
        m_replay->setSpeed(float(value.toDouble(1.0)));
    else if (name == "angle")
        m_replay->setAngle(value.toInt(InstantReplay::kProgramAngle));
    else if (name == "bufferDuration")
        m_replay->setBufferDuration(value.toInt(InstantReplay::kDefaultBufferSeconds));
}

} // namespace sorvane
