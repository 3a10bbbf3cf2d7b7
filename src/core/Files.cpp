#include "core/Files.h"

#include <QFile>
#include <QSaveFile>

namespace sorvane {

bool writeFileAtomically(const QString& path, const QByteArray& contents, QString* error, WriteStep* failedStep)
{
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    // The explicit flush matters: commit() does not notice that its own flush of a small file has failed.
    if (opened && file.write(contents) == contents.size() && file.flush() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    if (failedStep)
        *failedStep = opened ? WriteStep::Write : WriteStep::Open;
    return false;
}

std::optional<QByteArray> readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray contents = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return contents;
    }
    if (error)
        *error = file.errorString();
    return std::nullopt;
}

} // namespace sorvane
