#pragma once

#include <QString>

#include <optional>
#include <span>

/// The "--dump-presets" switch, which pictures the premium templates in place of opening the studio. Main thread only.
namespace sorvane {

/// The folder named after the switch; nothing when either is missing.
std::optional<QString> presetDumpFolder(std::span<char*> arguments);

/// Writes one picture per template and returns the process's exit code. It needs neither a display nor OpenGL,
/// and makes its own application object for that.
int dumpPresets(const QString& folder);

} // namespace sorvane
