// Adding pictures: the placeholder at the caret, its source menu, and the
// three ways a source replaces it (local files, a web link, the cloud
// library) against the loopback server standing in for the API and the
// storage; also insertImageNode, through which the AI image block becomes a
// picture.
#include "editor/image/image_block_fixture.h"

#include "editor/image/image_insertion.h"
#include "editor/image/image_placeholder.h"
#include "editor/image/image_source_menu.h"
#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "kit/images/cloud_image_library.h"
#include "kit/inputs/app_text_field.h"
#include "kit/popover/anchored_popover.h"
#include "platform/files/file_picker_service.h"
#include "support/console_capture.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>

namespace mofan {
namespace {

using test::imageBlockJson;
using test::paragraphJson;

// The constructor stores this record before a test body runs. Its domain is the start of the
// addresses the tests expect in finished pictures, and two tests later store a record without that
// domain to see what insertImageNode does then.
const char* kInsertionStorageUser =
    R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://cdn.example.com"}})";
// Its null height and width are not kept: a null attribute is an absent one.
const std::string kPlaceholderJson = imageBlockJson(R"({"url":"","align":"center"})");

// Answers the file dialog with the files the test set, without showing it.
class InsertionFilePicker : public FilePickerService {
public:
    // Notes what it was asked for before answering, so a test can check the extensions, the
    // multiple flag and the number of calls afterwards.
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        offered = extensions;
        askedMultiple = multiple;
        ++asked;
        co_return QStringList(files);
    }
    // Empty unless a test fills it, and an empty answer is what a cancelled dialog looks like to
    // the caller.
    QStringList files;
    QStringList offered;
    bool askedMultiple = false;
    int asked = 0;
};

// A library whose gallery is one button per picture: a tap hands it over.
class InsertionCloudLibrary : public CloudImageLibrary {
public:
    QCoro::Task<CloudImageChoice> choose(QWidget*) override { co_return CloudImageChoice{}; }
    // The gallery is a bare widget with a name the test can check. Instead of reacting to taps it
    // keeps the callback, and the test calls that itself to hand over a choice.
    QWidget* makeGallery(OnPicked onPicked, QWidget* parent) override
    {
        auto* gallery = new QWidget(parent);
        gallery->setObjectName("insertionGallery");
        picked = std::move(onPicked);
        return gallery;
    }
    // Set when a gallery is made, so a test must select the cloud tab before calling it. A later
    // gallery replaces the callback.
    OnPicked picked;
};

class ImageInsertionTest : public test::ImageBlockTest {
protected:
    ImageInsertionTest() { storage.storeUser(QString::fromUtf8(kInsertionStorageUser)); }

    // Opens a page wired to the test's own picker and library. A test may call it again to go on
    // with a fresh document; ids and widget pointers taken before that should not be used
    // afterwards.
    void openInsertionPage(const std::string& blocks, std::optional<Selection> selection = std::nullopt)
    {
        DocumentEditorPageOptions options;
        options.imageCache = imageCache;
        options.imageFiles = picker;
        options.cloudImages = library;
        openPage(blocks, std::move(options), {700, 520}, std::move(selection));
    }
    // Carries a plain pointer to the current state, so take it after the page is open and take it
    // anew once the state has been replaced.
    ImageInsertTarget target() { return ImageInsertTarget{state.get(), imageCache, editor()}; }
    // The path must lead to an existing node, as the result is used without a check.
    QString idAt(const Path& path) const { return state->getNodeAtPath(path)->id(); }

