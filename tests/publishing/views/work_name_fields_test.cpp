// The title fields of the publish page save when they are left: the local
// document row is renamed and the view list renames the view on the server
// (loopback server, real SQLCipher file). The article title refuses a blank
// name; the video title takes any, the empty one too. A name given while the
// document's editor is open stays through the editor's saves.
#include "core/config/asset_path.h"
#include "core/clock/fake_clock.h"
#include "kit/i18n/localization.h"
#include "platform/editor/state/editor_state.h"
#include "publishing/state/creation_document_cubit.h"
#include "publishing/state/document_saver.h"
#include "publishing/views/document_title_field.h"
#include "publishing/views/work_title_field.h"
#include "support/kit_test_util.h"
#include "workspace/services/article_sync.h"
#include "workspace/services/document_service.h"
#include "workspace/workspace_test_env.h"

#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;

namespace {

// Shared ground for the title field tests: view "5" is both in the view list and in a local row
// named 文档 5, and the server answers renames with success. A test opens one field, moves the focus
// away to trigger the save, then compares the list, the row and the recorded requests.
class WorkNameFieldsTest : public mofan::test::WorkspaceTestEnv {
protected:
    // The locale is set because one test compares a hint with its Chinese text. The recorded
    // requests are cleared last, so a test starts counting from zero.
    void SetUp() override
    {
        WorkspaceTestEnv::SetUp();
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        documents_ = std::make_shared<DocumentService>(manager_);
        bloc_ = listViews({viewJson("5")});
        ASSERT_EQ(bloc_->state().views.size(), 1);
        storeRow(DocumentEntity {"5", "4", QString::fromStdString(documentJson("正文")), "文档 5", 0});
        server_.replyJson("POST", kUpdate, ok(nullptr));
        server_.clearRequests();
        window_.resize(700, 120);
    }
    void TearDown() override
    {
        // The pointer is null when the test has already deleted its field, and deleting null does
        // nothing.
        delete field_;
        processPendingEvents();
    }

    // Returns a copy, so a test can change the id, name or version without touching the list.
    // Needs a non-empty list, which SetUp asserts.
    ViewEntity listed() const { return bloc_->state().views.first(); }

    // Builds the field with a limit of 30 characters, next to a plain line edit that can take the
    // focus from it. Both belong to window_.
    template <typename Field>
    Field* open(ViewEntity view)
    {
        auto* field = new Field(30, std::move(view), WorkNameFieldServices {documents_, bloc_}, &window_);
        field->setGeometry(0, 0, 700, 60);
        field_ = field;
        // A further call adds another line edit; other_ points to the newest, and window_ deletes
        // them all at its end.
        auto* other = new QLineEdit(&window_);
        other->setGeometry(0, 70, 200, 30);
        other_ = other;
        field->show();
        other->show();
        // Widgets get the keyboard focus only in an active window, and the save hangs on losing
        // that focus.
        mofan::test::showActive(&window_);
        return field;
    }

    // Types `text` in place of the field's text, then moves the focus away.
    void typeAndLeave(WorkNameField* field, const QString& text)
    {
        // Without a real focus here, moving to other_ would not be a focus loss for the field and
        // no save would start.
        field->input()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field->input()->hasFocus());
        field->input()->selectAll();
        // One key press removes the whole selection, so an empty `text` leaves the field empty
        // through a real edit.
        QTest::keyClick(field->input(), Qt::Key_Backspace);
        // Chinese text arrives as the input method commits it.
        if (!text.isEmpty())
            field->input()->insert(text);
        other_->setFocus(Qt::MouseFocusReason);
        processPendingEvents();
    }

    std::vector<std::string> renames() const
    {
        std::vector<std::string> names;
        for (const auto& request : server_.requestsTo(kUpdate))
            names.push_back(request.json().value("name", std::string("<none>")));
        return names;
    }

    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<ViewListBloc> bloc_;
    // Declared after the service and the list, so it and the fields inside it are destroyed before
    // them.
    QWidget window_;
    QPointer<WorkNameField> field_;
    QLineEdit* other_ = nullptr;
};

} // namespace

