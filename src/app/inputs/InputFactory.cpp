/*
 * Builds inputs of every kind the selection dialog offers through a table from InputType to a
 * creator method, and hands them to the production as scenes. showInputSelect runs the dialog and
 * calls the matching creator once per requested copy. A creator reads its choices from the dialog,
 * sets up the source completely and ends in add, which answers Next::Continue; when it has nothing
 * to build it answers Next::Stop, which ends the repetition. Tickers and clocks skip the dialog
 * and go straight to add.
 */
#include "app/inputs/InputFactory.h"

#include "core/Logger.h"
#include "core/OutsideText.h"
#include "designer/catalogue/TitlePresets.h"
#include "designer/runtime/DesignerSource.h"
#include "engine/SourceRegistry.h"
#include "network/BrowserSource.h"
#include "network/CallSource.h"
#include "sources/CameraSource.h"
#include "sources/ClockSource.h"
#include "sources/ColorSource.h"
#include "sources/MediaFileSource.h"
#include "sources/PlaylistSource.h"
#include "sources/ScreenCaptureSource.h"
#include "sources/TickerSource.h"
#include "studio/Production.h"
#include "ui/inputs/InputSelectDialog.h"
#include "virtualsets/VirtualSetSource.h"
#include "widgets/Prompts.h"

#include <QFileInfo>

