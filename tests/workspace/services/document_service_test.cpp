// Opening and saving documents through the local table of a real SQLCipher
// file and the loopback server: when the local copy is used, what is fetched
// and stored, and how versions move.
#include "workspace/services/document_service.h"

#include "workspace/workspace_test_env.h"

#include "support/console_capture.h"

using namespace mofan;
using mofan::test::ConsoleCapture;
using mofan::test::Reply;
using mofan::test::runTask;

namespace {

const std::string kViewPath = "/api/v1/user-workspace-view";

// Adds the document service to the shared workspace environment. The tests compare what the
// service returns with the stored row and with the requests the server saw.
class DocumentServiceTest : public mofan::test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because the service is built on the manager it
        // provides.
        WorkspaceTestEnv::SetUp();
        service_ = std::make_shared<DocumentService>(manager_);
    }

    // The name "视图 v" differs from the server's "文档 v" and the local row's "本地名", so the name in a
    // stored row tells where it came from.
    static ViewEntity view(const QString& id, const QString& version)
    {
        ViewEntity v;
        v.id = id;
        v.userWorkspaceID = QStringLiteral("ws-1");
        v.version = version;
        v.name = QStringLiteral("视图 ") + id;
        v.viewType = QStringLiteral("article");
        return v;
    }

    // The texts of the opened document's blocks; {"<nothing>"} when nothing opened.
    std::vector<std::string> open(const ViewEntity& v)
    {
        const auto document = runTask(service_->mustOpenDocument(v));
        if (!document)
            return {"<nothing>"};
        // Each block becomes "type:text". A blank document therefore gives "paragraph:", which
        // stays distinct from "<nothing>" for a document that did not open.
        std::vector<std::string> texts;
        for (const auto& child : document->root().children())
            texts.push_back(child->type().toStdString() + ":" + child->plainText().toStdString());
        return texts;
    }

    std::shared_ptr<DocumentService> service_;
};

} // namespace

