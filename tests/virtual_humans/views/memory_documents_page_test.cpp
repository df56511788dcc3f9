// The memory section of a persona's detail against the loopback server, as a
// user works with it: the grid and its states, renaming, deleting and
// previewing a document; and the rules its texts follow.
#include "virtual_humans/views/memory_documents_page.h"

#include "virtual_humans/models/memory_document.h"
#include "virtual_humans/models/memory_upload_rules.h"
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/views/memory_document_card.h"
#include "virtual_humans/views/memory_document_grid.h"
#include "virtual_humans/views/memory_rename_dialog.h"
#include "virtual_humans/views/memory_segment_preview_dialog.h"
#include "virtual_humans/virtual_humans_test_env.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/scoped_time_zone.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives the memory section of one persona through real widgets and checks both what it shows and
// what it sends to the loopback server. The MemoryRulesTest cases need neither and call the text
// and file-kind functions directly. In the page tests, open() scripts the first page, builds the
// section in a window and waits for the load; clicks on a card then open dialogs, whose buttons
// lead to requests, toasts and reloads. Replies have to be scripted before the click that asks for
// them, and settle() has to run before the grid is read.
const std::string kEditResourcePath = "/api/v1/edit-resource";

// A document as the server lists it; with a resource its file name is shown.
Json document(const std::string& id, const std::string& name, const std::string& resourceFile = {},
              std::int64_t createdAt = 1700000000)
{
    // The resource gets the id "r-" plus the document's id, so a test can tell from a request body
    // which of the two ids was sent.
    Json doc{{"id", id}, {"name", name}, {"created_at", createdAt}};
    if (!resourceFile.empty())
        doc["resource"] = Json{{"id", "r-" + id}, {"uuid", "u-1"},           {"file_name", resourceFile},
                               {"file_size", 1},  {"file_type", "pdf"},      {"oss_key", "k"},
                               {"is_deleted", false}, {"created_at", ""}, {"updated_at", ""}};
    return doc;
}

Json documentsReply(const std::vector<Json>& documents, bool hasMore = false)
{
    // The list sits two levels deep: the outer "data" is an object holding the documents under its
    // own "data", next to the "has_more" flag that decides about a further page.
    return Json{{"code", 0}, {"data", {{"data", Json(documents)}, {"has_more", hasMore}}}, {"msg", ""}};
}

class MemoryPageTest : public VirtualHumansTestEnv {
protected:
    void TearDown() override
    {
        // Destroys the window and with it the section, its dialogs and toasts while the
        // environment still stands, then handles the events this leaves behind.
        window_.reset();
        processPendingEvents();
    }

    // The section for "vh-1" in a window of its own, its first page answered.
    void open(const Json& firstPage, QSize size = QSize(1000, 420))
    {
        // Scripted before the section is built, because the section asks for its first page by
        // itself.
        server_.replyJson("GET", kMemoryDocumentsPath, firstPage);
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(size);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The window owns the page through its layout, so page_ is valid until window_ is reset or
        // replaced.
        page_ = new MemoryDocumentsPage(QStringLiteral("vh-1"), memoryParts());
        column->addWidget(page_);
        showActive(window_.get());
        settle();
    }
    // Every handler of the section's bloc has finished: only the section,
    // its grid and an open preview hold it.
    void settle()
    {
        // A weak_ptr does not count as an owner; a shared_ptr held here would raise the very
        // number that is being compared.
        std::weak_ptr<MemoryDocumentsBloc> bloc = page_->bloc();
        // Counted anew on each pump: 2 for the section and its grid, plus one per preview, so one
        // open preview makes 3. Another widget that keeps the bloc has to be added here, or
        // settle() times out.
        auto holders = [&] { return 2 + long(window_->findChildren<MemorySegmentPreviewDialog*>().size()); };
        ASSERT_TRUE(pumpUntil([&] { return bloc.use_count() == holders(); }));
        processPendingEvents();
    }

