#pragma once

#include "designer/model/EffectSpec.h"
#include "designer/model/TextStyle.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace sorvane::designer {

/// A named look that can be given to any object.
struct StylePreset {
    QString name;
    QString category;
    QString previewColor;
    TextStyle style;
    std::vector<EffectSpec> effects;

    QJsonObject toJson() const;
    static StylePreset fromJson(const QJsonObject& object);
};

/// The built-in style presets, which are protected, and the user's own, one JSON file each. GUI thread only.
class StyleLibrary : public QObject {
    Q_OBJECT

public:
    static StyleLibrary& instance();
    static QString userStylesDir();

    /// Sorted by name.
    const std::vector<StylePreset>& presets() const { return m_presets; }

    /// Null when there is none. Valid until the library changes.
    const StylePreset* find(const QString& name) const;

    /// Adds a user preset, or replaces the one of that name. A refusal or failure is logged and changes nothing.
    void savePreset(const StylePreset& preset);

    /// Deletes a user preset with its file.
    void removePreset(const QString& name);

    void reload();

signals:
    void libraryChanged();

private:
    StyleLibrary();

    void load();
    void loadBuiltins();
    void loadUserPresets();
    void store(StylePreset preset);

    std::vector<StylePreset> m_presets;
    QStringList m_builtinNames;
    QHash<QString, QString> m_userFiles; ///< The path of each user preset, by name.
};

} // namespace sorvane::designer
