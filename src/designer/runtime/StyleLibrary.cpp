/*
 * Keeps the style presets in memory, sorted by name, and mirrors the user's own to JSON files.
 * load() reads the built-in presets first and then the user's folder, and store() puts each one in
 * its sorted place. savePreset() and removePreset() look at m_builtinNames for protection and at
 * m_userFiles for the file to touch. Changes after construction are announced by libraryChanged().
 */
#include "designer/runtime/StyleLibrary.h"

#include "core/Files.h"
#include "core/Logger.h"
#include "designer/model/RecordJson.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace sorvane::designer {
namespace {

// Both toJson() and fromJson() go by this table, so the keys are the file format: renaming one
// loses that field from files already written.
constexpr std::tuple kPresetFields{
    json::Field{"name", &StylePreset::name},
    json::Field{"category", &StylePreset::category},
    json::Field{"previewColor", &StylePreset::previewColor},
    json::Field{"style", &StylePreset::style},
    json::Field{"effects", &StylePreset::effects},
};

struct PresetFile {
    QString path;
    StylePreset preset;
};

/// Whatever holds no named preset is passed over.
std::vector<PresetFile> readPresetFiles(const QDir& folder)
{
    std::vector<PresetFile> files;
    // A preset named ".soft" is saved as ".soft.json", which counts as hidden on Unix and would
    // not be listed without the Hidden flag.
    for (const QString& name : folder.entryList({"*.json"}, QDir::Files | QDir::Hidden)) {
        const QString path = folder.filePath(name);
        // An unreadable file becomes empty bytes, then an empty object and an empty name, which
        // the check below drops.
        const QJsonDocument document = QJsonDocument::fromJson(readFile(path).value_or(QByteArray()));
        if (StylePreset preset = StylePreset::fromJson(document.object()); !preset.name.isEmpty())
            files.push_back({path, std::move(preset)});
    }
    return files;
}

QString fileNameFor(QString presetName)
{
    static const QRegularExpression kForbidden(R"([/\\:*?"<>|])");
    // Removal comes first because it can bring two dots together: ".:.x" turns into "..x" and then
    // "_x".
    presetName.remove(kForbidden).replace("..", "_");
    return (presetName.isEmpty() ? "preset" : presetName) + ".json";
}

} // namespace

QJsonObject StylePreset::toJson() const
{
    return json::toObject(*this, kPresetFields);
}

StylePreset StylePreset::fromJson(const QJsonObject& object)
{
    return readRecord<StylePreset>(object, kPresetFields);
}

StyleLibrary::StyleLibrary()
{
    load();
    Logger::get()->info("StyleLibrary: {} presets loaded", m_presets.size());
}

// The first call reads the user's folder, whose path depends on the application's name, so that
// name has to be set before.
StyleLibrary& StyleLibrary::instance()
{
    static StyleLibrary library;
    return library;
}

QString StyleLibrary::userStylesDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tesk_styles";
}

const StylePreset* StyleLibrary::find(const QString& name) const
{
    const auto found = std::ranges::find(m_presets, name, &StylePreset::name);
    return found == m_presets.end() ? nullptr : &*found;
}

void StyleLibrary::savePreset(const StylePreset& preset)
{
    if (m_builtinNames.contains(preset.name)) {
        Logger::get()->warn("StyleLibrary: cannot overwrite built-in preset '{}'", preset.name);
        return;
    }

    // Two names, such as "a:b" and "ab", can come to the same file name.
    const QDir folder(userStylesDir());
    // A preset that already has a file keeps it, even if the file's name does not follow from the
    // preset's.
    const QString path = m_userFiles.value(preset.name, folder.filePath(fileNameFor(preset.name)));
    // key() gives the preset that owns the path, or this one's name when nobody does. With "ab" in
    // ab.json, saving "a:b" finds "ab" and is refused.
    const bool belongsToAnother = m_userFiles.key(path, preset.name) != preset.name;
    if (belongsToAnother || !folder.mkpath(".") ||
        !writeFileAtomically(path, QJsonDocument(preset.toJson()).toJson())) {
        Logger::get()->warn("StyleLibrary: cannot write '{}'", path);
        return;
    }
    // Reached only once the file is written, so a failure leaves memory as it was.
    m_userFiles.insert(preset.name, path);
    store(preset);
    emit libraryChanged();
}

void StyleLibrary::removePreset(const QString& name)
{
    if (m_builtinNames.contains(name))
        return;
    if (m_userFiles.contains(name))
        QFile::remove(m_userFiles.take(name));
    if (const auto preset = std::ranges::find(m_presets, name, &StylePreset::name); preset != m_presets.end())
        m_presets.erase(preset);
    emit libraryChanged();
}

void StyleLibrary::reload()
{
    load();
    emit libraryChanged();
}

void StyleLibrary::load()
{
    m_presets.clear();
    m_builtinNames.clear();
    m_userFiles.clear();
    loadBuiltins();
    loadUserPresets();
}

void StyleLibrary::loadBuiltins()
{
    for (const PresetFile& file : readPresetFiles(QDir(":/tesk_styles"))) {
        m_builtinNames.append(file.preset.name);
        store(file.preset);
    }
}

void StyleLibrary::loadUserPresets()
{
    for (const PresetFile& file : readPresetFiles(QDir(userStylesDir()))) {
        // A name already taken by a built-in preset or an earlier user file wins, which is why the
        // built-in ones must be loaded first.
        if (find(file.preset.name))
            continue;
        m_userFiles.insert(file.preset.name, file.path);
        store(file.preset);
    }
}

// Taking the preset by value lets a caller pass an element of m_presets, which the insertion may
// move.
void StyleLibrary::store(StylePreset preset)
{
    // The order is by character code, so "Zebra" stands before "apple".
    const auto place = std::ranges::lower_bound(m_presets, preset.name, std::less(), &StylePreset::name);
    if (place != m_presets.end() && place->name == preset.name)
        *place = std::move(preset);
    else
        m_presets.insert(place, std::move(preset));
}

} // namespace sorvane::designer
