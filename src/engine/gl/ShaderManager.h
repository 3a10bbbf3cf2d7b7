#pragma once

#include <QOpenGLShaderProgram>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace sorvane {

/// Builds programs from the files of the "shaders" folder, which is looked for beside the executable, one and two
/// levels above it, in share/sorvane of an installed prefix and in the working directory. GUI thread only, with a
/// context current.
class ShaderManager {
public:
    /// Built on first use and kept. Null when that failed, which is logged once.
    QOpenGLShaderProgram* program(const std::string& vertexFile, const std::string& fragmentFile);

private:
    std::map<std::pair<std::string, std::string>, std::unique_ptr<QOpenGLShaderProgram>> m_programs;
};

} // namespace sorvane