TEST_F(DocumentServiceTest, OpeningPrefersALocalCopyThatIsAtLeastAsNewElseStoresTheServerCopy)
{
    // One row describes the starting point (view version, local row, server reply) and the
    // outcome: what opens, what is stored afterwards and whether the server is asked.
    struct Case {
        const char* name;
        const char* viewVersion;
        std::optional<DocumentEntity> localRow;
        std::optional<Json> reply; // nothing: the server refuses
        std::vector<std::string> opened;
        std::optional<DocumentEntity> rowAfter; // doc "" stands for "the server's document"
        bool fetches;
    };
    const QString local = QString::fromStdString(documentJson("本地"));
    const std::string remote = documentJson("远端");
    // A fetched copy is stored one above the local row, or one above the server's version when
    // there is no row: local 7 gives 8, while server version 8 without a row gives 9. An empty
    // local text is passed over even at version 9, and its replacement becomes 10. With the
    // unreadable local version "x", the server's document opens but the row stays as it was.
    const std::vector<Case> cases = {
        {"equal versions open the local copy", "7", DocumentEntity{"v", "7", local, "本地名", 0}, std::nullopt,
         {"paragraph:本地"}, DocumentEntity{"v", "7", local, "本地名", 0}, false},
        {"a newer local copy is opened", "6", DocumentEntity{"v", "7", local, "本地名", 1}, std::nullopt,
         {"paragraph:本地"}, DocumentEntity{"v", "7", local, "本地名", 1}, false},
        {"an older local copy is replaced one above it", "8", DocumentEntity{"v", "7", local, "本地名", 0},
         ok(viewJson("v", "8", remote)), {"paragraph:远端"}, DocumentEntity{"v", "8", "", "文档 v", 1}, true},
        {"no local copy: the server's version plus one", "8", std::nullopt, ok(viewJson("v", "8", remote)),
         {"paragraph:远端"}, DocumentEntity{"v", "9", "", "文档 v", 1}, true},
        {"no local copy and a refused fetch", "8", std::nullopt, std::nullopt, {"<nothing>"}, std::nullopt, true},
        {"a newer local copy without text is never opened", "1", DocumentEntity{"v", "9", "", "本地名", 0},
         ok(viewJson("v", "1", remote)), {"paragraph:远端"}, DocumentEntity{"v", "10", "", "文档 v", 1}, true},
        {"an unreadable local version counts as 0", "1", DocumentEntity{"v", "x", local, "本地名", 0},
         ok(viewJson("v", "1", remote)), {"paragraph:远端"}, DocumentEntity{"v", "x", local, "本地名", 0}, true},
        {"a server view without content opens blank", "2", std::nullopt, ok(viewJson("v", "2")), {"paragraph:"},
         DocumentEntity{"v", "3", "", "文档 v", 1}, true},
        {"a server view with empty content opens blank", "2", std::nullopt, ok(viewJson("v", "2", "")),
         {"paragraph:"}, DocumentEntity{"v", "3", "", "文档 v", 1}, true},
        {"unreadable server content opens nothing and stores nothing", "2", std::nullopt,
         ok(viewJson("v", "2", "{\"document\":")), {"<nothing>"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the id "v", so the row left by the previous case is deleted first. The
        // id alone decides which row goes.
        runTask(dao().deleteDocumentRow(DocumentEntity{"v", "", "", "", 0}));
        if (c.localRow)
            storeRow(*c.localRow);
        server_.clearRequests();
        // The refusal is installed even for cases that should not fetch, so a needless request
        // would be answered and then show up in the count below.
        server_.replyJson("POST", kViewPath, c.reply ? *c.reply : refused("没有权限"));

        EXPECT_EQ(open(view(QStringLiteral("v"), QString::fromLatin1(c.viewVersion))), c.opened);
        EXPECT_EQ(server_.requestCount(kViewPath), c.fetches ? 1u : 0u);
        if (c.fetches) {
            // The fetch sends just the id. The view's version serves the local comparison and is
            // not part of the request.
            EXPECT_EQ(server_.lastRequest().body, R"({"view_id":"v"})");
        }

        const auto stored = row(QStringLiteral("v"));
        // Both sides must agree on whether a row exists before either one is dereferenced.
        ASSERT_EQ(stored.has_value(), c.rowAfter.has_value());
        if (!stored)
            continue;
        // A non-empty expected text means the local row must survive untouched, so the whole
        // record is compared. Otherwise the text came from the server or a blank document, and its
        // blocks are compared instead of its exact spelling.
        if (!c.rowAfter->doc.isEmpty()) {
            EXPECT_EQ(*stored, *c.rowAfter);
            continue;
        }
        EXPECT_EQ(stored->version, c.rowAfter->version);
        EXPECT_EQ(stored->name, c.rowAfter->name);
        EXPECT_EQ(stored->syncRemote, c.rowAfter->syncRemote);
        EXPECT_EQ(blockTexts(stored->doc), c.opened) << "the stored copy is the opened document";
    }
}

TEST_F(DocumentServiceTest, ARefusedFetchIsLoggedAsAnErrorAndGivesTheServersFailure)
{
    server_.replyJson("POST", kViewPath, refused("视图不存在"));
    // The direct call returns the server's message in the failure. Opening the same view yields
    // just an empty result, which is why the message has to be looked for in the log.
    const Result<DocumentEntity> fetched = runTask(service_->loadRemoteDocument(QStringLiteral("404")));
    ASSERT_TRUE(fetched.isLeft());
    EXPECT_EQ(fetched.failure().msg, "视图不存在");

    // The capture has to exist before the view is opened, or the logged line would be missed.
    ConsoleCapture console;
    EXPECT_EQ(open(view(QStringLiteral("404"), QStringLiteral("1"))), std::vector<std::string>{"<nothing>"});
    EXPECT_TRUE(console.texts().join('\n').contains(QStringLiteral("视图不存在"))) << console.texts().join('\n').toStdString();

    // From here on the connection itself is refused, so there is no server message to pass on, yet
    // the failure must still carry some text.
    settings_->setBaseUrl(mofan::test::refusedBaseUrl());
    const Result<DocumentEntity> unreachable = runTask(service_->loadRemoteDocument(QStringLiteral("1")));
    ASSERT_TRUE(unreachable.isLeft()) << "a transport error is a failure, not an exception";
    EXPECT_FALSE(unreachable.failure().msg.isEmpty());
    EXPECT_EQ(open(view(QStringLiteral("1"), QStringLiteral("1"))), std::vector<std::string>{"<nothing>"});
}

TEST_F(DocumentServiceTest, SavingStoresTheNextVersionFlaggedForTheSync)
{
    // The same document is saved in every case, so the cases differ only in the versions they
    // start from.
    const EditorDocument document = readEditorDocumentText(documentJson("新内容"));
    struct Case {
        const char* name;
        const char* viewVersion;
        std::optional<DocumentEntity> localRow;
        const char* versionAfter; // nullptr: the save fails and the row stays as it was
    };
    // The row's version decides when there is a row, even if the view is ahead: row 2 with view 9
    // is saved as 3, not 10. The view's version is used only without a row, so 4 becomes 5. A row
    // version of "abc" fails the save and does not fall back to the view's readable 4.
    const std::vector<Case> cases = {
        {"no row: one above the view", "4", std::nullopt, "5"},
        {"one above the row, whatever the view says", "4", DocumentEntity{"s", "11", "{}", "旧名", 0}, "12"},
        {"an older row still counts", "9", DocumentEntity{"s", "2", "{}", "旧名", 1}, "3"},
        {"a view version that is no integer", "v4", std::nullopt, nullptr},
        {"a row version that is no integer", "4", DocumentEntity{"s", "abc", "{}", "旧名", 0}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting without the previous case's row matters, since a leftover version would be
        // counted up in place of the view's.
        runTask(dao().deleteDocumentRow(DocumentEntity{"s", "", "", "", 0}));
        if (c.localRow)
            storeRow(*c.localRow);
        const Result<bool> saved =
            runTask(service_->saveDocument(document, view(QStringLiteral("s"), QString::fromLatin1(c.viewVersion))));
        const auto stored = row(QStringLiteral("s"));
        if (!c.versionAfter) {
            ASSERT_TRUE(saved.isLeft());
            EXPECT_EQ(saved.failure().errorCode(), ErrorCode::Internal);
            EXPECT_FALSE(saved.failure().msg.isEmpty());
            // Both sides are optional here: a failed save must neither create a row nor alter the
            // one that was there.
            EXPECT_EQ(stored, c.localRow);
            continue;
        }
        ASSERT_TRUE(saved.isRight());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->version, c.versionAfter);
        // A save also takes over the view's name, so the old name in the row is replaced.
        EXPECT_EQ(stored->name, "视图 s");
        EXPECT_EQ(stored->syncRemote, 1);
        EXPECT_EQ(blockTexts(stored->doc), std::vector<std::string>{"paragraph:新内容"});
    }
    // The requests are not cleared between the cases, so this one count covers the whole loop.
    EXPECT_EQ(server_.requestCount(), 0u) << "saving never talks to the server";
}

TEST_F(DocumentServiceTest, ARemovedViewIsStoredByNoSaveWhileOthersAre)
{
    storeRow(DocumentEntity{"gone", "3", "{}", "旧名", 0});
    // removeDocument does more than deleteDocumentRow, which the other tests use for resetting:
    // after it, later saves for this id are turned away, whereas a deleted row can simply be
    // stored again.
    runTask(dao().removeDocument(QStringLiteral("gone")));
    EXPECT_FALSE(row(QStringLiteral("gone")));

    const EditorDocument document = readEditorDocumentText(documentJson("删后"));
    const QString text = QString::fromStdString(documentJson("删后"));
    const Result<bool> plain = runTask(service_->saveDocument(document, view(QStringLiteral("gone"), QStringLiteral("3"))));
    // Skipping the save is not an error. The call succeeds and its value false says that nothing
    // was written.
    ASSERT_TRUE(plain.isRight());
    EXPECT_FALSE(plain.value()) << "told that nothing was stored";
    const Result<std::optional<DocumentEntity>> edited =
        runTask(service_->saveEditedText(text, view(QStringLiteral("gone"), QStringLiteral("3"))));
    ASSERT_TRUE(edited.isRight());
    // The edited-text variant reports the same outcome as a success holding no row.
    EXPECT_FALSE(edited.value());
    EXPECT_FALSE(row(QStringLiteral("gone")));

    // Another view, with or without a row of its own, is stored as ever.
    const Result<std::optional<DocumentEntity>> other =
        runTask(service_->saveEditedText(text, view(QStringLiteral("other"), QStringLiteral("3"))));
    ASSERT_TRUE(other.isRight());
    ASSERT_TRUE(other.value());
    ASSERT_TRUE(row(QStringLiteral("other")));
    // This view has no row, so the stored version is one above the view's: 3 becomes 4.
    EXPECT_EQ(row(QStringLiteral("other"))->version, "4");
    EXPECT_EQ(row(QStringLiteral("other"))->syncRemote, 1);

    // Opened again (the server lists it anew), it is cached and saved as ever.
    server_.replyJson("POST", kViewPath, ok(viewJson("gone", "5", documentJson("远端"))));
    // Fetching the view from the server again ends its removed state. Without that, a view that
    // came back could be opened but its edits would be dropped.
    EXPECT_EQ(open(view(QStringLiteral("gone"), QStringLiteral("5"))), std::vector<std::string>{"paragraph:远端"});
    ASSERT_TRUE(row(QStringLiteral("gone"))) << "the server's copy is cached";
    const Result<std::optional<DocumentEntity>> again =
        runTask(service_->saveEditedText(text, view(QStringLiteral("gone"), QStringLiteral("5"))));
    ASSERT_TRUE(again.isRight());
    EXPECT_TRUE(again.value());
    EXPECT_EQ(blockTexts(row(QStringLiteral("gone"))->doc), std::vector<std::string>{"paragraph:删后"});
}

TEST_F(DocumentServiceTest, RenamingChangesOnlyTheNameAndReadingAMissingRowFails)
{
    // The row starts at version 5 with its flag set, and the view passed in claims version 99, so
    // a rename that copied more than the name would show.
    storeRow(DocumentEntity{"r", "5", "{\"document\":{}}", "旧名", 1});
    ViewEntity renamed = view(QStringLiteral("r"), QStringLiteral("99"));
    renamed.name = QStringLiteral("新名");
    ASSERT_TRUE(runTask(service_->renameDocument(renamed)).isRight());
    EXPECT_EQ(row(QStringLiteral("r")), (DocumentEntity{"r", "5", "{\"document\":{}}", "新名", 1}))
        << "version, text and the sync flag stay";

    // Renaming needs an existing row. Without one it fails and does not create a row from the
    // view.
    const Result<bool> missing = runTask(service_->renameDocument(view(QStringLiteral("none"), QStringLiteral("1"))));
    ASSERT_TRUE(missing.isLeft());
    EXPECT_EQ(missing.failure().msg, "not found item");
    EXPECT_FALSE(row(QStringLiteral("none")));

    const Result<DocumentEntity> local = runTask(service_->loadLocalDocument(QStringLiteral("r")));
    ASSERT_TRUE(local.isRight());
    EXPECT_EQ(local.value().name, "新名");
    // Reading an absent row is a failure too, but with a message of its own, different from the
    // one a rename gives.
    const Result<DocumentEntity> absent = runTask(service_->loadLocalDocument(QStringLiteral("none")));
    ASSERT_TRUE(absent.isLeft());
    EXPECT_EQ(absent.failure().msg, "Document not found");
    EXPECT_EQ(absent.failure().errorCode(), ErrorCode::Internal);
}