namespace sorvane {
namespace {

constexpr QSize kColorSize{1920, 1080};

} // namespace

// The bound creators hold this, so the factory must stay at the same address while the table is in
// use. A type without an entry here makes showInputSelect add nothing.
InputFactory::InputFactory(Production& production, QWidget& window)
    : m_production(production),
      m_window(window),
      m_creators{
          {InputType::Video, std::bind_front(&InputFactory::createVideo, this)},
          {InputType::Camera, std::bind_front(&InputFactory::createCamera, this)},
          {InputType::Desktop, std::bind_front(&InputFactory::createScreenCapture, this)},
          {InputType::Image, std::bind_front(&InputFactory::createImage, this)},
          {InputType::Color, std::bind_front(&InputFactory::createColor, this)},
          {InputType::Title, std::bind_front(&InputFactory::createTitle, this)},
          {InputType::Playlist, std::bind_front(&InputFactory::createPlaylist, this)},
          {InputType::VirtualSet, std::bind_front(&InputFactory::createVirtualSet, this)},
          {InputType::Browser, std::bind_front(&InputFactory::createBrowser, this)},
          {InputType::VideoCall, std::bind_front(&InputFactory::createCall, this)},
      }
{
}

void InputFactory::showInputSelect()
{
    if (!m_production.isRunning())
        return;
    InputSelectDialog dialog(&m_window);
    // Has to come before exec, so that the dialog has the media of the present inputs to offer
    // while it is open.
    offerMediaInputs(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const auto creator = m_creators.find(dialog.selectedType());
    if (creator == m_creators.end())
        return;
    // The creator makes a new source with each call: a quantity of 3 gives three inputs. Stop
    // breaks off the rest, so a missing file or a failed load shows its message once and not three
    // times.
    for (int made = 0; made < dialog.quantity(); ++made) {
        if (creator->second(dialog) == Next::Stop)
            break;
    }
}

void InputFactory::addTicker()
{
    if (!m_production.isRunning())
        return;
    // Fetched once and used for both the source and its name, so the two agree: id 7 gives "Ticker
    // 7".
    const SourceId id = nextId();
    const auto ticker = std::make_shared<TickerSource>(id, fmt::format("Ticker {}", id));
    ticker->setText("Votre annonce défile ici");
    add(ticker);
}

void InputFactory::addClock()
{
    if (!m_production.isRunning())
        return;
    const SourceId id = nextId();
    add(std::make_shared<ClockSource>(id, fmt::format("Clock {}", id)));
}

std::shared_ptr<MediaFileSource> InputFactory::makeMediaFile(const QString& path, bool loop) const
{
    // A peer may name the file, and a file's name may hold a line break.
    const std::string name = outsideText(QFileInfo(path).fileName()).toStdString();
    // The name shown is the cleaned file name without its folder, while the source gets the full
    // path unchanged. The source is not yet part of the production; that is up to the caller.
    auto media = std::make_shared<MediaFileSource>(nextId(), name, path.toStdString());
    media->setLoop(loop);
    return media;
}

void InputFactory::offerMediaInputs(InputSelectDialog& dialog) const
{
    // The two lists run in parallel: an entry in paths and the one at the same index in names
    // belong to the same input, so they must grow together.
    QStringList paths;
    QStringList names;
    for (const std::shared_ptr<ISource>& source : m_production.registry().listedSources()) {
        if (const auto* media = dynamic_cast<const MediaFileSource*>(source.get())) {
            paths.append(QString::fromStdString(media->filePath()));
            names.append(media->displayName());
        }
    }
    dialog.setInputMedia(paths, names);
}

SourceId InputFactory::nextId() const
{
    return m_production.registry().nextId();
}

// Always answers Continue, which lets a creator end with "return add(...)".
InputFactory::Next InputFactory::add(const std::shared_ptr<ISource>& source)
{
    m_production.addSourceAsScene(source);
    return Next::Continue;
}

InputFactory::Next InputFactory::createVideo(const InputSelectDialog& dialog)
{
    // Videos and images are both MediaFileSource inputs; what differs here is the loop flag, true
    // for a video and false for an image. Without a path nothing is made.
    return dialog.filePath().isEmpty() ? Next::Stop : addOpening(makeMediaFile(dialog.filePath(), true));
}

InputFactory::Next InputFactory::createImage(const InputSelectDialog& dialog)
{
    return dialog.filePath().isEmpty() ? Next::Stop : addOpening(makeMediaFile(dialog.filePath(), false));
}

/// The show goes on while the file opens; until its first picture is there, the input is starting.
InputFactory::Next InputFactory::addOpening(const std::shared_ptr<MediaFileSource>& media)
{
    // Set before add hands the media over, so the flag is in place whenever the production opens
    // the file.
    media->setOpensInBackground(true);
    return add(media);
}

InputFactory::Next InputFactory::createCamera(const InputSelectDialog&)
{
    // The list is read anew for each input, and its first device is used. An empty list ends the
    // repetition without a message.
    const std::vector<std::string> devices = CameraSource::listDevices();
    if (devices.empty())
        return Next::Stop;
    return add(std::make_shared<CameraSource>(nextId(), devices.front(), devices.front()));
}

InputFactory::Next InputFactory::createScreenCapture(const InputSelectDialog&)
{
    return add(std::make_shared<ScreenCaptureSource>(nextId(), "Screen Capture", 0));
}

InputFactory::Next InputFactory::createColor(const InputSelectDialog& dialog)
{
    const SourceId id = nextId();
    return add(std::make_shared<ColorSource>(id, fmt::format("Color {}", id), kColorSize.width(), kColorSize.height(),
                                             dialog.color()));
}

InputFactory::Next InputFactory::createTitle(const InputSelectDialog& dialog)
{
    // The designer replaces the whole preset path: no source is built here. The callback is tested
    // because calling an empty std::function throws.
    if (dialog.wantsFullDesigner()) {
        if (m_openDesigner)
            m_openDesigner();
        return Next::Continue;
    }

    const QString text = dialog.titleText();
    const QString preset = TitlePresets::displayName(dialog.templateId());
    // The typed text doubles as the input's name. Without text the preset's name gets a number, so
    // a preset called "Banner" could give "Banner 5".
    const QString name = text.isEmpty() ? QString("%1 %2").arg(preset, QString::number(nextId())) : text;
    auto document = TitlePresets::build(dialog.templateId(), text);
    // Must come before the document is moved into the source below. Template and source then carry
    // the same name.
    document->setName(name);

    const SourceId id = nextId();
    const auto title = std::make_shared<designer::DesignerSource>(id, name.toStdString(), std::move(document));
    title->setCategory("Designer");
    Logger::get()->info("Title preset added (id={}, preset='{}', name='{}')", id, preset, name);
    return add(title);
}

InputFactory::Next InputFactory::createPlaylist(const InputSelectDialog& dialog)
{
    const QStringList files = dialog.playlistFiles();
    // Tested before an id is fetched or a source made, so an empty list leaves nothing behind.
    if (files.isEmpty()) {
        prompt::information(&m_window, "Liste", "Ajoute au moins un fichier à la liste.");
        return Next::Stop;
    }

    const SourceId id = nextId();
    const auto playlist = std::make_shared<PlaylistSource>(id, fmt::format("Liste {}", id));
    // Files, loop and category are set before add, so the production receives a playlist that is
    // ready.
    playlist->setFiles(files);
    playlist->setLoop(true);
    playlist->setCategory("Liste");
    Logger::get()->info("PlaylistSource added via InputSelect (id={}, files={})", id, files.size());
    return add(playlist);
}

InputFactory::Next InputFactory::createVirtualSet(const InputSelectDialog& dialog)
{
    const QString folder = dialog.virtualSetFolder();
    return folder.isEmpty() ? Next::Stop : addVirtualSet(folder, SetPicker::InputDialog);
}

InputFactory::Next InputFactory::addVirtualSet(const QString& folder, SetPicker picker)
{
    // The picker affects the wording of the warning and of the log line, and nothing else. From
    // the input dialog the warning also names the folder that was tried.
    VirtualSetConfig config;
    // A folder that cannot be loaded ends here, before any source exists.
    if (!config.load(folder)) {
        const QString reason = picker == SetPicker::InputDialog
                                   ? QString("Impossible de charger le virtual set.\nVérifiez que config.xml est "
                                             "présent dans :\n%1")
                                         .arg(folder)
                                   : QString("Impossible de charger le virtual set.\nVérifiez que config.xml est "
                                             "présent.");
        prompt::warning(&m_window, "Virtual Set", reason);
        return Next::Stop;
    }

    const SourceId id = nextId();
    // The name in the set's own configuration wins; without one, id 9 gives "Virtual Set 9".
    const QString name = config.name.isEmpty() ? QString("Virtual Set %1").arg(id) : config.name;
    const auto set = std::make_shared<VirtualSetSource>(id, name.toStdString(), config, &m_production.registry());
    set->setCategory("Virtual Set");
    if (picker == SetPicker::InputDialog)
        Logger::get()->info("VirtualSetSource added via InputSelect (id={}, name={}, layers={})", id, name,
                            config.layers.size());
    else
        Logger::get()->info("VirtualSetSource added (id={}, name={}, layers={})", id, name, config.layers.size());
    return add(set);
}

InputFactory::Next InputFactory::createBrowser(const InputSelectDialog& dialog)
{
    const QString url = dialog.browserUrl();
    // Answers Stop, so the request to enter an address appears once whatever the quantity.
    if (url.isEmpty()) {
        prompt::information(&m_window, "Navigateur Web", "Saisis une URL avant de continuer.");
        return Next::Stop;
    }
    const SourceId id = nextId();
    // The page gets a fixed size of 1920 by 1080, and its name comes from the id, such as "Web 4",
    // not from the address.
    const auto browser = std::make_shared<BrowserSource>(id, fmt::format("Web {}", id), url, 1920, 1080);
    browser->setCategory("Navigateur Web");
    Logger::get()->info("BrowserSource added via InputSelect (id={}, url={})", id, url);
    return add(browser);
}

InputFactory::Next InputFactory::createCall(const InputSelectDialog& dialog)
{
    // Trimming comes before the test, so a name of blanks counts as empty and gives "guest". "
    // studio " gives the room "studio" and the input "Call: studio".
    const QString session = dialog.sessionName().trimmed();
    const QString room = session.isEmpty() ? QString("guest") : session;
    const SourceId id = nextId();
    const auto call = std::make_shared<CallSource>(id, ("Call: " + room).toStdString());
    call->setCategory("Appel vidéo");
    Logger::get()->info("CallSource added via InputSelect (id={}, room={})", id, room);
    return add(call);
}

} // namespace sorvane
