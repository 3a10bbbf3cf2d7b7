/*
 * Converts the template's metadata, assets and fields to and from JSON. Each record type has one
 * table that pairs a key with a member, and both directions walk that same table, so a new entry
 * is written and read alike. Reading returns a new record and leaves existing ones alone.
 */
#include "designer/model/TemplateRecords.h"

#include "designer/model/RecordJson.h"

namespace sorvane::designer {
namespace {

// The keys are the file format: after renaming one, files written earlier no longer match it. A
// member may be renamed freely as long as its key stays.
constexpr std::tuple kMetaFields{
    json::Field{"id", &TemplateMeta::id},
    json::Field{"name", &TemplateMeta::name},
    json::Field{"author", &TemplateMeta::author},
    json::Field{"description", &TemplateMeta::description},
    json::Field{"created", &TemplateMeta::created},
    json::Field{"modified", &TemplateMeta::modified},
    json::Field{"canvasWidth", &TemplateMeta::canvasWidth},
    json::Field{"canvasHeight", &TemplateMeta::canvasHeight},
    json::Field{"fps", &TemplateMeta::fps},
    json::Field{"transparent", &TemplateMeta::transparent},
};

constexpr std::tuple kAssetFields{
    json::Field{"id", &TemplateAsset::id},
    json::Field{"path", &TemplateAsset::path},
    json::Field{"mimeType", &TemplateAsset::mimeType},
    json::Field{"hash", &TemplateAsset::hash},
};

// The key need not equal the member's name: "default" is stored in defaultValue, since default is
// a C++ keyword.
constexpr std::tuple kSchemaFields{
    json::Field{"name", &TemplateField::name},
    json::Field{"type", &TemplateField::type},
    json::Field{"default", &TemplateField::defaultValue},
    json::Field{"hidden", &TemplateField::hidden},
    json::Field{"sourceKind", &TemplateField::sourceKind},
    json::Field{"sourceRef", &TemplateField::sourceRef},
    json::Field{"sourcePath", &TemplateField::sourcePath},
};

} // namespace

QJsonObject TemplateMeta::toJson() const
{
    return json::toObject(*this, kMetaFields);
}

TemplateMeta TemplateMeta::fromJson(const QJsonObject& object)
{
    return readRecord<TemplateMeta>(object, kMetaFields);
}

QJsonObject TemplateAsset::toJson() const
{
    return json::toObject(*this, kAssetFields);
}

TemplateAsset TemplateAsset::fromJson(const QJsonObject& object)
{
    return readRecord<TemplateAsset>(object, kAssetFields);
}

QJsonObject TemplateField::toJson() const
{
    return json::toObject(*this, kSchemaFields);
}

TemplateField TemplateField::fromJson(const QJsonObject& object)
{
    return readRecord<TemplateField>(object, kSchemaFields);
}

std::vector<TemplateField> readTemplateFields(const QJsonArray& array)
{
    // The array is handed over as a single JSON value, and its conversion to a vector handles the
    // elements.
    return json::valueOr<std::vector<TemplateField>>(array);
}

} // namespace sorvane::designer
