#pragma once
// Keeps the local copy of the open document in step with the editor: after
// each change it saves the editor's latest text as the next version of the
// view's row (flagged for the article sync; the write runs on the database's
// thread) and hands the saved row to the view list; a view without a local row is stored after its own version
// rather than dropped. Writing a large document out at every key would slow
// typing, so a change is saved 300 ms after it at the latest, together with
// the changes that follow it in that time. One save runs at a time; changes
// made while it runs are saved by one more round with the text as it is then,
// so the last change always reaches the table. The editor may go first: it
// leaves its final text, which is saved at once, and the saver finishes on
// its own. While a save runs the application does not end, so a window
// closed right after typing ends the process only once the text is written.
//
// A failed save is never dropped: the text is kept where the next start finds
// it (DocumentService::keepUnsavedText), the failure is told to the listener
// once, and the saver tries again after 1 s, doubling up to 30 s; the first
// save that works clears the failure. After release it tries no more: the kept
// text waits for the next opening.
//
// A view that no longer exists (deleted, or taken off the list after
// publishing) is saved no more: when the document service drops a save of it,
// the change not yet saved goes, no failure is kept or tried again, and the
// text kept for it goes too.
#include "workspace/models/view_entity.h"

#include "core/clock/timer_handle.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class Clock;
class DocumentService;
class ViewListBloc;

class DocumentSaver : public std::enable_shared_from_this<DocumentSaver> {
public:
    // The document's current JSON text, written out when a save starts.
    using Snapshot = std::function<QString()>;

    // Told the save's failure text when saving starts failing, "" when a
    // save works again.
    using FailureListener = std::function<void(const QString& failure)>;

    static constexpr qint64 kSaveDelayMs = 300;
    static constexpr qint64 kFirstRetryMs = 1000;
    static constexpr qint64 kLastRetryMs = 30000;

    DocumentSaver(ViewEntity view, std::shared_ptr<DocumentService> documents, std::shared_ptr<ViewListBloc> viewList,
                  Snapshot snapshot, Clock& clock);

    const ViewEntity& view() const { return view_; }
    // The document changed: saves it within the delay.
    void changed();
    // Saves a change not yet saved now.
    void flush();
    // The editor goes: a change not yet saved is saved now with `finalText`.
    void release(QString finalText);
    bool hasUnsavedChange() const { return dirty_; }
    bool isSaving() const { return saving_; }
    // The last save's failure text; "" while saves work.
    const QString& failure() const { return failure_; }
    void setFailureListener(FailureListener listener) { failureListener_ = std::move(listener); }
    // The kept text of the view is in the document now: it goes once this
    // saver has saved.
    void takeOverKeptText() { keptText_ = true; }

private:
    static QCoro::Task<> run(std::shared_ptr<DocumentSaver> self);
    void failed(const QString& text, const QString& failure);
    void succeeded();
    void dropped();
    // Tells the listener that saves work again, when they had failed.
    void clearFailure();

    ViewEntity view_;
    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<ViewListBloc> viewList_;
    Snapshot snapshot_;
    Clock& clock_;
    TimerHandle delay_;
    FailureListener failureListener_;
    QString failure_;
    qint64 retryMs_ = kFirstRetryMs;
    bool dirty_ = false;
    bool saving_ = false;
    bool released_ = false;
    bool removed_ = false;
    // This saver left a text for the next start, dropped once it saves.
    bool keptText_ = false;
};

} // namespace mofan
