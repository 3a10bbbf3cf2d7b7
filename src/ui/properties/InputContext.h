#pragma once

#include "engine/Scene.h"
#include "sources/ISource.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace sorvane {

class AudioEngine;
class ChromaKeyManager;
class SourceRegistry;

/// What the pages of an input's properties dialog work on. The input itself is looked up again on every use, because
/// it may leave the production while the dialog is open. GUI thread only.
struct InputContext {
    using ScenesProvider = std::function<SceneList()>;

    SourceId inputId = kNoSource;
    SourceRegistry* sources = nullptr;
    AudioEngine* audioEngine = nullptr;     ///< May be null.
    ChromaKeyManager* chromaKeys = nullptr; ///< May be null.
    ScenesProvider scenesProvider;          ///< May be empty.

    /// Null once the input has gone.
    std::shared_ptr<ISource> source() const;

    /// Empty when the input has gone.
    SourceInfo info() const;

    /// A copy of the production's scenes; none without a provider.
    SceneList scenes() const;
};

/// The first layer, scene by scene and from the back, that shows @p id; with its scene.
struct FoundLayer {
    std::shared_ptr<Scene> scene;
    std::shared_ptr<Layer> layer;
};
FoundLayer firstLayerShowing(const SceneList& scenes, SourceId id);

/// The pages' common parts.
namespace page {

/// A label that shows rich text with @p values escaped into it, since names come from files and guests.
QLabel* richLabel(const QString& pattern, const QStringList& values = {}, const char* role = nullptr);

/// A page that scrolls, on @p page; its content's column is returned.
QVBoxLayout* scrolled(QWidget* page);

QLabel* title(const QString& text);      ///< The large title of a scrolled page.
QLabel* smallTitle(const QString& text); ///< The title of a plain page.
QLabel* notice(const QString& text);     ///< An amber warning.

} // namespace page

} // namespace sorvane