    QStringList cardNames() const
    {
        QStringList names;
        for (MemoryDocumentCard* card : page_->grid()->cards())
            names << card->nameText()->text();
        return names;
    }
    MemoryDocumentCard* card(int index) const { return page_->grid()->cards().at(index); }
    // Takes the getter of the wanted button, such as &MemoryDocumentCard::renameButton. The
    // pointer has to enter the card first, because the layer with the buttons is shown only while
    // it is over the card.
    void clickAction(QAbstractButton* (MemoryDocumentCard::*action)() const, int index)
    {
        MemoryDocumentCard* target = card(index);
        pointerEnters(target);
        ASSERT_TRUE(target->actionLayer()->isVisible()) << "the actions show while the pointer is over the card";
        QTest::mouseClick((target->*action)(), Qt::LeftButton);
        processPendingEvents();
    }
    QStringList toasts() const { return mofan::test::visibleToasts(window_.get()); }
    template <typename Dialog>
    Dialog* dialog() const
    {
        // Returns null when no such dialog is left in the window, which is how the tests see that
        // one has closed.
        const auto found = window_->findChildren<Dialog*>();
        return found.isEmpty() ? nullptr : found.front();
    }

    std::unique_ptr<ThemedFrame> window_;
    MemoryDocumentsPage* page_ = nullptr;
};

// Types `text` into a field as a keyboard or an input method would.
void typeInto(QWidget* editor, const QString& text)
{
    // Sends the whole text in a single key event, as an input method commits it, so names in
    // Chinese need no key codes.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
}

} // namespace

