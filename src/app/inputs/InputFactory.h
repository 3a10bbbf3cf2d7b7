#pragma once

#include "sources/ISource.h"
#include "ui/inputs/InputType.h"

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace sorvane {

class InputSelectDialog;
class MediaFileSource;
class Production;

/// Creates inputs by kind and adds them to the production. Does nothing while the engine is not running.
/// GUI thread only.
class InputFactory {
public:
    /// Whether the remaining inputs of the quantity asked for are still to be made.
    enum class Next { Continue, Stop };

    /// Makes one input from the accepted dialog and hands it to Production::addSourceAsScene().
    using Creator = std::function<Next(const InputSelectDialog&)>;

    InputFactory(Production& production, QWidget& window);

    /// What the title page's last entry does in place of building a preset.
    void setDesignerOpener(std::function<void()> open) { m_openDesigner = std::move(open); }

    /// Asks the operator what to add, and adds it.
    void showInputSelect();

    /// Where a virtual set was picked, which decides how a failure is told.
    enum class SetPicker { InputDialog, Browser };

    /// Loads the set in @p folder and adds it; a folder without a readable description is refused with a warning.
    Next addVirtualSet(const QString& folder, SetPicker picker);

    void addTicker();
    void addClock();

    /// Uses up an id. The input is named after its file, on one line, and neither started nor added.
    std::shared_ptr<MediaFileSource> makeMediaFile(const QString& path, bool loop) const;

private:
    void offerMediaInputs(InputSelectDialog& dialog) const;
    SourceId nextId() const;
    Next add(const std::shared_ptr<ISource>& source);
    Next addOpening(const std::shared_ptr<MediaFileSource>& media);

    Next createVideo(const InputSelectDialog& dialog);
    Next createImage(const InputSelectDialog& dialog);
    Next createCamera(const InputSelectDialog& dialog);
    Next createScreenCapture(const InputSelectDialog& dialog);
    Next createColor(const InputSelectDialog& dialog);
    Next createTitle(const InputSelectDialog& dialog);
    Next createPlaylist(const InputSelectDialog& dialog);
    Next createVirtualSet(const InputSelectDialog& dialog);
    Next createBrowser(const InputSelectDialog& dialog);
    Next createCall(const InputSelectDialog& dialog);

    Production& m_production;
    QWidget& m_window;
    std::map<InputType, Creator> m_creators;
    std::function<void()> m_openDesigner;
};

} // namespace sorvane