TEST_F(WorkNameFieldsTest, LeavingWithANewNameRenamesTheRowAndTheListedViewOnce)
{
    auto* field = open<DocumentTitleField>(listed());
    QSignalSpy saved(field, &WorkNameField::nameSaved);
    typeAndLeave(field, "新的标题");
    // The rename finishes through the event loop, so the new name is awaited in the list before
    // the counts are checked.
    ASSERT_TRUE(pumpUntil([&] { return listed().name == "新的标题"; }));
    EXPECT_EQ(saved.size(), 1);
    ASSERT_EQ(renames(), std::vector<std::string>({"新的标题"}));
    EXPECT_EQ(server_.requestsTo(kUpdate).front().json()["view_id"], "5");
    const auto stored = row("5");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "新的标题");
    EXPECT_EQ(stored->version, "4") << "only the name changes";
    EXPECT_EQ(field->lastSavedName(), "新的标题");

    // Leaving again with the same text saves nothing more.
    field->input()->setFocus(Qt::MouseFocusReason);
    other_->setFocus(Qt::MouseFocusReason);
    processPendingEvents();
    EXPECT_EQ(renames().size(), 1u);
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(WorkNameFieldsTest, ANameGivenWhileTheEditorIsOpenStaysThroughItsSavesInTheRowTheListAndTheUpload)
{
    replyServerCopiesOfViews();
    FakeClock clock;
    auto cubit = CreationDocumentCubit::create(bloc_, documents_, clock);
    ASSERT_TRUE(pumpUntil([&] { return cubit->state().viewId == "5" && cubit->state().editor; }));
    auto* field = open<DocumentTitleField>(listed());
    typeAndLeave(field, "新的标题");
    ASSERT_TRUE(pumpUntil([&] { return listed().name == "新的标题"; }));

    // The editor's saver was made with the old name; two saves follow.
    for (const char* typed : {"一", "二"}) {
        EditorState& editor = *cubit->state().editor;
        Transaction change = editor.transaction();
        change.insertText(*editor.document().root().children().front(), 0, QString::fromUtf8(typed));
        editor.apply(std::move(change));
        // A changed version shows that the save reached the row. Waiting for isSaving() to end as
        // well keeps the second edit from overlapping the first save.
        const QString before = row("5")->version;
        // The save delay runs on the fake clock, so the save comes due when the test advances it
        // and not with real time.
        clock.advance(DocumentSaver::kSaveDelayMs);
        ASSERT_TRUE(pumpUntil([&] { return row("5")->version != before && !cubit->isSaving(); }));
        EXPECT_EQ(row("5")->name, "新的标题") << typed;
        EXPECT_EQ(listed().name, "新的标题") << typed;
    }
    // Drops the rename sent by the title field, so the single name found below can only come from
    // the upload.
    server_.clearRequests();
    mofan::test::runTask(syncLocalDocuments(manager_));
    ASSERT_EQ(renames(), std::vector<std::string>({"新的标题"})) << "the upload carries the new name";
    cubit->close();
}

TEST_F(WorkNameFieldsTest, ANameWiderThanTheFieldShowsFromItsStart)
{
    auto* field = open<DocumentTitleField>(listed());
    field->setGeometry(0, 0, 120, 60); // a narrow window
    ViewEntity renamed = listed();
    renamed.name = QStringLiteral("一个比输入框宽得多的标题");
    // The text is wider than 120 px, and a line edit scrolls to keep its cursor visible; cursor
    // position 0 is what shows the start.
    field->setWork(renamed);
    EXPECT_EQ(field->input()->cursorPosition(), 0);

    // Typed at its end and left: the start shows again.
    field->input()->setFocus(Qt::MouseFocusReason);
    field->input()->end(false);
    field->input()->insert(QStringLiteral("续"));
    other_->setFocus(Qt::MouseFocusReason);
    processPendingEvents();
    EXPECT_EQ(field->input()->cursorPosition(), 0);
}

TEST_F(WorkNameFieldsTest, TheArticleTitleRefusesBlankNamesAndTheVideoTitleTakesTheEmptyOne)
{
    // `sent` holds the expected renames: empty means the name is refused and the old text returns,
    // while {""} means one request carrying an empty name.
    const struct {
        const char* name;
        bool video;
        QString typed;
        QString shownAfter;
        std::vector<std::string> sent;
        QString stored;
    } cases[] = {
        {"article, spaces", false, "   ", "文档 5", {}, "文档 5"},
        {"article, empty", false, "", "文档 5", {}, "文档 5"},
        {"video, empty", true, "", "", {""}, ""},
        {"video, spaces", true, "  ", "  ", {"  "}, "  "},
    };
    for (const auto& c : cases) {
        // Puts back the row a video case has renamed. The listed view is not put back, so the
        // article cases, which expect 文档 5, come before the video ones.
        storeRow(DocumentEntity {"5", "4", QString::fromStdString(documentJson("正文")), "文档 5", 0});
        server_.clearRequests();
        // The two field types are unrelated pointers to the conditional operator; casting one to
        // the base lets the other convert to it.
        WorkNameField* field = c.video ? static_cast<WorkNameField*>(open<WorkTitleField>(listed()))
                                       : open<DocumentTitleField>(listed());
        QSignalSpy saved(field, &WorkNameField::nameSaved);
        typeAndLeave(field, c.typed);
        // A refused name gives no signal to wait for, so those cases just process the pending
        // events and then check that nothing was sent.
        if (!c.sent.empty()) {
            ASSERT_TRUE(pumpUntil([&] { return saved.size() == 1; })) << c.name;
            ASSERT_TRUE(server_.waitForRequestsTo(kUpdate, c.sent.size())) << c.name;
        }
        processPendingEvents();
        EXPECT_EQ(field->input()->text(), c.shownAfter) << c.name;
        EXPECT_EQ(renames(), c.sent) << c.name;
        EXPECT_EQ(row("5")->name, c.stored) << c.name;
        delete field;
        processPendingEvents();
    }
}

