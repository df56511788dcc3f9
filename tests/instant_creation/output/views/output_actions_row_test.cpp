// The row under an edited output: nothing before the editor's document has
// loaded; then "创建新爆文" hands the edited document off as a new article and
// the export menu's "导出 Word" writes the file.
#include "instant_creation/output/views/output_pieces.h"

#include "instant_creation/output/output_views_env.h"

#include "instant_creation/actions/views/output_actions.h"

#include "kit/buttons/general_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "platform/editor/state/editor_state.h"
#include "workspace/views/export_document.h"

#include <QFile>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

class OutputActionsRowTest : public OutputViewsEnv {
protected:
    // The row needs the host when it is built, and the host needs the row as its context, so the
    // context is null during construction and filled in afterwards. The starting route differs
    // from "/creationII", which makes the later change of route visible.
    void SetUp() override
    {
        OutputViewsEnv::SetUp();
        RouteHistory::instance().pushRoute(QStringLiteral("/ai_agent"));
        host_->context = nullptr;
        row_ = shown(new OutputActionsRow(host_));
        host_->context = row_;
        // Replaces the file dialog with a fixed path. The path lives in the closure and not in the
        // coroutine's frame, so it has to be read before any suspension that could outlast the
        // closure; here it is returned at once.
        host_->services.chooseExportTarget = [path = dir_.filePath("edited.docx")](QString) -> QCoro::Task<QString> {
            co_return path;
        };
    }
    // Gives the host a one-paragraph document after the row was built, so the row must look at the
    // host's editor state when pressed. The text is joined into the JSON unescaped and must hold
    // no quotes or backslashes.
    void edit(const std::string& text)
    {
        host_->editorState = std::make_shared<EditorState>(Document::fromJsonText(
            R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":")" + text
            + R"("}]}}]}})"));
    }

    OutputActionsRow* row_ = nullptr;
};

} // namespace

TEST_F(OutputActionsRowTest, NothingHappensBeforeTheDocumentHasLoaded)
{
    QTest::mouseClick(row_->newArticleButton()->button(), Qt::LeftButton);
    // Choosing the value directly skips the menu, so the export action itself has to cope with
    // there being no document.
    row_->exportButton()->choose(kExportWordMenuValue);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kCreateViewPath), 0u);
    EXPECT_FALSE(QFile::exists(dir_.filePath("edited.docx")));
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(OutputActionsRowTest, TheEditedDocumentBecomesANewArticleOrAPdf)
{
    edit("改过的文字");
    // The server echoes title and content, so the view that comes back matches what was sent.
    server_.handle("POST", kCreateViewPath, [](const RecordedRequest& request) {
        const Json sent = request.json();
        return Reply::json(ok(serverView("99", sent["title"].get<std::string>(), sent["content"])));
    });
    QTest::mouseClick(row_->newArticleButton()->button(), Qt::LeftButton);
    // The new view 99 has to come before the existing 7.
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); })) << listing().toStdString();
    settleViewList();
    const Json sent = server_.requestsTo(kCreateViewPath).front().json();
    EXPECT_NE(sent["content"].get<std::string>().find("改过的文字"), std::string::npos);
    EXPECT_EQ(sent["title"], "春天的主题");
    EXPECT_EQ(currentRoute(), QStringLiteral("/creationII"));

    row_->exportButton()->openMenu();
    ASSERT_NE(row_->exportButton()->menu(), nullptr);
    // The file travels as base64 inside the JSON reply; the last check compares the decoded bytes.
    server_.replyJson("POST", kExportWordPath, ok(QByteArray("word file").toBase64().toStdString()));
    auto* word = row_->exportButton()->menu()->panel()->findChild<GeneralButton*>(QStringLiteral("导出 Word"));
    ASSERT_NE(word, nullptr);
    QTest::mouseClick(word, Qt::LeftButton);
    // The completion toast is awaited first, because the file is read straight after it.
    ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("导出 Word 完成")); }));
    EXPECT_NE(server_.lastRequest().json()["content"].get<std::string>().find("改过的文字"), std::string::npos);
    QFile written(dir_.filePath("edited.docx"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("word file"));
}
