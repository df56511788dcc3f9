/*
 * Finds, creates, reads and replaces the shortcuts file. The constructor starts the set-up, which
 * records the path in the shared block and then completes its ready signal; loading and saving
 * wait for that signal before they look at the path. A path still unset then means the set-up
 * failed: loading gives no entries, while saving throws so that the loss is noticed.
 */
#include "settings/services/shortcuts_store.h"

#include "core/launch/data_path_config.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "records/json_read.h"
#include "settings/models/shortcuts_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace mofan {

ShortcutsStore::ShortcutsStore(std::shared_ptr<DataPathConfig> paths) : shared_(std::make_shared<Shared>())
{
    // The task is given the shared block and not the store, so it can finish after the store is
    // gone.
    runDetached(resolve(shared_, std::move(paths)));
}

QCoro::Task<> ShortcutsStore::resolve(std::shared_ptr<Shared> shared, std::shared_ptr<DataPathConfig> paths)
{
    QString problem;
    try {
        const QString dataPath = co_await paths->dataPath();
        const QDir folder(QDir(dataPath).filePath(QLatin1String(kFolder)));
        const QString path = folder.filePath(QLatin1String(kFileName));
        if (!QDir().mkpath(folder.path()))
            problem = QStringLiteral("cannot create the folder ") + folder.path();
        else if (!QFile::exists(path)) {
            // NewOnly: never empties a file that appeared meanwhile.
            QFile file(path);
            // A failed open is a problem only if the file is still absent: when it was made
            // between the two checks, NewOnly refuses it but the path is usable.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFile::exists(path))
                problem = file.errorString();
        }
        if (problem.isEmpty())
            shared->file = path;
    } catch (const std::exception& error) {
        problem = QString::fromUtf8(error.what());
    }
    if (!problem.isEmpty())
        logError(QStringLiteral("The shortcuts file could not be set up"), problem);
    // Comes last and outside the try, after success and failure alike: waiters then see the final
    // path, and without this call they would wait forever.
    shared->ready.complete();
}

QCoro::Task<QList<ShortcutEntry>> ShortcutsStore::loadCustomShortcuts()
{
    // This copy keeps the block alive across the wait, and the store itself is not touched
    // afterwards.
    const auto shared = shared_;
    co_await shared->ready;
    if (!shared->file)
        co_return QList<ShortcutEntry>();
    QFile file(*shared->file);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + shared->file->toStdString() + ": " + file.errorString().toStdString());
    co_return parseShortcutsFile(file.readAll());
}

QCoro::Task<> ShortcutsStore::save(QList<ShortcutEntry> entries)
{
    const auto shared = shared_;
    co_await shared->ready;
    if (!shared->file)
        throw std::runtime_error("the shortcuts file could not be set up");
    ShortcutsFile content;
    content.commandShortcuts = std::move(entries);
    QSaveFile file(*shared->file);
    // QSaveFile writes to a temporary file, and only the commit puts it in place of the real one.
    // A failure at an earlier step skips the commit, so the old file remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(jsonToUtf8(content.toJson())) < 0 || !file.commit())
        throw std::runtime_error("cannot write " + shared->file->toStdString() + ": " + file.errorString().toStdString());
}

} // namespace mofan
