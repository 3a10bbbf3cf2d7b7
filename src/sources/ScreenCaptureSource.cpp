/*
 * Answers every start with a logged error and a failure, while still publishing the screen index
 * it was given. That index is fixed at construction, hence read-only in the schema.
 */
#include "sources/ScreenCaptureSource.h"

#include "core/Logger.h"

namespace sorvane {

ScreenCaptureSource::ScreenCaptureSource(SourceId id, std::string name, int screenIndex)
    : BasicSource(id, std::move(name)), m_screenIndex(screenIndex)
{
}

bool ScreenCaptureSource::start()
{
    Logger::get()->error("ScreenCaptureSource: screen capture is not supported on Linux");
    return finishStart(false);
}

QJsonObject ScreenCaptureSource::ownProperties() const
{
    return makeSchema({
        {.name = "screenIndex", .type = "int", .defaultValue = 0, .value = m_screenIndex, .readOnly = true},
    });
}

} // namespace sorvane
