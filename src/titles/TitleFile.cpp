/*
 * Turns a title file into indented JSON and back, with one table of keys for both directions,
 * while the element array passes beside that table as raw JSON.
 */
#include "titles/TitleFile.h"

#include "core/Json.h"

#include <QJsonDocument>

namespace sorvane {
namespace {

constexpr std::tuple kFileFields{
    json::Field{"version", &TitleFile::version}, json::Field{"canvasW", &TitleFile::canvasW},
    json::Field{"canvasH", &TitleFile::canvasH}, json::Field{"inAnim", &TitleFile::inAnim},
    json::Field{"outAnim", &TitleFile::outAnim}, json::Field{"duration", &TitleFile::durationMs},
};

} // namespace

QByteArray TitleFile::serialize() const
{
    QJsonObject object = json::toObject(*this, kFileFields);
    object["elements"] = elements;
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<TitleFile> TitleFile::parse(const QByteArray& contents, QString* error)
{
    QJsonParseError result;
    const QJsonObject object = QJsonDocument::fromJson(contents, &result).object();
    if (result.error != QJsonParseError::NoError) {
        if (error)
            *error = result.errorString();
        return std::nullopt;
    }
    // Without an "elements" array toArray() gives an empty list, and the other members hold their
    // defaults until readFields() runs, so a JSON array at the top gives a title without elements.
    TitleFile file{.elements = object["elements"].toArray()};
    json::readFields(object, file, kFileFields);
    return file;
}

} // namespace sorvane