TEST(MemoryRulesTest, FileSizesReadInBytesKilobytesOrMegabytes)
{
    // The unit is chosen before the number is rounded: 1048575 bytes are still below 1024 * 1024,
    // so they read as kilobytes, and 1023.999 rounds to "1024.0 KB". One byte more gives "1.0 MB".
    const std::vector<std::pair<std::int64_t, QString>> cases{
        {0, "0 B"},           {1023, "1023 B"},        {1024, "1.0 KB"},      {2048, "2.0 KB"},
        {1536, "1.5 KB"},     {1048575, "1024.0 KB"},  {1048576, "1.0 MB"},   {15728640, "15.0 MB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(formatMemoryFileSize(bytes), text) << bytes;
}

TEST(MemoryRulesTest, ANameSplitsAtItsLastDotUnlessThatDotLeadsIt)
{
    // In ".bashrc" the last dot is also the first character, so the whole name is the prefix. In
    // "a." the dot does not lead, so the suffix is the bare dot. Prefix and suffix joined give the
    // name back in each case.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"a.final.pdf", "a.final", ".pdf"}, {"笔记.TXT", "笔记", ".TXT"}, {".bashrc", ".bashrc", ""},
        {"README", "README", ""},           {"a.", "a", "."},           {"", "", ""}};
    for (const auto& [name, prefix, suffix] : cases) {
        const MemoryFileNameParts parts = splitMemoryFileName(name);
        EXPECT_EQ(parts.prefix, prefix) << name.toStdString();
        EXPECT_EQ(parts.suffix, suffix) << name.toStdString();
    }
}

TEST(MemoryRulesTest, TheFileKindComesFromTheLowerCasedExtension)
{
    // Only the part after the last dot counts, so "archive.pdf.zip" is not a PDF. A name without
    // an extension and one with an unlisted extension both end up as other.
    const std::vector<std::pair<QString, MemoryFileKind>> cases{
        {"报告.PDF", MemoryFileKind::pdf},         {"a.doc", MemoryFileKind::document},
        {"b.docx", MemoryFileKind::document},      {"c.txt", MemoryFileKind::text},
        {"d.xls", MemoryFileKind::spreadsheet},    {"e.XLSX", MemoryFileKind::spreadsheet},
        {"f.csv", MemoryFileKind::table},          {"g.md", MemoryFileKind::other},
        {"README", MemoryFileKind::other},         {"archive.pdf.zip", MemoryFileKind::other}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(memoryFileKind(name), kind) << name.toStdString();
}

TEST(MemoryRulesTest, ACreationTimeIsShownAsTheLocalDate)
{
    // Pins the zone, so the expected dates don't depend on the machine. 1700000000 is 22:13 UTC on
    // 14 November; eight hours later it is 06:13 on the 15th.
    ScopedTimeZone zone("Asia/Shanghai");
    EXPECT_EQ(formatMemoryDocumentDate(1700000000), "2023-11-15") << "22:13 UTC is the next morning in UTC+8";
    EXPECT_EQ(formatMemoryDocumentDate(0), "1970-01-01");
}

TEST_F(MemoryPageTest, TheGridHasAColumnPer180PixelsAndShowsNamesAndDates)
{
    ScopedTimeZone zone("Asia/Shanghai");
    // The second document has both a name and a resource with another file name, so the check on
    // the names can tell which one is shown. Its time is midnight UTC on 1 January 2024, 08:00 in
    // the pinned zone.
    open(documentsReply({document("d1", "旅行.txt"), document("d2", "草稿.pdf", "最终版.pdf", 1704067200),
                         document("d3", "c.csv")}));
    EXPECT_EQ(cardNames(), QStringList({"旅行.txt", "最终版.pdf", "c.csv"})) << "a resource's file name wins";
    EXPECT_EQ(card(1)->dateText()->text(), "2024-01-01");
    EXPECT_EQ(card(1)->nameText()->toolTip(), "最终版.pdf");
    EXPECT_EQ(page_->grid()->trailingCell(), nullptr) << "no further page";

    MemoryDocumentGrid* grid = page_->grid();
    // The expected count is the number of whole 180s in the width, but at least one: 350 gives 1,
    // 360 gives 2, 540 gives 3, and 100 gives 1 instead of 0.
    for (const auto& [width, columns] : std::vector<std::pair<int, int>>{{350, 1}, {360, 2}, {540, 3}, {100, 1}}) {
        grid->setFixedWidth(width);
        processPendingEvents();
        // Cards in the same column share their left edge, so the number of distinct x positions is
        // the number of columns in use.
        QSet<int> lefts;
        for (MemoryDocumentCard* c : grid->cards()) {
            lefts << c->x();
            EXPECT_EQ(c->width(), c->height()) << "square cells";
        }
        // Three cards can fill no more than three columns, hence the cap.
        EXPECT_EQ(lefts.size(), std::min(columns, 3)) << width;
        EXPECT_EQ(MemoryDocumentGrid::columnsFor(width), columns) << width;
    }
}

TEST_F(MemoryPageTest, AnEmptyListSaysSoAndAFurtherPageLoadsNearTheEnd)
{
    open(documentsReply({}));
    EXPECT_TRUE(page_->grid()->showsEmptyText());
    const auto texts = page_->grid()->findChildren<GeneralText*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](GeneralText* t) { return t->text() == "暂无记忆文档" && t->isVisible(); }));

    std::vector<Json> many;
    // Twenty cards are meant to be taller than the 420 pixel window; the check on the scroll bar's
    // maximum below confirms it.
    for (int i = 0; i < 20; ++i)
        many.push_back(document("d" + std::to_string(i), "文档" + std::to_string(i) + ".txt"));
    server_.replyJson("GET", kMemoryDocumentsPath, documentsReply(many, true));
    page_->bloc()->add(MemoryEventRefresh{});
    settle();
    ASSERT_EQ(page_->grid()->cards().size(), 20);
    // The trailing cell stands for the further page. It is there as soon as has_more is true, but
    // shows its spinner only while that page loads.
    ASSERT_NE(page_->grid()->trailingCell(), nullptr);
    EXPECT_FALSE(page_->grid()->trailingCellShowsSpinner());

    server_.replyJson("GET", kMemoryDocumentsPath, documentsReply({document("d20", "最后.txt")}, false));
    QScrollBar* bar = page_->grid()->scrollArea()->verticalScrollBar();
    // Without a scroll range setValue would change nothing, and the load that the scrolling should
    // set off would not start.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    settle();
    const auto asked = server_.requestsTo(kMemoryDocumentsPath);
    // Three requests: the opening load, the refresh and the further page. The refresh started
    // again at the first page, so the next one asked for is page 2.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked.back().param("page"), "2");
    EXPECT_EQ(page_->grid()->cards().size(), 21);
    EXPECT_EQ(page_->grid()->trailingCell(), nullptr);

    // The list has grown by a card and the last reply said has_more false, so reaching the new end
    // must not send a fourth request.
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(server_.requestsTo(kMemoryDocumentsPath).size(), 3u) << "nothing more to ask for";
}

