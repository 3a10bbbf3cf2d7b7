/*
 * Turns live inputs into kind words with JSON parameters, and such records back into inputs, by
 * way of one table. describe() tries the entries in turn until one recognises the input's class;
 * restore() finds the entry by its word, has it build the source and hands that to the Production.
 * An entry's two halves must agree on the parameter names. The makers keep a reference to the
 * registry, which must outlive the table, and take an id from it only once the parameters they
 * insist on are there.
 */
#include "studio/InputRecords.h"

#include "core/Logger.h"
#include "engine/SourceRegistry.h"
#include "network/BrowserSource.h"
#include "network/CallSource.h"
#include "sources/CameraSource.h"
#include "sources/ClockSource.h"
#include "sources/ColorSource.h"
#include "sources/ImageSource.h"
#include "sources/MediaFileSource.h"
#include "sources/PlaylistSource.h"
#include "sources/ScreenCaptureSource.h"
#include "sources/TickerSource.h"
#include "studio/Production.h"
#include "titles/TitleSource.h"

#include <QJsonArray>

namespace sorvane {
namespace {

using Record = ProjectData::SourceData;
using Params = std::optional<QJsonObject>;

constexpr QSize kColorSize{1920, 1080};
constexpr QSize kFullFrame{1920, 1080};
constexpr QSize kClockSize{400, 120};
constexpr QColor kDefaultColor{0x00, 0x00, 0xff};

// A file may hold any number; a picture this large would only exhaust the memory.
constexpr int kLargestColorSide = 16384;

// Wraps a function for one class into one that takes any source. The cast also matches classes
// derived from Kind, so an entry for a derived class has to stand before that of its base. An
// empty object still means a match; only std::nullopt lets describe() go on to the next entry.
template <typename Kind>
std::function<Params(const ISource&)> describing(std::function<QJsonObject(const Kind&)> parameters)
{
    return [parameters = std::move(parameters)](const ISource& source) -> Params {
        const auto* kind = dynamic_cast<const Kind*>(&source);
        return kind ? Params(parameters(*kind)) : std::nullopt;
    };
}

std::string nameOf(const Record& record)
{
    return record.name.toStdString();
}

QString text(const Record& record, const char* key)
{
    // A missing key, or a value that is not a string, gives an empty string without adding the key
    // to the record.
    return record.creationParams[key].toString();
}

int colorSide(const Record& record, const char* key, int fallback)
{
    // toInt() gives the fallback for a missing value or one that is not a whole number. With a
    // fallback of 1920, 16384 is kept, while 0, -5 and 16385 give 1920.
    const int side = record.creationParams[key].toInt(fallback);
    return side > 0 && side <= kLargestColorSide ? side : fallback;
}

QStringList strings(const QJsonArray& array)
{
    QStringList list;
    // Entries that are not strings become empty strings, so the list keeps its length.
    for (const QJsonValue value : array)
        list.append(value.toString());
    return list;
}

std::vector<InputRecords::Kind> builtInKinds(SourceRegistry& registry)
{
    return {
        {"MediaFile", describing<MediaFileSource>([](const MediaFileSource& media) {
             return QJsonObject{{"path", QString::fromStdString(media.filePath())}, {"loop", media.loop()}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             const QString path = text(record, "path");
             if (path.isEmpty())
                 return nullptr;
             auto media = std::make_shared<MediaFileSource>(registry.nextId(), nameOf(record), path.toStdString());
             // A record without a usable loop flag loops.
             media->setLoop(record.creationParams["loop"].toBool(true));
             return media;
         }},
        {"Image", describing<ImageSource>([](const ImageSource& image) {
             return QJsonObject{{"path", image.filePath()}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             const QString path = text(record, "path");
             if (path.isEmpty())
                 return nullptr;
             return std::make_shared<MediaFileSource>(registry.nextId(), nameOf(record), path.toStdString());
         }},
        {"Color", describing<ColorSource>([](const ColorSource& color) {
             return QJsonObject{{"width", color.width()}, {"height", color.height()}, {"color", color.color().name()}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             // No text or an unknown colour makes an invalid QColor, which is replaced by blue.
             const QColor color(text(record, "color"));
             return std::make_shared<ColorSource>(
                 registry.nextId(), nameOf(record), colorSide(record, "width", kColorSize.width()),
                 colorSide(record, "height", kColorSize.height()), color.isValid() ? color : kDefaultColor);
         }},
        {"Camera", describing<CameraSource>([](const CameraSource& camera) {
             return QJsonObject{{"device", QString::fromStdString(camera.deviceName())}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             const std::string device = text(record, "device").toStdString();
             return device.empty() ? nullptr : std::make_shared<CameraSource>(registry.nextId(), device, device);
         }},
        {"Browser", describing<BrowserSource>([](const BrowserSource& browser) {
             return QJsonObject{{"url", browser.url()}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             const QString url = text(record, "url");
             if (url.isEmpty())
                 return nullptr;
             // The page size is not recorded, so a browser input comes back at 1920 by 1080.
             return std::make_shared<BrowserSource>(registry.nextId(), nameOf(record), url, kFullFrame.width(),
                                                    kFullFrame.height());
         }},
        // A guest's input is made again, but no guest feeds it until one calls anew.
        {"Call", describing<CallSource>([](const CallSource& call) {
             return QJsonObject{{"name", QString::fromStdString(call.name())}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             return std::make_shared<CallSource>(registry.nextId(), nameOf(record));
         }},
        {"Playlist", describing<PlaylistSource>([](const PlaylistSource& playlist) {
             return QJsonObject{{"files", QJsonArray::fromStringList(playlist.files())}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             auto playlist = std::make_shared<PlaylistSource>(registry.nextId(), nameOf(record));
             // A missing list reads as an empty one, and the playlist is made all the same.
             playlist->setFiles(strings(record.creationParams["files"].toArray()));
             return playlist;
         }},
        {"Ticker", describing<TickerSource>([](const TickerSource& ticker) {
             return QJsonObject{{"text", ticker.text()}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             auto ticker = std::make_shared<TickerSource>(registry.nextId(), nameOf(record), kFullFrame.width(),
                                                          kFullFrame.height());
             ticker->setText(text(record, "text"));
             return ticker;
         }},
        {"Clock", describing<ClockSource>([](const ClockSource& clock) {
             return QJsonObject{{"mode", int(clock.mode())}};
         }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             auto clock = std::make_shared<ClockSource>(registry.nextId(), nameOf(record), kClockSize.width(),
                                                        kClockSize.height());
             // A missing mode reads as 0.
             clock->setMode(ClockSource::Mode(record.creationParams["mode"].toInt(0)));
             return clock;
         }},
        // A title's template is not saved, so it cannot be made again.
        {"Title",
         describing<TitleSource>([](const TitleSource& title) {
             return QJsonObject{{"text", title.displayName()}};
         }),
         {}},
        {"ScreenCapture", describing<ScreenCaptureSource>([](const ScreenCaptureSource&) { return QJsonObject(); }),
         [&registry](const Record& record) -> std::shared_ptr<ISource> {
             // Only the name comes from the record: the description is an empty object, which
             // still counts as recognised.
             return std::make_shared<ScreenCaptureSource>(registry.nextId(), nameOf(record));
         }},
    };
}

} // namespace

InputRecords::InputRecords(Production& production)
    : m_production(production), m_kinds(builtInKinds(production.registry()))
{
}

void InputRecords::describe(SourceId id, ProjectData::SourceData& record) const
{
    const std::shared_ptr<ISource> source = m_production.registry().source(id);
    // An id that the registry does not know leaves the record as it was.
    if (!source)
        return;
    for (const Kind& kind : m_kinds) {
        // Calling an empty std::function would throw.
        if (!kind.describe)
            continue;
        if (std::optional<QJsonObject> parameters = kind.describe(*source)) {
            record.kind = kind.word;
            record.creationParams = std::move(*parameters);
            return;
        }
    }
    // No entry bears this word, so restore() will log the record and skip it. The parameters are
    // cleared lest old ones stay in a reused record.
    record.kind = "Unknown";
    record.creationParams = {};
}

SourceId InputRecords::restore(const ProjectData::SourceData& record)
{
    // Checked before anything is made, since addSourceAsScene() does nothing without the engine,
    // and an id returned then would name no registered input.
    if (!m_production.isRunning())
        return kNoSource;
    const auto kind = std::ranges::find_if(m_kinds, [&](const Kind& kind) { return kind.word == record.kind; });
    // The word must match exactly, in upper and lower case too. An entry without a maker, such as
    // Title, counts as unsupported here.
    if (kind == m_kinds.end() || !kind->create) {
        Logger::get()->warn("Project restore: skipping unsupported kind '{}'", record.kind);
        return kNoSource;
    }
    const std::shared_ptr<ISource> source = kind->create(record);
    if (!source)
        return kNoSource;
    // Set before the input is added, so that whoever hears sourceAdded already sees the lock. The
    // lock does not keep the input from the preview here, as addSourceAsScene() does not ask for
    // it.
    source->setLocked(record.locked);
    m_production.addSourceAsScene(source);
    Logger::get()->info("Project restore: created '{}' source (id={}, name='{}')", record.kind, source->id(),
                        source->name());
    return source->id();
}

} // namespace sorvane
