/*
 * Reads, replaces, renames and opens whole files, and makes the process's private folder. Failures
 * come back as false, nullopt or an empty result. The functions share no state; only
 * privateFolder() keeps something between calls.
 */
#include "core/Files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {

bool writeFileAtomically(const QString& path, const QByteArray& contents, QString* error, WriteStep* failedStep)
{
    // Writes go to a temporary file that commit() renames over the path; leaving without a commit
    // discards it, so the old contents stay.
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
        // readAll() returns what it got before an error, and an empty file gives empty bytes too,
        // so only error() tells a failed read.
        if (file.error() == QFileDevice::NoError)
            return contents;
    }
    if (error)
        *error = file.errorString();
    return std::nullopt;
}

std::optional<QString> setFileAside(const QString& path, bool evenIfEmpty)
{
    const QFileInfo file(path);
    if (!file.isFile() || (file.size() == 0 && !evenIfEmpty))
        return QString();
    const QString stamp = file.lastModified().toString("-yyyyMMdd-HHmmss");
    // Only the last suffix counts: "a.tar.gz" splits into "a.tar" and ".gz", and the stamp goes
    // between them.
    const QString extension = file.suffix().isEmpty() ? QString() : "." + file.suffix();
    const QString stem = path.chopped(extension.size());
    QString name = stem + stamp + extension;
    // exists() follows links, so a dangling link that holds the name shows only through
    // isSymLink(). A second file with the same stamp gets "-2".
    for (int number = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++number)
        name = QString("%1%2-%3%4").arg(stem, stamp, QString::number(number), extension);
    return QFile::rename(path, name) ? std::optional(name) : std::nullopt;
}

FileDescriptor openRegularFile(const QString& path)
{
    FileDescriptor descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // Leaving here closes whatever was opened, through the destructor.
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return descriptor;
}

std::string privateFolder()
{
    struct Folder {
        Folder()
        {
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            struct stat status {};
            const bool usable = runtime && *runtime && stat(runtime, &status) == 0 && S_ISDIR(status.st_mode);
            std::string pattern = std::string(usable ? runtime : "/tmp") + "/sorvane-XXXXXX";
            // Fills in the X's in place; on failure the path stays empty, and so does the result.
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder()
        {
            if (!path.empty())
                rmdir(path.c_str());
        }
        std::string path;
    };
    // Made once even when threads race here, and a failure is kept for the whole process as well.
    static const Folder folder;
    return folder.path;
}

} // namespace sorvane