TEST_F(WorkNameFieldsTest, ADocumentMissingLocallyIsNotRenamedAndTheNameStaysTaken)
{
    ViewEntity elsewhere = listed();
    elsewhere.id = "77"; // no local row
    auto* field = open<WorkTitleField>(elsewhere);
    QSignalSpy saved(field, &WorkNameField::nameSaved);
    typeAndLeave(field, "改名");
    processPendingEvents();
    EXPECT_TRUE(renames().empty());
    EXPECT_EQ(saved.size(), 0);
    // The typed name counts as the last saved one even though no row took it. That is why leaving
    // the field a second time finds no change.
    EXPECT_EQ(field->lastSavedName(), "改名");
    EXPECT_FALSE(row("77"));
    field->input()->setFocus(Qt::MouseFocusReason);
    other_->setFocus(Qt::MouseFocusReason);
    processPendingEvents();
    EXPECT_TRUE(renames().empty()) << "leaving again unchanged does nothing";
}

TEST_F(WorkNameFieldsTest, AChangedViewReplacesUnsavedTextAndTheSameViewKeepsIt)
{
    auto* field = open<WorkTitleField>(listed());
    field->input()->setText("还没保存");
    field->setWork(listed());
    EXPECT_EQ(field->input()->text(), "还没保存") << "the same view keeps what was typed";

    ViewEntity changed = listed();
    // The name is still 文档 5, so this shows that a difference in another field is enough to drop
    // the typed text.
    changed.version = "9"; // any field
    field->setWork(changed);
    EXPECT_EQ(field->input()->text(), "文档 5");
    EXPECT_EQ(field->lastSavedName(), "文档 5");
    changed.name = "服务器上的新名字吧";
    field->setWork(changed);
    EXPECT_EQ(field->input()->text(), "服务器上的新名字吧");
    EXPECT_EQ(field->counterText(), "9/30");
}

TEST_F(WorkNameFieldsTest, TheVideoTitleIs24PxInsetFourAndCountsTheRealLengthFromTheStart)
{
    ViewEntity view = listed();
    view.name = "十二个字的视频作品标题呀"; // 12 characters
    auto* field = open<WorkTitleField>(view);
    // Read before any edit, so the counter has to be right from the moment the field is built, not
    // just after a text change.
    EXPECT_EQ(field->counterText(), "12/30") << "the real length, not the limit, before any edit";
    EXPECT_EQ(field->height(), 60);
    EXPECT_EQ(field->layout()->contentsMargins(), QMargins(4, 0, 4, 0));
    EXPECT_EQ(field->input()->font().pixelSize(), 24);
    EXPECT_EQ(field->input()->font().weight(), QFont::Medium);
    EXPECT_FALSE(field->input()->hasFrame());
    // Checked against the translation key and then the literal text, so a missing translation that
    // merely echoes the key would fail the second check.
    EXPECT_EQ(field->input()->placeholderText(), i18n("creation.videoTitleHintText"));
    EXPECT_EQ(field->input()->placeholderText(), "请输入作品标题（可选）");
    field->input()->clear();
    EXPECT_EQ(field->counterText(), "0/30");
}

TEST_F(WorkNameFieldsTest, ANameLongerThanTheLimitIsShownWholeAndLeavingItUnchangedSavesNothing)
{
    // Names made elsewhere (imported, renamed on another device) may be longer.
    ViewEntity view = listed();
    // 40 characters against a limit of 30: the counter reads 40/30 and the text stays whole.
    view.name = QString(40, QChar(u'长'));
    for (const bool video : {false, true}) {
        server_.clearRequests();
        WorkNameField* field = video ? static_cast<WorkNameField*>(open<WorkTitleField>(view))
                                     : open<DocumentTitleField>(view);
        EXPECT_EQ(field->input()->text(), view.name) << video;
        EXPECT_EQ(field->counterText(), "40/30") << video;
        // Focus in and out with no typing. Had the field shortened the name to 30 characters, it
        // would differ from the given one and could be saved as a rename.
        field->input()->setFocus(Qt::MouseFocusReason);
        other_->setFocus(Qt::MouseFocusReason);
        processPendingEvents();
        EXPECT_TRUE(renames().empty()) << "an untouched name is not cut to the limit";
        EXPECT_EQ(row("5")->name, "文档 5") << video;
        delete field;
        processPendingEvents();
    }

    // Typing stops at the limit.
    auto* field = open<WorkTitleField>(listed());
    field->input()->setFocus(Qt::MouseFocusReason);
    field->input()->end(false);
    // 文档 5 already takes 4 characters, so 26 of the 40 typed letters fit before the limit of 30.
    QTest::keyClicks(field->input(), QString(40, QLatin1Char('a')));
    EXPECT_EQ(field->input()->text().size(), 30);
    EXPECT_EQ(field->counterText(), "30/30");
}