    // Null both when no image block is at the path and when the block there has no placeholder,
    // which is how a test sees that a picture has taken its place.
    ImagePlaceholder* placeholderAt(const Path& path) const
    {
        ImageBlockComponent* block = imageBlock(path);
        return block ? block->placeholder() : nullptr;
    }
    // Waits for the menu but does not open it: click the placeholder first, unless the menu is
    // expected to open by itself. The menu is read again after the wait, so the result can still
    // be null.
    ImageSourceMenu* openMenuAt(const Path& path) const
    {
        ImagePlaceholder* placeholder = placeholderAt(path);
        if (!placeholder)
            return nullptr;
        test::pumpUntil([&] { return placeholder->menu() != nullptr; });
        return placeholder->menu();
    }
    // The click goes to the popover's child, at a point well inside the 52 pixel high box. The
    // placeholder must exist, since it is not checked here.
    void clickPlaceholder(const Path& path) const
    {
        ImagePlaceholder* placeholder = placeholderAt(path);
        QTest::mouseClick(placeholder->popover()->child(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        test::processPendingEvents();
    }

    // The object keys uploaded so far, in order.
    std::vector<std::string> uploadedKeys() const
    {
        // Drops the leading slash of the request path, so a PUT to /u1/x.png gives the key
        // u1/x.png. That form can be joined to the storage domain, which is how uploadedImage
        // builds its address.
        std::vector<std::string> keys;
        for (const auto& request : server.requests()) {
            if (request.method == "PUT")
                keys.push_back(request.path.substr(1));
        }
        return keys;
    }
    // Blocks are compared as text, so the order of the attributes counts: url, width, align is the
    // order of a newly inserted picture. With the key u1/x.png and 300, the address ends in
    // u1/x.png and the width is 300. A placeholder turned into a picture has align before width
    // and needs its own expected text.
    std::string uploadedImage(const std::string& key, int width) const
    {
        return imageBlockJson(R"({"url":"https://cdn.example.com/)" + key + R"(","width":)" + std::to_string(width)
                              + R"(,"align":"center"})");
    }
    QStringList cacheFiles() const { return QDir(cacheDir.filePath("tidewell_image_cache")).entryList(QDir::Files); }
    // The picture has exactly the given pixel size, so a width found in the document later can be
    // traced back to the file served here.
    void serve(const std::string& path, QSize size)
    {
        server.reply("GET", path, test::Reply::text(test::pngOf(Qt::darkCyan, size).toStdString(), 200, "image/png"));
    }
    // For insertions that finish some time after the call that started them. The comparison is
    // repeated after the wait so that a document that never got there fails with both texts shown.
    void waitForBlocks(const std::string& expected)
    {
        test::pumpUntil([&] { return blocks() == expected; });
        EXPECT_EQ(blocks(), expected);
    }

    // The test shares these two with the page, so it can set the files or call the gallery's
    // callback after the page was built.
    std::shared_ptr<InsertionFilePicker> picker = std::make_shared<InsertionFilePicker>();
    std::shared_ptr<InsertionCloudLibrary> library = std::make_shared<InsertionCloudLibrary>();
};

// Works on the state alone, without a page. An empty paragraph is replaced and the caret moves on
// to the next block; a block with text stays whole, even with the caret in the middle of "ab", and
// the placeholder goes in after it with the caret on it.
TEST_F(ImageInsertionTest, ThePlaceholderGoesInAtACaretOnly)
{
    const std::string listItem = test::blockJson("bulleted_list", test::insertJson("item"));
    const std::string heading = test::blockJson("heading", test::insertJson("title"), R"(,"level":2)");
    struct Case {
        const char* what;
        std::string blocks;
        std::optional<Selection> selection;
        std::string expected;
        std::optional<Selection> after;
        Path placeholder;
    };
    // The last field is the path where the placeholder is expected. It stays empty in the two
    // cases that insert nothing, where it is not read.
    const std::vector<Case> cases = {
        {"an empty paragraph becomes it", paragraphJson("") + "," + paragraphJson("next"), test::caretAt({0}, 0),
         kPlaceholderJson + "," + paragraphJson("next"), test::caretAt({1}, 0), {0}},
        {"after a paragraph with text", paragraphJson("ab") + "," + paragraphJson("next"), test::caretAt({0}, 1),
         paragraphJson("ab") + "," + kPlaceholderJson + "," + paragraphJson("next"), test::caretAt({1}, 0), {1}},
        {"after a heading", heading, test::caretAt({0}, 2), heading + "," + kPlaceholderJson, test::caretAt({1}, 0), {1}},
        {"after a list item", listItem, test::caretAt({0}, 4), listItem + "," + kPlaceholderJson, test::caretAt({1}, 0), {1}},
        {"a range does nothing", paragraphJson("abc"), Selection::single({0}, 0, 2), paragraphJson("abc"),
         Selection::single({0}, 0, 2), {}},
        {"no selection does nothing", paragraphJson("abc"), std::nullopt, paragraphJson("abc"), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        state = test::editorWith(c.blocks, c.selection);
        const bool inserted = insertImagePlaceholder(*state, QStringLiteral("key-1"));
        // The result must agree with the document: true exactly where the expected blocks differ
        // from the starting ones.
        EXPECT_EQ(inserted, c.expected != c.blocks) << c.what;
        EXPECT_EQ(test::blocksOf(*state), c.expected) << c.what;
        EXPECT_EQ(state->selection(), c.after) << c.what;
        // The key passed in is kept in the node's extra info rather than its attributes, so it
        // does not show up in the block text compared above.
        if (inserted) {
            EXPECT_EQ(state->getNodeAtPath(c.placeholder)->extraInfo().value(kImagePlaceholderKey).toString(), "key-1")
                << c.what;
        }
    }
}

TEST_F(ImageInsertionTest, ThePlaceholderShowsItsBoxAndAClickOpensTheMenuBelowIt)
{
    openInsertionPage(kPlaceholderJson + "," + paragraphJson("after"));
    ImagePlaceholder* placeholder = placeholderAt({0});
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->height(), 52);
    EXPECT_EQ(placeholder->text(), i18n("document.plugins.image.addAnImage"));
    EXPECT_NE(placeholder->text(), "document.plugins.image.addAnImage") << "the key has a translation";

    clickPlaceholder({0});
    ImageSourceMenu* menu = openMenuAt({0});
    ASSERT_NE(menu, nullptr);
    QWidget* panel = placeholder->popover()->panel();
    ASSERT_NE(panel, nullptr);
    // Both rectangles are taken in screen coordinates, because the box and the panel have
    // different parents and their own positions cannot be compared.
    const QRect box(placeholder->mapToGlobal(QPoint(0, 0)), placeholder->size());
    const QRect shown(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    // QRect::bottom() is the last row inside the box: a box at 100 with a height of 52 has its
    // bottom at 151. A panel that starts right at the edge therefore passes.
    EXPECT_GE(shown.top(), box.bottom()) << "below the box";
    EXPECT_LE(panel->width(), 540);
    EXPECT_GE(panel->height(), 80);
    EXPECT_LE(panel->height(), 360);
    // Two pixels of play allow for the rounding of centres when the widths are odd or even.
    EXPECT_NEAR(shown.center().x(), box.center().x(), 2) << "centred under it";

    QStringList labels;
    for (QWidget* tab : menu->tabs())
        labels << tab->accessibleName();
    EXPECT_EQ(labels, (QStringList{i18n("document.imageBlock.upload.label"), i18n("document.imageBlock.embedLink.label"),
                                   QStringLiteral("我的云图库")}));

    // Closed without a choice: the block stays and opens again on a click.
    closePopover(placeholder->handle());
    // Closing takes effect through the event loop. The menu must be gone before the second click,
    // or openMenuAt would return at once with the old one and prove nothing.
    test::processPendingEvents();
    EXPECT_EQ(placeholder->menu(), nullptr);
    EXPECT_EQ(blocks(), kPlaceholderJson + "," + paragraphJson("after"));
    clickPlaceholder({0});
    EXPECT_NE(openMenuAt({0}), nullptr);
}

TEST_F(ImageInsertionTest, AReadOnlyDocumentsPlaceholderOpensNoMenu)
{
    // Builds the page by hand instead of using openInsertionPage, because the state has to be
    // read-only before the page is made from it.
    DocumentEditorPageOptions options;
    options.imageCache = imageCache;
    options.imageFiles = picker;
    state = std::make_unique<EditorState>(test::documentWith(kPlaceholderJson), *clock);
    state->setEditable(false);
    frame = std::make_unique<ThemedFrame>();
    frame->resize(700, 520);
    page = new DocumentEditorPage(*state, std::move(options), frame.get());
    page->setGeometry(frame->rect());
    test::showActive(frame.get());
    clickPlaceholder({0});
    test::processPendingEvents();
    // Looks at the menu directly after the events have run; openMenuAt would sit waiting for a
    // menu that is not supposed to come.
    EXPECT_EQ(placeholderAt({0})->menu(), nullptr);
}

TEST_F(ImageInsertionTest, TheSlashMenuEntryInsertsThePlaceholderAndOpensItsMenu)
{
    openInsertionPage(paragraphJson("") + "," + paragraphJson("next"), test::caretAt({0}, 0));
    // With nullptr for the menus the block is still inserted, only nothing is opened.
    insertImagePlaceholderAndOpenMenu(*state, nullptr);
    EXPECT_EQ(blocks(), kPlaceholderJson + "," + paragraphJson("next")) << "also without menus to open";

    openInsertionPage(paragraphJson("ab"), test::caretAt({0}, 2));
    // Goes the user's way, through typed text and Return. The expected blocks show that "/image"
    // is taken out of the paragraph again and "ab" is left as it was.
    type("/image");
    press(Qt::Key_Return);
    test::processPendingEvents();
    ASSERT_EQ(blocks(), paragraphJson("ab") + "," + kPlaceholderJson);
    ASSERT_NE(openMenuAt({1}), nullptr) << "the new placeholder's menu opens by itself";
}

TEST_F(ImageInsertionTest, ThreeLocalFilesBecomeThreeUploadedPicturesInPickingOrder)
{
    storage.acceptUploads();
    // Three different widths, 300, 120 and 64, tie each picture in the document to its file, so a
    // mixed-up order would show.
    picker->files = {pictureFile("a.png", {300, 200}), pictureFile("b.jpg", {120, 90}), pictureFile("c.png", {64, 48})};
    openInsertionPage(paragraphJson("x") + "," + kPlaceholderJson + "," + paragraphJson("y"));
    clickPlaceholder({1});
    ImageSourceMenu* menu = openMenuAt({1});
    ASSERT_NE(menu, nullptr);
    auto* local = qobject_cast<LocalImageUploadTab*>(menu->content());
    ASSERT_NE(local, nullptr);
    // Capturing has to begin before the click, since the lines counted at the end are written
    // while the files are being inserted.
    test::ConsoleCapture console;
    QTest::mouseClick(local->button(), Qt::LeftButton);
    // Three uploads alone do not mean the work is done: the document changes after them, so the
    // wait also asks for a picture address in the blocks.
    test::pumpUntil([&] { return uploadedKeys().size() == 3 && blocks().find("cdn.example.com") != std::string::npos; });

    EXPECT_EQ(picker->offered, (QStringList{"jpg", "png", "jpeg", "gif", "webp", "bmp"}));
    EXPECT_TRUE(picker->askedMultiple);
    const auto keys = uploadedKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(blocks(), paragraphJson("x") + "," + uploadedImage(keys[0], 300) + "," + uploadedImage(keys[1], 120) + ","
                            + uploadedImage(keys[2], 64) + "," + paragraphJson("y"));
    EXPECT_EQ(placeholderAt({1}), nullptr);
    // The form of a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or
    // b. The extension is that of the picked file, png or jpg here.
    static const QRegularExpression uuidName(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.(png|jpg)$"));
    // The folder also holds the shown pictures, under names of their own.
    QStringList copies;
    for (const QString& file : cacheFiles()) {
        if (uuidName.match(file).hasMatch())
            copies << file;
    }
    EXPECT_EQ(copies.size(), 3);
    EXPECT_EQ(storage.toasts->errors, QStringList{});
    int lines = 0;
    // Counts a line when it has both the prefix and a resolution in the form printImageResolution
    // gives, so a file logged with "null" would not be counted.
    for (const QString& line : console.texts())
        lines += line.startsWith("插入本地图片: ") && line.contains("分辨率: {width: ") ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

// The picker's list is left empty. The menu closing is the sign that the answer has been dealt
// with, and one more round of events gives a late change the chance to show up.
TEST_F(ImageInsertionTest, ACancelledPickerChangesNothing)
{
    storage.acceptUploads();
    openInsertionPage(kPlaceholderJson);
    clickPlaceholder({0});
    auto* local = qobject_cast<LocalImageUploadTab*>(openMenuAt({0})->content());
    QTest::mouseClick(local->button(), Qt::LeftButton);
    test::pumpUntil([&] { return placeholderAt({0})->menu() == nullptr; });
    test::processPendingEvents();
    EXPECT_EQ(picker->asked, 1);
    EXPECT_EQ(blocks(), kPlaceholderJson);
    EXPECT_TRUE(uploadedKeys().empty());
    EXPECT_EQ(storage.toasts->errors, QStringList{});
}

TEST_F(ImageInsertionTest, OneFailedUploadInsertsNoneOfTheFiles)
{
    storage.acceptUploads();
    // Held by a shared pointer that the handler copies, so the count lives as long as the handler
    // does and the test can still read it at the end.
    auto puts = std::make_shared<std::atomic<int>>(0);
    server.handle("PUT", "/u1/*", [puts](const test::RecordedRequest&) {
        // Counts before comparing: the first PUT gets 200, the second 500, and a third would get
        // 200 again. The first file is thus stored and still must not appear in the document.
        return ++*puts == 2 ? test::Reply::empty(500) : test::Reply::empty(200);
    });
    openInsertionPage(kPlaceholderJson);
    const QStringList paths = {pictureFile("a.png"), pictureFile("b.png"), pictureFile("c.png")};
    test::ConsoleCapture console;
    // Calls the insertion directly and runs it to its end, so no polling is needed before the
    // checks.
    test::runTask(insertLocalImages(target(), idAt({0}), paths));
    EXPECT_EQ(blocks(), kPlaceholderJson);
    EXPECT_TRUE(storage.toasts->errors.contains("无法上传图片，请稍后再试。")) << storage.toasts->errors.join("|").toStdString();
    EXPECT_EQ(puts->load(), 2) << "the path stops at the failing file";
}

TEST_F(ImageInsertionTest, ALinkIsFetchedUnsignedUploadedAndThePlaceholderBecomesThePicture)
{
    storage.acceptUploads();
    serve("/img.example/a.png", {1920, 1080});
    openInsertionPage(kPlaceholderJson + "," + paragraphJson("y"));
    const QString placeholderId = idAt({0});
    clickPlaceholder({0});
    ImageSourceMenu* menu = openMenuAt({0});
    menu->selectTab(1);
    // The menu's content is the selected tab's widget, so the cast also proves that index 1 is the
    // link tab.
    auto* link = qobject_cast<EmbedImageLinkTab*>(menu->content());
    ASSERT_NE(link, nullptr);
    const QString address = server.url("/img.example/a.png").toString();
    auto* field = link->field()->editorWidget();
    QTest::keyClicks(field, address);
    QTest::mouseClick(link->button(), Qt::LeftButton);
    test::pumpUntil([&] { return !uploadedKeys().empty() && blocks().find("cdn.example.com") != std::string::npos; });

    // One request is enough: the width of 1920 and the uploaded copy are had without asking the
    // typed address a second time.
    const auto fetches = server.requestsTo("/img.example/a.png");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(fetches.front().query.empty()) << "fetched as typed, unsigned: " << fetches.front().target;
    ASSERT_EQ(uploadedKeys().size(), 1u);
    // The placeholder keeps its own align; the width is added.
    EXPECT_EQ(blocks(), imageBlockJson(R"({"url":"https://cdn.example.com/)" + uploadedKeys().front()
                                       + R"(","align":"center","width":1920})")
                            + "," + paragraphJson("y"));
    EXPECT_EQ(idAt({0}), placeholderId) << "the placeholder itself became the picture";
    EXPECT_EQ(storage.toasts->errors, QStringList{});
}

// Text that is no address gets one message, and an address whose picture cannot be had gets the
// other. The ftp case belongs to the second group, as isImageUrl accepts that protocol.
TEST_F(ImageInsertionTest, LinksThatCannotBeUsedLeaveThePlaceholder)
{
    storage.acceptUploads();
    server.reply("GET", "/img.example/gone.png", test::Reply::empty(404));
    server.reply("GET", "/img.example/broken.png", test::Reply::empty(500));
    openInsertionPage(kPlaceholderJson);
    const QString invalid = i18n("document.imageBlock.error.invalidImage");
    const QString failed = QStringLiteral("无法插入网络图片，请稍后再试。");
    struct Case {
        QString text;
        QString toast;
    };
    const std::vector<Case> cases = {
        {"", invalid},
        {"not a url", invalid},
        {"ftp://img.example/a.png", failed},
        {server.url("/img.example/gone.png").toString(), failed},
        {server.url("/img.example/broken.png").toString(), failed},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison below demands exactly one message from this
        // case and none left from the one before.
        storage.toasts->errors.clear();
        test::runTask(insertNetworkImage(target(), idAt({0}), c.text));
        EXPECT_EQ(storage.toasts->errors, QStringList{c.toast}) << c.text.toStdString();
        EXPECT_EQ(blocks(), kPlaceholderJson) << c.text.toStdString();
    }
    EXPECT_TRUE(uploadedKeys().empty()) << "the missing-image picture is never uploaded as the user's";
}

TEST_F(ImageInsertionTest, CloudPicturesAreDownloadedOnlyForTheirSize)
{
    // The server knows the storage domain's pictures by path alone, so the picture at u1/one.png
    // in that domain is answered here.
    serve("/u1/one.png", {800, 600});
    serve("/u1/two.png", {40, 30});
    openInsertionPage(kPlaceholderJson);
    clickPlaceholder({0});
    ImageSourceMenu* menu = openMenuAt({0});
    menu->selectTab(2);
    ASSERT_EQ(menu->content()->objectName(), "insertionGallery");
    // Hands over the object key and the full address, as a gallery would. The address goes into
    // the block as it is and nothing is uploaded; the download supplies the width of 800.
    library->picked(CloudImageChoice{{"u1/one.png"}, {"https://cdn.example.com/u1/one.png"}});
    waitForBlocks(imageBlockJson(R"({"url":"https://cdn.example.com/u1/one.png","width":800,"align":"center"})"));
    EXPECT_TRUE(uploadedKeys().empty());

    // Several at once go in together, in order.
    openInsertionPage(kPlaceholderJson);
    test::runTask(insertCloudImages(target(), idAt({0}),
                                    {"https://cdn.example.com/u1/one.png", "https://cdn.example.com/u1/two.png"}));
    EXPECT_EQ(blocks(), imageBlockJson(R"({"url":"https://cdn.example.com/u1/one.png","width":800,"align":"center"})") + ","
                            + imageBlockJson(R"({"url":"https://cdn.example.com/u1/two.png","width":40,"align":"center"})"));
}

TEST_F(ImageInsertionTest, ACloudPictureThatCannotBeFetchedInsertsNothing)
{
    // The answer breaks off after three bytes, so there is no picture to read a size from. The
    // placeholder must stay and one message must appear.
    server.replyCutOff("GET", "/u1/cut.png", "abc", 1000);
    openInsertionPage(kPlaceholderJson);
    test::runTask(insertCloudImages(target(), idAt({0}), {"https://cdn.example.com/u1/cut.png"}));
    EXPECT_EQ(blocks(), kPlaceholderJson);
    EXPECT_EQ(storage.toasts->errors, QStringList{"无法插入云空间图片，请稍后再试。"});
}

TEST_F(ImageInsertionTest, InsertImageNodeReplacesTheBlockByTheStoredPicture)
{
    openInsertionPage(paragraphJson("a") + "," + paragraphJson("ai") + "," + paragraphJson("b"));
    // A storage key is joined to the user's domain. The new block has an address but neither width
    // nor align, unlike pictures that come through the menu.
    EXPECT_TRUE(test::runTask(insertImageNode(*state->getNodeAtPath({1}), "u1/gen.png", *state)));
    EXPECT_EQ(blocks(), paragraphJson("a") + "," + imageBlockJson(R"({"url":"https://cdn.example.com/u1/gen.png"})") + ","
                            + paragraphJson("b"));

    // Without a storage domain the block stays and a warning says why.
    storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk"}})");
    test::ConsoleCapture console;
    // Uses the paragraph at {0}, because {1} has become a picture by now. A false result must
    // leave the block's type unchanged.
    EXPECT_FALSE(test::runTask(insertImageNode(*state->getNodeAtPath({0}), "u1/gen.png", *state)));
    EXPECT_EQ(state->getNodeAtPath({0})->type(), "paragraph");
    ASSERT_EQ(storage.toasts->warnings.size(), 1);
    EXPECT_TRUE(storage.toasts->warnings.front().startsWith("插入图片失败：")) << storage.toasts->warnings.front().toStdString();
    // Stops the test here if nothing was logged, since back() must not be called on an empty list.
    ASSERT_FALSE(console.texts().isEmpty());
    EXPECT_TRUE(console.texts().back().startsWith("插入图片节点失败: "));
}

TEST_F(ImageInsertionTest, InsertImageNodeTakesAFullAddressAsItIs)
{
    // No storage domain is needed for an address that is complete already.
    storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk"}})");
    openInsertionPage(paragraphJson("ai") + "," + paragraphJson("b"));
    EXPECT_TRUE(test::runTask(insertImageNode(*state->getNodeAtPath({0}), "http://img.example.com/g.png", *state)));
    // The path {1} still leads to the second paragraph, because the first call put one block in
    // the place of one block.
    EXPECT_TRUE(test::runTask(insertImageNode(*state->getNodeAtPath({1}), "https://img.example.com/h.png", *state)));
    EXPECT_EQ(blocks(), imageBlockJson(R"({"url":"http://img.example.com/g.png"})") + ","
                            + imageBlockJson(R"({"url":"https://img.example.com/h.png"})"));
    EXPECT_TRUE(storage.toasts->warnings.isEmpty());
}

// The size comes from the file's content, not its name: a text file called text.png gives no
// resolution, just like a file that does not exist.
TEST_F(ImageInsertionTest, AFileResolutionIsReadFromItsPicture)
{
    EXPECT_EQ(readImageFileResolution(pictureFile("p.png", {31, 17})), (ImageResolution{31, 17}));
    EXPECT_EQ(readImageFileResolution(files.filePath("missing.png")), std::nullopt);
    const QString text = files.filePath("text.png");
    test::writeFile(text, "not a picture");
    EXPECT_EQ(readImageFileResolution(text), std::nullopt);
    EXPECT_EQ(printImageResolution(ImageResolution{1920, 1080}), "{width: 1920, height: 1080}");
    EXPECT_EQ(printImageResolution(std::nullopt), "null");
}

} // namespace
} // namespace mofan
