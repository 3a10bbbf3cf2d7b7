/*
 * Compiles pairs of shader files into linked programs and keeps each result in a map under its two
 * file names. A pair reaches the disk and the compiler on its first request; later requests are
 * answered from the map, which owns the programs.
 */
#include "engine/gl/ShaderManager.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <QCoreApplication>

#include <optional>

namespace sorvane {
namespace {

std::optional<QByteArray> readShader(const std::string& file)
{
    const QString beside = QCoreApplication::applicationDirPath();
    const QStringList folders{beside, beside + "/..", beside + "/../..", beside + "/../share/sorvane", "."};
    for (const QString& folder : folders) {
        if (auto text = readFile(folder + "/shaders/" + QString::fromStdString(file)))
            return text;
    }
    Logger::get()->error("[ShaderManager] Shader not found: file={}", file);
    return std::nullopt;
}

std::unique_ptr<QOpenGLShaderProgram> build(const std::string& vertexFile, const std::string& fragmentFile)
{
    // Both files are read before either is checked, so one attempt logs each of them that is
    // missing.
    const auto vertex = readShader(vertexFile);
    const auto fragment = readShader(fragmentFile);
    if (!vertex || !fragment)
        return nullptr;

    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, *vertex) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, *fragment) || !program->link()) {
        Logger::get()->error("[ShaderManager] Cannot build vertex={} fragment={}: {}", vertexFile, fragmentFile,
                             program->log());
        return nullptr;
    }
    Logger::get()->debug("[ShaderManager] Built vertex={} fragment={}", vertexFile, fragmentFile);
    return program;
}

} // namespace

QOpenGLShaderProgram* ShaderManager::program(const std::string& vertexFile, const std::string& fragmentFile)
{
    // The entry is made before the build. A failed build therefore leaves a null pointer in it,
    // and later calls return that null without reading, compiling or logging again.
    const auto [entry, isNew] = m_programs.try_emplace({vertexFile, fragmentFile});
    if (isNew)
        entry->second = build(vertexFile, fragmentFile);
    return entry->second.get();
}

} // namespace sorvane
