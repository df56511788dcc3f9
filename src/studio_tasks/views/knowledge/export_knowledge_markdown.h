#pragma once
// The knowledge page's download: every artifact as one markdown file, saved
// where the user chooses, or into the downloads folder when no save dialog
// can be shown. A one-shot whose only outcome is its information toasts, so
// it has no state holder. The dialog and the folder look-up are handed in,
// so that tests answer them; empty ones are the system's.
#include "studio_tasks/models/task_records.h"

#include "records/maybe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace mofan {

// What a save dialog answered.
struct SaveDialogAnswer {
    enum class Kind { chosen, cancelled, unavailable };
    Kind kind = Kind::cancelled;
    QString path; // only when chosen

    static SaveDialogAnswer chosen(QString path) { return {Kind::chosen, std::move(path)}; }
    static SaveDialogAnswer cancelled() { return {Kind::cancelled, {}}; }
    static SaveDialogAnswer unavailable() { return {Kind::unavailable, {}}; }
};

// Asks where to save a proposed file name, with the dialog's title and the
// extensions offered (without dots).
using KnowledgeSaveChooser =
    std::function<QCoro::Task<SaveDialogAnswer>(QString fileName, QString title, QStringList extensions)>;
// The user's downloads folder; none when there is none.
using DownloadsFolderLookup = std::function<Nullable<QString>()>;

// chooseSaveFile; unavailable where no window can be shown (no GUI
// application, or a platform without a screen).
KnowledgeSaveChooser systemSaveChooser();
// QStandardPaths' downloads location; none when it is unknown.
DownloadsFolderLookup systemDownloadsFolder();

// Toasts only while `page` lives; once it is gone after the dialog, nothing
// is written. The file name comes from the export time, never from server text.
QCoro::Task<> exportKnowledgeMarkdown(QWidget* page, QList<KnowledgeArtifact> artifacts, Nullable<QString> taskTitle,
                                      KnowledgeSaveChooser choose, DownloadsFolderLookup downloads);

} // namespace mofan
