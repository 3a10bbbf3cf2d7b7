/*
 * Turns a template into indented JSON and back, and carries that text to and from disk. Saving and
 * loading use the same two document functions as callers that work in memory, so there is one
 * format. Each failing step returns false at once through a shared helper, with a text that names
 * the path.
 */
#include "designer/model/TemplateFile.h"

#include "core/Files.h"
#include "designer/model/DesignerTemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace sorvane::designer {
namespace {

// The result is false whatever happens, so a caller can report and leave in one return statement.
// A null error drops the text.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString templateFileFilter()
{
    return QString("Sorvane Designer Template (*.%1);;All Files (*)").arg(kTemplateFileSuffix);
}

QByteArray templateToDocument(const DesignerTemplate& document)
{
    return QJsonDocument(document.toJson()).toJson(QJsonDocument::Indented);
}

bool templateFromDocument(const QByteArray& bytes, DesignerTemplate& document)
{
    // Bytes that do not parse, or whose top level is an array, end here before the document is
    // touched.
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
    return parsed.isObject() && document.fromJson(parsed.object());
}

bool saveTemplateFile(const DesignerTemplate& document, const QString& path, QString* error)
{
    // The result is not needed: if the folder cannot be made, opening the file below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());

    // Not writeFileAtomically(): the operator is told which step failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, QString("Cannot open %1 for writing: %2").arg(path, file.errorString()));
    const QByteArray bytes = templateToDocument(document);
    // Flushing here brings a write error such as a full disk out as a short write, before the
    // commit.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(error, QString("Short write to %1: %2").arg(path, file.errorString()));
    // Until this call the bytes are in a temporary file. Each earlier return lets QSaveFile
    // discard it, which keeps the old file whole.
    if (!file.commit())
        return fail(error, QString("Commit failed for %1: %2").arg(path, file.errorString()));
    return true;
}

bool loadTemplateFile(DesignerTemplate& document, const QString& path, QString* error)
{
    QString reason;
    const std::optional<QByteArray> bytes = readFile(path, &reason);
    if (!bytes)
        return fail(error, QString("Cannot open %1: %2").arg(path, reason));
    if (!templateFromDocument(*bytes, document))
        return fail(error, QString("Invalid or unsupported template format in %1").arg(path));
    return true;
}

} // namespace sorvane::designer
