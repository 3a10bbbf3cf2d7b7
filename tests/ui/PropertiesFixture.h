/*
 * Builds a working engine on its own OpenGL context, with helpers that add inputs and scenes and
 * open the properties dialog on them. Members are declared in dependency order: the context comes
 * first and outlives the rest, while the dialog comes last and is destroyed before the registry,
 * audio engine and key manager it points to. Tests call open() before page().
 */
#pragma once

#include "audio/AudioEngine.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/effects/ChromaKeyManager.h"
#include "engine/gl/OpenGLBackend.h"
#include "support/FakeSource.h"
#include "support/GlContext.h"
#include "ui/properties/InputPropertiesDialog.h"

#include <QImage>
#include <QListWidget>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace sorvane::test {

/// An engine without a window, and the properties dialog of one of its inputs.
struct PropertiesFixture : testing::Test {
    PropertiesFixture() { EXPECT_TRUE(backend.initialize()); }

    std::shared_ptr<FakeSource> addInput(const std::string& name, QSize size = {64, 36}, QColor color = Qt::gray)
    {
        QImage picture(size, QImage::Format_RGBA8888);
        picture.fill(color);
        auto input = std::make_shared<FakeSource>(registry.nextId(), name, picture);
        registry.addSource(input->id(), input);
        return input;
    }

    // Numbers scenes from 1 and gives each id its own layer; the ids are not checked against the
    // registry.
    std::shared_ptr<Scene> addScene(std::initializer_list<SourceId> layers)
    {
        auto scene = std::make_shared<Scene>(SceneId(scenes.size() + 1), "Scene " + std::to_string(scenes.size() + 1));
        for (const SourceId id : layers)
            scene->addLayer(std::make_shared<Layer>(id, "Layer"));
        scenes.push_back(scene);
        return scene;
    }

    // Destroys the previous dialog first, so references to it or its pages become invalid. The
    // provider returns the scene list as it is at the time of the call.
    InputPropertiesDialog& open(SourceId id, bool withScenes = true)
    {
        dialog.reset();
        dialog.emplace(id, &registry, &audio, &keys,
                       withScenes ? InputContext::ScenesProvider([this] { return scenes; })
                                  : InputContext::ScenesProvider(),
                       nullptr);
        return *dialog;
    }

    /// Shows page @p row, as choosing it in the list does.
    template <typename Page = QWidget>
    Page& page(int row)
    {
        // The widget at this row must be a Page, since the result of the cast is dereferenced at
        // once.
        dialog->pageList()->setCurrentRow(row);
        return *dynamic_cast<Page*>(dialog->pageStack()->currentWidget());
    }

    GlContext context;
    OpenGLBackend backend;
    GPUMemoryManager memory{backend};
    SourceRegistry registry;
    SceneCompositor compositor{backend, memory, registry, {160, 90}};
    ChromaKeyManager keys{compositor};
    AudioEngine audio{&registry};
    SceneList scenes;
    std::optional<InputPropertiesDialog> dialog;
};

} // namespace sorvane::test