TEST_F(MemoryPageTest, RenamingKeepsTheSuffixAndSavesUnderTheResourceOrTheDocument)
{
    // The first document has no resource, so its rename goes out under "d1". The second has one
    // and goes out under "r-d2", with its prefix taken from the resource's file name.
    open(documentsReply({document("d1", "a.final.pdf"), document("d2", "旧名.txt", ".bashrc")}));
    server_.replyJson("POST", kEditResourcePath, ok(nullptr));

    struct Case {
        int card;
        QString shownPrefix;
        QString shownSuffix; // "" when there is no suffix box
        Json body;
    };
    // The suffix shown beside the field is added to what the user types: "新名字" is saved as
    // "新名字.pdf". ".bashrc" has no suffix, so nothing is added to the new name.
    const std::vector<Case> cases{{0, "a.final", ".pdf", Json{{"id", "d1"}, {"file_name", "新名字.pdf"}}},
                                  {1, ".bashrc", "", Json{{"id", "r-d2"}, {"file_name", "新名字"}}}};
    for (const Case& c : cases) {
        // Resets the counts, so that the single edit and the single reload expected below belong
        // to this case alone.
        server_.clearRequests();
        clickAction(&MemoryDocumentCard::renameButton, c.card);
        auto* rename = dialog<MemoryRenameDialog>();
        ASSERT_NE(rename, nullptr);
        EXPECT_EQ(rename->nameField()->text(), c.shownPrefix);
        EXPECT_EQ(rename->suffixBox() ? rename->suffixBox()->text() : QString(), c.shownSuffix);

        QWidget* editor = rename->nameField()->editorWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // The error appears while typing, before save is pressed, and goes away with the next
        // valid text.
        EXPECT_EQ(rename->errorText(), "名称不能为空");
        // The blanks stay visible in the field but are cut from the saved name, as the expected
        // bodies show.
        typeInto(editor, QStringLiteral("  新名字 "));
        EXPECT_EQ(rename->errorText(), "");
        EXPECT_EQ(rename->nameField()->text(), "  新名字 ");
        QTest::mouseClick(rename->saveButton(), Qt::LeftButton);
        processPendingEvents();
        // The edit arriving at the server is not the end of it: settle() then waits for the reload
        // that follows a successful rename.
        ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kEditResourcePath) == 1; }));
        settle();
        EXPECT_EQ(server_.requestsTo(kEditResourcePath).front().json(), c.body);
        EXPECT_TRUE(toasts().contains("名称修改成功"));
        EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 1u) << "the list is read again";
        EXPECT_EQ(dialog<MemoryRenameDialog>(), nullptr);
    }
}

TEST_F(MemoryPageTest, ANameOverAHundredCharactersIsRefusedAndARefusalIsTold)
{
    // One character past the limit of 100, the smallest length that has to be refused.
    const std::string longPrefix(101, 'x');
    open(documentsReply({document("d1", longPrefix + ".md"), document("d2", "短.md")}));
    clickAction(&MemoryDocumentCard::renameButton, 0);
    auto* rename = dialog<MemoryRenameDialog>();
    ASSERT_NE(rename, nullptr);
    QTest::mouseClick(rename->saveButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(rename->errorText(), "名称不能超过100个字符");
    // Comparing with the same pointer shows that the dialog stayed open, not that it was closed
    // and opened again.
    EXPECT_EQ(dialog<MemoryRenameDialog>(), rename) << "the dialog stays";
    QTest::mouseClick(rename->cancelButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kEditResourcePath), 0u);

    server_.replyJson("POST", kEditResourcePath, refused("文件不存在"));
    clickAction(&MemoryDocumentCard::renameButton, 1);
    rename = dialog<MemoryRenameDialog>();
    ASSERT_NE(rename, nullptr);
    // Typed without selecting the old text first, so "2" lands behind the prefix "短"; with the
    // suffix put back the server gets "短2.md".
    typeInto(rename->nameField()->editorWidget(), QStringLiteral("2"));
    QTest::mouseClick(rename->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList({"修改失败: 文件不存在"}));
    EXPECT_EQ(server_.requestsTo(kEditResourcePath).front().json()["file_name"], "短2.md");
    // This one request is the opening load. The counts were not cleared, so a reload after the
    // refusal would make it 2.
    EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 1u) << "no reload";
}

