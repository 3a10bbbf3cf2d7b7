#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSize>
#include <QString>

#include <vector>

/// What a template holds beside its layers and storyboards.
namespace sorvane::designer {

struct TemplateMeta {
    QString id; ///< A UUID, which copies share.
    QString name = QStringLiteral("Untitled Template");
    QString author;
    QString description;
    QDateTime created;
    QDateTime modified;
    int canvasWidth = 1920;
    int canvasHeight = 1080;
    int fps = 30;
    bool transparent = true; ///< Otherwise the canvas starts opaque black.

    /// As read from a file: check it before allocating.
    QSize canvasSize() const { return {canvasWidth, canvasHeight}; }

    QJsonObject toJson() const;
    static TemplateMeta fromJson(const QJsonObject& object);
};

/// Carried through reading and writing; nothing looks one up.
struct TemplateAsset {
    QString id;
    QString path;
    QString mimeType;
    QString hash;

    QJsonObject toJson() const;
    static TemplateAsset fromJson(const QJsonObject& object);
};

enum class FieldType { Text, Int, Double, Bool, Color, Image };

enum class DataSourceKind { None = 0, JsonFile = 1, HttpFeed = 3, WebSocket = 4 };

/// A named value that expressions read and that a live source may feed.
struct TemplateField {
    QString name;
    FieldType type = FieldType::Text;
    QJsonValue defaultValue;
    bool hidden = false; ///< Stored only.
    DataSourceKind sourceKind = DataSourceKind::None;
    QString sourceRef;  ///< A file path or an address.
    QString sourcePath; ///< Where the value lies inside the data.

    QJsonObject toJson() const;
    static TemplateField fromJson(const QJsonObject& object);
};

std::vector<TemplateField> readTemplateFields(const QJsonArray& array);

} // namespace sorvane::designer
