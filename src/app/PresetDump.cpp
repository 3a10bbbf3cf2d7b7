/*
 * Recognises a command line switch with its folder, then renders each template of the premium
 * catalogue to a PNG there. The two steps are separate, so the caller can decide from the first
 * whether to run the second, which creates its own application object.
 */
#include "app/PresetDump.h"

#include "core/Files.h"
#include "core/Logger.h"
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/runtime/TemplateRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdlib>
#include <string_view>

namespace sorvane {
namespace {

bool savePicture(const designer::DesignerTemplate& document, const QString& path)
{
    QImage picture;
    designer::renderTemplate(picture, document);
    // Through memory, because QImage::save() misses a write that fails as the file is closed.
    QBuffer png;
    // When encoding fails, the file is not touched.
    return picture.save(&png, "PNG") && writeFileAtomically(path, png.data());
}

} // namespace

std::optional<QString> presetDumpFolder(std::span<char*> arguments)
{
    // Skips the program name and stops one short of the end, so a switch in last place, with no
    // folder after it, never matches.
    for (size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == std::string_view("--dump-presets") && *arguments[i + 1] != '\0')
            return QFile::decodeName(arguments[i + 1]);
    }
    return std::nullopt;
}

int dumpPresets(const QString& folder)
{
    // Qt keeps referring to argc and argv, so they are declared before the application object and
    // outlive it. The closing null is not counted: four elements give an argc of 3.
    char name[] = "sorvane", option[] = "-platform", platform[] = "offscreen";
    char* argv[] = {name, option, platform, nullptr};
    int argc = int(std::size(argv)) - 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    const QGuiApplication application(argc, argv);

    QDir().mkpath(folder);
    int saved = 0;
    int failed = 0;
    // A failed picture is counted and the loop goes on; one failure is enough for a failing exit
    // code.
    for (const designer::PremiumTemplateEntry& entry : designer::premiumTemplateCatalogue()) {
        const QString path = QString("%1/%2.png").arg(folder, entry.id);
        if (savePicture(*entry.build(), path)) {
            Logger::get()->info("[dump-presets] {} -> {}", entry.id, path);
            ++saved;
        } else {
            Logger::get()->error("[dump-presets] FAILED to save {}", path);
            ++failed;
        }
    }
    Logger::get()->info("[dump-presets] done: {} ok, {} failed", saved, failed);
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace sorvane