TEST_F(MemoryPageTest, DeletingAsksFirstAndTellsWhatTheServerSaid)
{
    open(documentsReply({document("d1", "一.txt"), document("d2", "二.txt")}));

    clickAction(&MemoryDocumentCard::deleteButton, 0);
    ASSERT_NE(dialog<DecisionDialog>(), nullptr);
    QTest::mouseClick(dialog<DecisionDialog>()->cancelButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kDeleteMemoryDocumentPath), 0u);

    server_.replyJson("POST", kDeleteMemoryDocumentPath, refused("正在索引"));
    clickAction(&MemoryDocumentCard::deleteButton, 0);
    QTest::mouseClick(dialog<DecisionDialog>()->confirmButton(), Qt::LeftButton);
    // Cancelling showed no toast, so the first one to appear belongs to this refusal.
    ASSERT_TRUE(pumpUntil([&] { return !toasts().isEmpty(); }));
    settle();
    // The text for a failed delete keeps the "Exception: " in front of the server's message, while
    // the one for a failed rename does not.
    EXPECT_EQ(toasts(), QStringList({"删除失败: Exception: 正在索引"}));
    EXPECT_EQ(cardNames(), QStringList({"一.txt", "二.txt"})) << "a refused document stays";

    server_.replyJson("POST", kDeleteMemoryDocumentPath, ok(nullptr));
    clickAction(&MemoryDocumentCard::deleteButton, 1);
    QTest::mouseClick(dialog<DecisionDialog>()->confirmButton(), Qt::LeftButton);
    // Waits for this particular text, because the toast of the refused delete may still be on
    // screen and would satisfy a check for just some toast.
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("删除成功"); }));
    settle();
    // The refused delete is still in the log, so the accepted one is the last entry. Its body
    // needs the persona's id as well as the document's.
    EXPECT_EQ(server_.requestsTo(kDeleteMemoryDocumentPath).back().json(),
              (Json{{"document_id", "d2"}, {"virtual_human_id", "vh-1"}}));
    EXPECT_EQ(cardNames(), QStringList({"一.txt"}));
}

TEST_F(MemoryPageTest, ThePreviewAsksForTheSegmentsOncePerOpening)
{
    open(documentsReply({document("d1", "日记.txt"), document("d2", "空.txt")}));
    server_.replyJson("GET", kMemorySegmentsPath,
                      ok(Json{{"data", Json::array({Json{{"id", "s1"}, {"content", "第一段"}},
                                                    Json{{"id", "s2"}, {"content", "第二段"}}})}}));
    clickAction(&MemoryDocumentCard::previewButton, 0);
    auto* preview = dialog<MemorySegmentPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->title(), "日记.txt 记忆片段预览");
    EXPECT_EQ(preview->size(), QSize(600, 800));
    // With the preview open, settle() expects three holders of the bloc instead of two.
    settle();
    EXPECT_EQ(preview->shownSegments(), QStringList({"第一段", "第二段"}));
    EXPECT_EQ(server_.requestsTo(kMemorySegmentsPath).front().param("document_id"), "d1");
    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    processPendingEvents();
    // The closed preview has to be really gone, not just hidden: settle() counts a holder for each
    // preview it finds.
    EXPECT_EQ(dialog<MemorySegmentPreviewDialog>(), nullptr);

    // A fetch that fails leaves "暂无内容", and the states that follow ask nothing more.
    server_.forget("GET", kMemorySegmentsPath);
    // Leaves the fetches of the first preview out of the count, so the 1 expected below is the
    // failed fetch of this opening.
    server_.clearRequests();
    clickAction(&MemoryDocumentCard::previewButton, 1);
    preview = dialog<MemorySegmentPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    settle();
    EXPECT_TRUE(preview->showsNoContent());
    // Each refresh makes the bloc emit new states while the preview still has no segments. A
    // preview that took this as a reason to fetch would push the count above 1.
    for (int i = 0; i < 3; ++i) {
        page_->bloc()->add(MemoryEventRefresh{});
        settle();
    }
    EXPECT_TRUE(preview->showsNoContent());
    EXPECT_EQ(server_.requestCount(kMemorySegmentsPath), 1u);
    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    processPendingEvents();

    clickAction(&MemoryDocumentCard::previewButton, 1);
    settle();
    // One failed fetch from the opening before and one from this opening; a failure is not
    // remembered from one opening to the next.
    EXPECT_EQ(server_.requestCount(kMemorySegmentsPath), 2u) << "a new opening asks again";
}
