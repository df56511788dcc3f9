// The saver of the open document over the user's real database and the
// loopback server: it keeps the application running while it writes (a
// window closed right after the last key ends the event loop only once the
// text is in the local table), a view removed meanwhile is neither stored
// again nor uploaded and its later edits start no save, and a run of failed
// saves is told to the failure listener once.
#include "publishing/state/document_saver.h"

#include "core/clock/fake_clock.h"
#include "core/database/sqlite_connection.h"
#include "workspace/services/article_sync.h"
#include "workspace/services/document_service.h"
#include "workspace/workspace_test_env.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

using namespace mofan;
using mofan::test::HeldDatabase;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

QCoro::Task<std::optional<QString>> documentSaverTestUser()
{
    co_return QStringLiteral("u-workspace");
}

class DocumentSaverTest : public mofan::test::WorkspaceTestEnv {};

// The user's database refuses every write from now on, as a full disk does,
// until it is turned back.
void saverDatabaseRefusesWrites(AppDatabase& database, bool refuse)
{
    database.runAndWait(
        [refuse](SqliteConnection& c) { c.execute(refuse ? "PRAGMA query_only = ON" : "PRAGMA query_only = OFF"); });
}

} // namespace

TEST_F(DocumentSaverTest, AWindowClosedRightAfterTypingEndsTheApplicationOnceTheTextIsWritten)
{
    const ViewEntity view = ViewEntity::fromJson(viewJson("1"));
    storeRow(view.documentRow(QString::fromStdString(documentJson("服务器1")), 0));
    struct Case {
        const char* what;
        bool openFirst;
        const char* typed;
    };
    // Either way the write runs on the database's thread, after the window
    // has closed.
    const Case cases[] = {
        // A new launch's database manager over the user's file: the save
        // opens it on a worker thread first.
        {"the database not open yet", false, "写完就关"},
        {"the database open already", true, "再写再关"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto manager = DatabaseManager::create({dir_.path(), QByteArray(kKeySuffix), &documentSaverTestUser});
        if (c.openFirst)
            mofan::test::runTask(manager->openForCurrentUser());
        auto documents = std::make_shared<DocumentService>(manager);
        FakeClock clock;
        const QString typed = QString::fromStdString(documentJson(c.typed));
        auto saver = std::make_shared<DocumentSaver>(view, documents, nullptr, [typed] { return typed; }, clock);

        QWidget window;
        window.show();
        bool savingAtClose = false;
        bool endedByTheSafetyLimit = false;
        QTimer::singleShot(0, &window, [&] {
            saver->changed();
            saver->flush(); // what the document area does as its window closes
            savingAtClose = saver->isSaving();
            window.close();
        });
        // Only against a hanging test: the application ends by itself.
        QTimer::singleShot(10000, &window, [&] {
            endedByTheSafetyLimit = true;
            QCoreApplication::exit(1);
        });
        QApplication::exec();

        EXPECT_FALSE(endedByTheSafetyLimit);
        EXPECT_TRUE(savingAtClose) << "the save was still going when the window closed";
        EXPECT_FALSE(saver->isSaving());
        EXPECT_EQ(row("1") ? blockTexts(row("1")->doc) : std::vector<std::string>{"<no row>"},
                  (std::vector<std::string>{std::string("paragraph:") + c.typed}));
    }
}

TEST_F(DocumentSaverTest, ARemovedViewIsNeitherStoredAgainNorUploadedAndTheOthersAre)
{
    auto documents = std::make_shared<DocumentService>(manager_);
    FakeClock clock;
    const auto saverOf = [&](const ViewEntity& view, const std::string& typed) {
        storeRow(view.documentRow(QString::fromStdString(documentJson("服务器")), 0));
        const QString text = QString::fromStdString(documentJson(typed));
        return std::make_shared<DocumentSaver>(view, documents, nullptr, [text] { return text; }, clock);
    };
    struct Case {
        const char* what;
        const char* id;
        // The list removes the view while a save of it is being written, a
        // further change waiting for that save; else before the editor's last
        // text is saved.
        bool whileSaving;
    };
    const Case cases[] = {
        {"a change made while a save is written", "r1", true},
        {"the editor's last text", "r2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QString::fromLatin1(c.id);
        auto saver = saverOf(ViewEntity::fromJson(viewJson(c.id)), "删前");
        saver->changed();
        if (c.whileSaving) {
            HeldDatabase slow(*database_);
            saver->flush();
            ASSERT_TRUE(saver->isSaving());
            saver->changed();
            // Asked for now, the removal runs after the save under way and
            // before the one that follows it.
            QCoro::Task<> removal = dao().removeDocument(id);
            slow.open();
            runTask(std::move(removal));
        } else {
            runTask(dao().removeDocument(id));
            saver->release(QString::fromStdString(documentJson("删后")));
        }
        ASSERT_TRUE(pumpUntil([&] { return !saver->isSaving(); }));
        EXPECT_FALSE(row(id)) << "stays removed";
        EXPECT_FALSE(saver->hasUnsavedChange());
        EXPECT_TRUE(saver->failure().isEmpty()) << "a dropped save is no failure";
        EXPECT_FALSE(documents->unsavedText(id).has_value()) << "nothing kept for a view that is gone";
        clock.advance(DocumentSaver::kLastRetryMs);
        EXPECT_FALSE(saver->isSaving()) << "nothing is tried again";
    }

    // What another view has unsaved is saved and uploaded as ever.
    auto other = saverOf(ViewEntity::fromJson(viewJson("k")), "留下");
    other->changed();
    other->flush();
    ASSERT_TRUE(pumpUntil([&] { return !other->isSaving() && row("k") && row("k")->syncRemote == 1; }));
    server_.replyJson("POST", kUpdate, ok(nullptr));
    runTask(syncLocalDocuments(manager_));
    std::vector<std::string> uploaded;
    for (const auto& request : server_.requestsTo(kUpdate))
        uploaded.push_back(request.json()["view_id"].get<std::string>());
    EXPECT_EQ(uploaded, std::vector<std::string>{"k"});
    EXPECT_EQ(blockTexts(row("k")->doc), std::vector<std::string>{"paragraph:留下"});
}

TEST_F(DocumentSaverTest, TheFailureListenerHearsARunOfFailedSavesOnceAndTheSaveThatWorksOnce)
{
    const ViewEntity view = ViewEntity::fromJson(viewJson("f"));
    storeRow(view.documentRow(QString::fromStdString(documentJson("服务器")), 0));
    auto documents = std::make_shared<DocumentService>(manager_);
    FakeClock clock;
    const QString text = QString::fromStdString(documentJson("写了"));
    auto saver = std::make_shared<DocumentSaver>(view, documents, nullptr, [text] { return text; }, clock);
    QStringList heard;
    saver->setFailureListener([&heard](const QString& failure) { heard.append(failure); });

    saverDatabaseRefusesWrites(*database_, true);
    saver->changed();
    clock.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(pumpUntil([&] { return !saver->failure().isEmpty() && !saver->isSaving(); }));
    // Three retries fail as well, one with a key typed meanwhile. The
    // database is held, so a try that starts is still under way when looked at.
    for (const qint64 wait : {1000, 2000, 4000}) {
        SCOPED_TRACE(wait);
        if (wait == 2000)
            saver->changed();
        HeldDatabase slow(*database_);
        clock.advance(wait);
        ASSERT_TRUE(saver->isSaving()) << "tried again";
        slow.open();
        ASSERT_TRUE(pumpUntil([&] { return !saver->isSaving(); }));
    }
    ASSERT_EQ(heard.size(), 1) << heard.join(u'|').toStdString();
    EXPECT_FALSE(heard[0].isEmpty());

    saverDatabaseRefusesWrites(*database_, false);
    clock.advance(8000);
    ASSERT_TRUE(pumpUntil([&] { return !saver->isSaving() && saver->failure().isEmpty(); }));
    EXPECT_EQ(heard, (QStringList{heard[0], QString()}));

    // A later failure is a new run: told once again.
    saverDatabaseRefusesWrites(*database_, true);
    saver->changed();
    clock.advance(DocumentSaver::kSaveDelayMs);
    ASSERT_TRUE(pumpUntil([&] { return !saver->failure().isEmpty() && !saver->isSaving(); }));
    {
        HeldDatabase slow(*database_);
        clock.advance(DocumentSaver::kFirstRetryMs);
        ASSERT_TRUE(saver->isSaving()) << "tried again";
    }
    ASSERT_TRUE(pumpUntil([&] { return !saver->isSaving(); }));
    EXPECT_EQ(heard.size(), 3);
    saverDatabaseRefusesWrites(*database_, false);
}

TEST_F(DocumentSaverTest, AnEditAfterItsDocumentWasRemovedStartsNoSave)
{
    const ViewEntity view = ViewEntity::fromJson(viewJson("g"));
    storeRow(view.documentRow(QString::fromStdString(documentJson("服务器")), 0));
    auto documents = std::make_shared<DocumentService>(manager_);
    FakeClock clock;
    const QString text = QString::fromStdString(documentJson("删后"));
    auto saver = std::make_shared<DocumentSaver>(view, documents, nullptr, [text] { return text; }, clock);
    runTask(dao().removeDocument(QStringLiteral("g")));
    // The first save after the removal finds the document gone.
    saver->changed();
    saver->flush();
    ASSERT_TRUE(pumpUntil([&] { return !saver->isSaving(); }));
    EXPECT_FALSE(saver->hasUnsavedChange());

    // The database is held, so a save that started would still be under way.
    HeldDatabase slow(*database_);
    saver->changed();
    EXPECT_EQ(clock.activeTimerCount(), 0u) << "no save is waited for";
    clock.advance(DocumentSaver::kSaveDelayMs);
    saver->flush();
    EXPECT_FALSE(saver->isSaving());
    EXPECT_FALSE(saver->hasUnsavedChange());
    slow.open();
    EXPECT_FALSE(row("g"));
}
