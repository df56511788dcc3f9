#pragma once
// The one state holder of publishing a document. The publish page makes one
// and sends `initial` at once; the scheduled-task runner makes its own. Each
// creator owns and closes its bloc.
//
// Events are handled as they come, side by side; every handler reads the
// state afresh after each await. `initial` loads the user's bound accounts
// and changes nothing when that fails; `resetValidateTime` clears the time
// of the last failed validation. Choosing a document loads its records of
// every platform and keeps the open platform and record pointing at one that
// exists.
#include "core/state/bloc.h"
#include "publishing/state/publish_ii_event.h"
#include "publishing/state/publish_ii_state.h"

#include <functional>
#include <memory>

namespace mofan {

class DatabaseManager;

class PublishIIBloc : public Bloc<PublishIIEvent, PublishIIState> {
public:
    static constexpr const char* kUserPlatformsPath = "/api/v1/user-all-platforms";
    static constexpr const char* kViewDataPath = "/api/v1/view_data";

    static constexpr const char* kDocumentPath = "/api/v1/user-workspace-view";

    // `database` holds the locally edited documents, uploaded before records
    // are made from a document.
    explicit PublishIIBloc(std::shared_ptr<DatabaseManager> database = {});

private:
    QCoro::Task<> loadUserAccounts();
    void resetValidateTime();
    QCoro::Task<> selectView(ViewEntity view);
    QCoro::Task<> refreshViewData(ViewEntity view);
    void openPlatform(const QString& platform);
    void selectViewByIndex(const QString& platform, std::int64_t index);
    QCoro::Task<> deleteAccount(QString platform, QString recordId);
    QCoro::Task<> updateSelectedAccounts(OrderedMap<QString, QList<QString>> selectedAccounts);
    QCoro::Task<> updateViewGeneric(PublishRecord view, OrderedMap<QString, Json> data);
    // Opens the platform nearest before `platform` among the document's
    // platforms that has records, else the nearest after it, at index 0.
    void openNearestPlatformWithRecords(const QString& platform);

    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(PublishIIState&)>& change);

    std::shared_ptr<DatabaseManager> database_;
};

// A new bloc in the initial state, with its handlers.
std::shared_ptr<PublishIIBloc> initPublishIIBloc(std::shared_ptr<DatabaseManager> database = {});

} // namespace mofan
