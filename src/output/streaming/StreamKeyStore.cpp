#include "output/streaming/StreamKeyStore.h"

#include "core/Logger.h"

#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <utility>

namespace sorvane {
namespace {

constexpr const char* kService = "Sorvane";

} // namespace

QString StreamKeyStore::read(const QString& name)
{
    Entry& entry = m_entries[name];
    if (entry.unsaved)
        return *entry.unsaved;

    auto* job = new QKeychain::ReadPasswordJob(kService);
    entry.stored = await(job, name) ? std::optional(job->textData()) : std::nullopt;
    if (entry.stored && !entry.stored->isEmpty())
        return *entry.stored;
    return QSettings("Sorvane", "Sorvane").value(name).toString();
}

bool StreamKeyStore::write(const QString& name, const QString& key)
{
    Entry& entry = m_entries[name];
    QSettings settings("Sorvane", "Sorvane");
    if (key.isEmpty() && !entry.stored && !settings.contains(name)) {
        // The field is empty because the read failed, not because the operator wants the stored key gone.
        entry.unsaved.reset();
        return true;
    }

    const bool wouldDeleteUnseen = key.isEmpty() && !entry.stored;
    if (wouldDeleteUnseen || (entry.stored != key && !store(name, key))) {
        entry.unsaved = key;
        return false;
    }
    entry = {.stored = key};
    settings.remove(name);
    return true;
}

bool StreamKeyStore::store(const QString& name, const QString& key)
{
    if (key.isEmpty())
        return await(new QKeychain::DeletePasswordJob(kService), name);
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setTextData(key);
    return await(job, name);
}

/// Takes @p job over. After a success it can be read until the caller returns to the event loop.
bool StreamKeyStore::await(QKeychain::Job* job, const QString& name)
{
    // Jobs run one after the other, so behind an unanswered one there is nothing to wait for.
    if (m_unanswered) {
        delete job;
        return false;
    }
    job->setKey(name);
    job->setInsecureFallback(false);
    job->setAutoDelete(false);

    bool answered = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(m_patience, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (answered) {
        job->deleteLater();
    } else {
        job->setAutoDelete(true);
        m_unanswered = job;
    }
    const bool succeeded = answered && (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
    if (std::exchange(m_reachable, succeeded) && !succeeded) {
        Logger::get()->warn("StreamKeyStore: the secret store cannot be used ({})",
                            answered ? job->errorString() : QString("no answer"));
    }
    return succeeded;
}

} // namespace sorvane
