/*
 * Lists capture devices through libavdevice and describes a camera source that cannot open on this
 * platform. Listing gives nothing when the capture format is not found, and start() logs the
 * device and leaves the source in the error state.
 */
#include "sources/CameraSource.h"

#include "core/Logger.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

#include <mutex>
#include <span>

namespace sorvane {
namespace {

constexpr char kCaptureFormat[] = "dshow";

const AVInputFormat* findCaptureFormat()
{
    // The flag is shared by all calls, so threads that list at the same moment register the
    // devices once.
    static std::once_flag registered;
    std::call_once(registered, avdevice_register_all);
    return av_find_input_format(kCaptureFormat);
}

} // namespace

CameraSource::CameraSource(SourceId id, std::string name, std::string deviceName)
    : BasicSource(id, std::move(name)), m_deviceName(std::move(deviceName))
{
}

std::vector<std::string> CameraSource::listDevices()
{
    const AVInputFormat* format = findCaptureFormat();
    AVDeviceInfoList* list = nullptr;
    if (!format || avdevice_list_input_sources(format, nullptr, nullptr, &list) < 0)
        return {};

    // The names are copied, because freeing the list also frees its strings.
    std::vector<std::string> names;
    for (const AVDeviceInfo* device : std::span(list->devices, size_t(list->nb_devices)))
        names.emplace_back(device->device_description);
    avdevice_free_list_devices(&list);
    return names;
}

bool CameraSource::start()
{
    Logger::get()->error("CameraSource: cannot open '{}': the input format '{}' is not available on Linux",
                         m_deviceName, kCaptureFormat);
    return finishStart(false);
}

// The device is fixed at construction; a write to it ends in the base class's empty
// applyProperty().
QJsonObject CameraSource::ownProperties() const
{
    const QString device = QString::fromStdString(m_deviceName);
    return makeSchema({
        {.name = "device", .type = "string", .defaultValue = device, .value = device, .readOnly = true},
    });
}

} // namespace sorvane
