// Typing on and on into the open article of a 10,000-block document with
// everything that runs beside it in the app: the saver (a save at most
// 300 ms after a change), its write to the user's encrypted database, the
// view list and its card of the open view told of each saved row, and the upload of changed rows every
// 5 seconds to the server's stand-in on loopback. A key comes every 40 ms
// (a fast typist); each figure is the time from the key being due to the
// frame painted, so a save that holds the event loop shows in the keys
// behind it (target: under 8 ms at the 99th percentile).
#include "core/clock/clock.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/launch/periodic_job.h"
#include "editor/page/document_editor_page.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/state/creation_document_cubit.h"
#include "records/json.h"
#include "support/bench_documents.h"
#include "support/bench_timing.h"
#include "support/loopback_reply_server.h"
#include "support/signed_in_api.h"
#include "support/widget_bench.h"
#include "workspace/services/article_sync.h"
#include "workspace/services/article_sync_task.h"
#include "workspace/services/document_entity_dao.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/views/view_list_panel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QHBoxLayout>

#include <benchmark/benchmark.h>

#include <atomic>

using namespace mofan;

namespace {

constexpr int kSavesBenchBlocks = 10'000;
constexpr double kSavesBenchKeyIntervalMs = 40;

Json savesBenchView()
{
    return Json{{"id", "1001"}, {"user_workspace_id", "ws-1"}, {"version", "1"}, {"name", "长文"},
                {"created_at_format", "2024/05/06 10:00"}, {"view_type", "article"}, {"cover_type", 1},
                {"status", "draft"}, {"isSelected", true}};
}

// The server's stand-in: the view list's one page, and any other request
// (the uploads) answered with success; counts the uploads.
QByteArray savesBenchAnswer(const QByteArray& request, std::atomic<int>& uploads)
{
    const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
    Json data = nullptr;
    if (path.contains("paginate"))
        data = Json{{"data", Json::array({savesBenchView()})}, {"has_more", false}};
    if (path.contains("update-workspace-view"))
        ++uploads;
    const std::string body = Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}.dump();
    return bench::LoopbackReplyServer::jsonReply(QByteArray::fromStdString(body));
}

// The stand-in runs on a thread of its own: receiving a 1 MB upload is the
// server's work, not the app's.
class SavesBenchServer : public QThread {
public:
    explicit SavesBenchServer(std::atomic<int>& uploads) : uploads_(uploads)
    {
        start();
        ready_.acquire();
    }
    ~SavesBenchServer() override
    {
        quit();
        wait();
    }
    QString baseUrl() const { return baseUrl_; }

protected:
    void run() override
    {
        bench::LoopbackReplyServer server([this](const QByteArray& request) {
            return savesBenchAnswer(request, uploads_);
        });
        baseUrl_ = server.baseUrl();
        ready_.release();
        exec();
    }

private:
    std::atomic<int>& uploads_;
    QSemaphore ready_;
    QString baseUrl_;
};

void BM_TypingWithSaves(benchmark::State& state)
{
    QTemporaryDir folder;
    std::atomic<int> uploads = 0;
    SavesBenchServer server(uploads);
    bench::useSignedInApi(folder.path(), server.baseUrl());
    auto manager = DatabaseManager::create({folder.path(), QByteArray("0123456789abcdef0123456789ABCDEF01234567"), {}});

    // The document is in the local table, as new as the listed view.
    const ViewEntity view = ViewEntity::fromJson(savesBenchView());
    {
        std::shared_ptr<AppDatabase> database;
        bench::runEventsUntilDone([](std::shared_ptr<DatabaseManager> m, std::shared_ptr<AppDatabase>* out) -> QCoro::Task<> {
            *out = co_await m->openForCurrentUser();
        }(manager, &database));
        DocumentEntityDao dao(*database);
        bench::runEventsUntilDone(
            dao.upsertDocumentRow(view.documentRow(QString::fromStdString(bench::benchDocumentText(kSavesBenchBlocks)), 0)));
    }

    auto viewList = ViewListBloc::create(UserWorkspace{"ws-1", "我的空间", "ws-uuid", {}, {}, true}, manager);
    auto documents = std::make_shared<DocumentService>(manager);
    auto cubit = CreationDocumentCubit::create(viewList, documents, Clock::instance());
    bench::runEventsUntil([&cubit] { return cubit->state().editor != nullptr; });
    std::shared_ptr<EditorState> editorState = cubit->state().editor;

    PeriodicJob upload(ArticleSyncTask::kIntervalMs, [manager]() -> QCoro::Task<> { return syncLocalDocuments(manager); });
    upload.start(Clock::instance());

    std::vector<double> frames;
    {
        ThemedFrame frame;
        frame.resize(1000, 800);
        auto* layout = new QHBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        // The list of views beside the editor, as the publish page shows it:
        // its card of the open view follows every save.
        auto* list = new ViewListPanel(viewList);
        list->setFixedWidth(200);
        layout->addWidget(list);
        DocumentEditorPageOptions options;
        options.autoFocus = true;
        auto* page = new DocumentEditorPage(*editorState, std::move(options));
        layout->addWidget(page, 1);
        frame.show();
        QCoreApplication::processEvents();
        const int middle = kSavesBenchBlocks / 2;
        editorState->scrollService()->jumpTo(middle);
        editorState->setSelection(Selection::collapsed({{middle}, 5}));
        page->editor()->setFocus();
        frame.repaint();

        QElapsedTimer clock;
        clock.start();
        double due = 0;
        int keystrokes = 0;
        for (auto _ : state) {
            due += kSavesBenchKeyIntervalMs;
            // What runs between two keys: saves, uploads, their replies.
            while (bench::elapsedMs(clock) < due) {
                const int left = static_cast<int>(due - bench::elapsedMs(clock));
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, std::max(1, left));
            }
            // The key waits for whatever held the loop past its time.
            const double late = bench::elapsedMs(clock) - due;
            frames.push_back(late + bench::typeByTurnsAndPaint(page->editor(), frame, keystrokes));
            ++keystrokes;
        }
        bench::runEventsUntilDone(cubit->close());
        // The last save ends on its own.
        QElapsedTimer settle;
        settle.start();
        bench::runEventsUntil([&settle] { return settle.elapsed() > 1000; });
    }
    upload.cancel();

    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = bench::median(sorted);
    state.counters["p99_ms"] = bench::percentileOfSorted(sorted, 0.99); // target: under 8
    state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["uploads"] = uploads.load();
}
BENCHMARK(BM_TypingWithSaves)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace

int main(int argc, char** argv)
{
    return bench::runQuietWidgetBenchmarks(argc, argv);
}
