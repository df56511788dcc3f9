#pragma once
// The one state holder of publishing a document. The publish page makes one
// and sends `initial` at once; the scheduled-task runner makes its own. Each
// creator owns and closes its bloc.
//
// Events are handled as they come, side by side; every handler reads the
// state afresh after each await. `initial` loads the user's bound accounts
// and changes nothing when that fails; `resetValidateTime` clears the time
// of the last failed validation. Choosing a document loads its records of
// every platform and opens the first platform with records; the document
// shown, chosen again (its panel made anew), keeps its open platform and
// index while they still point at a record. When the read fails, a document
// other than the one shown before shows none of that one's records. Of the
// record reads of a selection and of the refreshes after writes, only the
// latest one's answer is taken: documents chosen quickly on a slow network
// end on the last one, and a refresh of a document no longer chosen is not
// sent. Of two form edits of one record on their way, the record the later
// one's reply carries is kept; a refused edit changes no record, so an
// earlier one's reply still lands. An edit's reply replaces only a record
// still listed, so it lands on no other document and brings back no deleted
// record. A refused edit, and a choice of accounts the server refused on some
// platform (or whose document could not be read), is said in an error toast
// of the ToastPresenter, with the server's reason where it gives one, and
// logged as a warning; the records then shown are the ones the server holds
// (a choice reads them again, refused or not). Once no edit of a record is
// on its way any more, the form keys of those of its edits that were refused
// go to `listenEditRefusals`, so that a form shows the record as the bloc
// holds it again.
//
// `clickPublish` runs a publish of the press it carries (`PublishPress`, the
// document and its records pinned when go-publish was pressed), whatever is
// selected meanwhile: the locally edited documents go up, that document is
// read, each pinned record (as the state holds it now while that document is
// still shown, a deleted one left out) is checked by its platform's rules
// and, when none fails, the state turns to publishing that document with
// those records (a selection still on its way is dropped) and each is
// published through its platform's engine, all at the same time, with each
// account's progress in `publishCallbackData`; the job is then reported with
// those records and the document marked published when at least one account
// took it. A press while a run goes on is ignored until it has ended. A run
// that has reached the platforms reports its job and marks its document also
// when the bloc was closed meanwhile (the page left); it writes nothing once
// the sign-in it started with no longer holds (signed out, or someone else
// signed in).
#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "publishing/services/publish_validation.h"
#include "publishing/state/publish_ii_event.h"
#include "publishing/state/publish_ii_state.h"
#include "records/broadcast.h"
#include "workspace/services/workspace_view_api.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

namespace mofan {

class Clock;
class DatabaseManager;
class PublishEngines;

// What a publish run takes besides the server.
struct PublishRunServices {
    // The outside answers of the checks before publishing.
    PublishValidationServices validation;
    // The platform engines; without one for a platform its records are
    // checked but report no progress.
    std::shared_ptr<const PublishEngines> engines;
    // The time of a failed check and of each progress report; the
    // process-wide clock when none.
    std::shared_ptr<Clock> clock;
};

// Form edits of one record that the server refused: the record and the form
// keys they sent, each once.
struct PublishEditRefusal {
    QString recordId;
    QStringList keys;
};

// Whether an account of a run took the document: its entry ended "success".
bool anyAccountPublished(const OrderedMap<QString, Json>& progress);
// Every account of the run has ended and none took the document.
bool runPublishedNothing(const PublishIIState& state);
// "<account>：<reason>" of each account that failed, in the run's order.
QStringList publishFailureTexts(const OrderedMap<QString, Json>& progress);

class PublishIIBloc : public Bloc<PublishIIEvent, PublishIIState> {
public:
    static constexpr const char* kUserPlatformsPath = "/api/v1/user-all-platforms";
    static constexpr const char* kViewDataPath = "/api/v1/view_data";
    static constexpr const char* kUpdateJobPath = "/api/v1/update-publish-job";
    // Read and marked published through WorkspaceViewApi.
    static constexpr const char* kDocumentPath = WorkspaceViewApi::kViewPath;
    static constexpr const char* kMarkDocumentPath = WorkspaceViewApi::kUpdatePath;

    // `database` holds the locally edited documents, uploaded before records
    // are made from a document and before a run reads it.
    explicit PublishIIBloc(std::shared_ptr<DatabaseManager> database = {}, PublishRunServices run = {});

    // Called once the last edit of a record on its way has come back, when
    // some of its edits since the last call were refused; until the
    // subscription goes or the bloc closes.
    [[nodiscard]] Subscription listenEditRefusals(std::function<void(const PublishEditRefusal&)> listener);

private:
    QCoro::Task<> loadUserAccounts();
    void resetValidateTime();
    QCoro::Task<> selectView(ViewEntity view);
    // The state after a selection's record read: its records, then the document.
    void applySelection(const ViewEntity& view, const Result<Json>& loaded);
    QCoro::Task<> refreshViewData(ViewEntity view);
    // The document of the latest selection, whether or not its records have
    // come; the selected one when none is on its way.
    Nullable<ViewEntity> chosenView() const;
    void openPlatform(const QString& platform);
    void selectViewByIndex(const QString& platform, std::int64_t index);
    QCoro::Task<> deleteAccount(QString platform, QString recordId);
    QCoro::Task<> updateSelectedAccounts(OrderedMap<QString, QList<QString>> selectedAccounts);
    QCoro::Task<> updateViewGeneric(PublishRecord view, OrderedMap<QString, Json> data);
    QCoro::Task<> clickPublish(Ref<PublishJob> job, PublishPress press);
    // The steps of a run after the lock; raises on a run error.
    QCoro::Task<> runPublish(Ref<PublishJob> job, PublishPress press);
    // The document as the server holds it; raises when it cannot be read.
    static QCoro::Task<ViewEntity> readServerDocument(QString viewId);
    // Uploads the locally edited documents, when there is a database.
    QCoro::Task<> syncLocalEdits();
    // A time for updateTimestamp later than the state's.
    std::int64_t nextUpdateTimestamp() const;
    Clock& clock() const;
    // Opens the platform nearest before `platform` among the document's
    // platforms that has records, else the nearest after it, at index 0.
    void openNearestPlatformWithRecords(const QString& platform);

    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(PublishIIState&)>& change);

    std::shared_ptr<DatabaseManager> database_;
    PublishRunServices run_;
    // From a press that is taken until its run has ended.
    bool running_ = false;
    // The record reads of the chosen document (a selection, the refreshes
    // after writes): only the latest one's answer lands.
    RequestOrder viewData_;
    // The document of a selection whose records have not landed yet.
    Nullable<ViewEntity> pendingSelection_;
    // Per record, its form edits: a reply is stored when no later one's was,
    // and the keys of the refused ones wait until none is on its way.
    struct RecordEdits {
        RequestOrder order;
        int onTheirWay = 0;
        QStringList refusedKeys;
    };
    QHash<QString, RecordEdits> recordEdits_;
    Broadcast<PublishEditRefusal> editRefusals_;
};

// A new bloc in the initial state, with its handlers.
std::shared_ptr<PublishIIBloc> initPublishIIBloc(std::shared_ptr<DatabaseManager> database = {},
                                                 PublishRunServices run = {});

} // namespace mofan
