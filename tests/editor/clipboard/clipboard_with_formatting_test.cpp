/*
 * Runs copy and paste through the real clipboard, with a loopback server answering the uploads and
 * downloads. A test opens a document, puts one or more forms of content on the clipboard, runs the
 * paste task to its end and then compares the blocks, the requests the server saw, the toasts and
 * the log. The forms are tried from richest to plainest, and several tests check how one that
 * yields nothing gives way to the next. The clipboard is shared by the whole process, so a test
 * has to fill it before it pastes.
 */
#include "editor/clipboard/clipboard_with_formatting.h"

#include "core/cloud/image_cache_service.h"
#include "core/cloud/storage_image_url.h"
#include "platform/clipboard/editor_clipboard.h"
#include "platform/editor/state/editor_state.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/editor_fixtures.h"
#include "support/files.h"
#include "support/images.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// The domain here is the prefix of the picture URLs expected below, so the two must change
// together.
const char* kPasteStorageUser =
    R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://cdn.example.com"}})";

// A signed-in user whose storage domain is "https://cdn.example.com"; the
// loopback server stands in for the storage and the API.
class ClipboardWithFormattingTest : public ::testing::Test {
protected:
    // The user is stored before any test body runs, because uploads need the bucket, endpoint and
    // domain of the signed-in user.
    ClipboardWithFormattingTest() { storage.storeUser(QString::fromUtf8(kPasteStorageUser)); }

    // Replaces the editor of an earlier call, so a target taken before this points to a destroyed
    // state. paste() therefore asks for a new target each time.
    void open(const std::string& blocks, Selection selection) { state = editorWith(blocks, selection); }

    // The state is passed as a plain pointer. The owner is the object whose lifetime tells a
    // running paste whether its editor is still there.
    EditorPasteTarget target() { return EditorPasteTarget{state.get(), images, &owner}; }
    void paste() { runTask(pasteWithFormatting(target())); }

    // The object keys of the uploads, in order.
    std::vector<std::string> uploadedKeys() const
    {
        std::vector<std::string> keys;
        for (const auto& request : server.requests()) {
            // An upload is a PUT to the object's key, and dropping the leading slash turns
            // "/u1/k.png" into "u1/k.png". Requests of the whole test are counted, not just those
            // of the latest paste.
            if (request.method == "PUT")
                keys.push_back(request.path.substr(1));
        }
        return keys;
    }
    QStringList pastedFiles() const
    {
        const QString folder = runTask(images->cacheFolder());
        return QDir(folder).entryList(QDir::Files);
    }

    // Must come before the storage, which is built from it.
    TestServer server;
    SignedInStorage storage{server};
    std::shared_ptr<ImageCacheService> images = std::make_shared<ImageCacheService>();
    QObject owner;
    std::unique_ptr<EditorState> state;
};

void offer(const EditorClipboardData& data)
{
    writeEditorClipboard(data);
}

EditorClipboardData textAndHtml(const QString& text, const QString& html)
{
    EditorClipboardData data;
    data.plainText = text;
    data.html = html;
    return data;
}

std::string uploadedPictureJson(const std::string& key, int width)
{
    return R"({"type":"image","data":{"url":"https://cdn.example.com/)" + key + R"(","width":)" + std::to_string(width)
        + R"(,"align":"center"}})";
}

} // namespace

// A range from offset 1 in "abc" to offset 2 in "def" copies "bc" and "de". The same cut has to
// appear in the text, the HTML and the app's JSON, so that each program can take the form it
// understands.
TEST_F(ClipboardWithFormattingTest, CopyingARangeOffersTextHtmlAndTheBlocksInOneItem)
{
    open(paragraphJson("abc") + "," + paragraphJson("def"), Selection{{{0}, 1}, {{1}, 2}});
    ASSERT_TRUE(copyWithFormatting(*state));
    const QMimeData* item = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "bc\nde");
    EXPECT_TRUE(item->html().contains("bc")) << item->html().toStdString();
    EXPECT_EQ(item->data("io.tidewell.InAppJsonType").toStdString(),
              R"({"document":{"type":"page","children":[)" + paragraphJson("bc") + "," + paragraphJson("de") + "]}}");

    open(paragraphJson("abc"), caretAt({0}, 1));
    // Puts known content on the clipboard, so that the check below can tell a copy that did
    // nothing from one that emptied it.
    writeEditorClipboard(textAndHtml("kept", "<p>kept</p>"));
    EXPECT_FALSE(copyWithFormatting(*state)) << "a caret copies nothing";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// The language can come back through the app's JSON alone: the plain text holds just "x := 1", and
// no HTML is offered.
TEST_F(ClipboardWithFormattingTest, ACodeBlockComesBackWithItsLanguageWhileTheHtmlOffersNoCode)
{
    const std::string code = blockJson("code", insertJson("x := 1"), R"(,"language":"go")");
    open(code, Selection::single({0}, 0, 6));
    ASSERT_TRUE(copyWithFormatting(*state));
    const EditorClipboardData copied = readEditorClipboard();
    EXPECT_EQ(copied.plainText, "x := 1");
    EXPECT_EQ(copied.html, std::nullopt) << "other programs take the code as plain text";

    open(paragraphJson("") + "," + paragraphJson("end"), caretAt({0}, 0));
    paste();
    EXPECT_EQ(blocksOf(*state), code + "," + paragraphJson("end"));
}

// Each case pastes at the caret between "x" and "y", so the result shows both which form was used
// and that it joined the text around it. The forms carry different words, "from app", "from html"
// and "plain", to tell them apart. In the bold case the plain tail " text" merges with "y" into
// one insert.
TEST_F(ClipboardWithFormattingTest, PasteTakesTheRichestFormInOrder)
{
    struct Case {
        const char* what;
        EditorClipboardData offered;
        std::string expected;
    };
    EditorClipboardData emptyPage = textAndHtml("plain", "<p>from html</p>");
    emptyPage.inAppJson = R"({"document":{"type":"page","children":[]}})";
    EditorClipboardData inApp = textAndHtml("plain", "<p>from html</p>");
    inApp.inAppJson = QString::fromStdString(R"({"document":{"type":"page","children":[)" + paragraphJson("from app") + "]}}");
    const std::vector<Case> cases = {
        {"the app's blocks first", inApp, paragraphJson("xfrom appy")},
        {"a page without blocks falls through to the HTML", emptyPage, paragraphJson("xfrom htmly")},
        {"a browser's HTML before its text", textAndHtml("bold text", "<p><b>bold</b> text</p>"),
         paragraphBlockJson(insertJson("x") + "," + insertJson("bold", R"({"bold":true})") + "," + insertJson(" texty"))},
        {"HTML of empty paragraphs falls through to the text", textAndHtml("plain", "<p></p><p></p>"),
         paragraphJson("xplainy")},
    };
    for (const Case& c : cases) {
        open(paragraphJson("xy"), caretAt({0}, 1));
        offer(c.offered);
        paste();
        EXPECT_EQ(blocksOf(*state), c.expected) << c.what;
    }
}

// A failure in the app's JSON doesn't end the paste. With no HTML on offer, the plain text is next
// in line.
TEST_F(ClipboardWithFormattingTest, UnreadableAppJsonIsLoggedAndTheTextPasted)
{
    open(paragraphJson(""), caretAt({0}, 0));
    EditorClipboardData data;
    data.plainText = "words";
    data.inAppJson = "{broken";
    offer(data);
    ConsoleCapture console;
    paste();
    EXPECT_EQ(blocksOf(*state), paragraphJson("words"));
    ASSERT_EQ(console.texts().size(), 1);
    EXPECT_TRUE(console.texts().front().contains("Failed to paste in app json: {broken, error: "));
}

TEST_F(ClipboardWithFormattingTest, APastedPictureIsUploadedAndShownAtItsPixelWidth)
{
    storage.acceptUploads();
    // The cache folder of the unit-test environment outlives a run.
    const QStringList filesBefore = pastedFiles();
    struct Case {
        std::string blocks;
        Selection caret;
        // A function rather than a string, because the picture's key is known only after its
        // upload.
        std::function<std::string(const std::string& picture)> expected;
    };
    const std::vector<Case> cases = {
        {paragraphJson("") + "," + paragraphJson("next"), caretAt({0}, 0),
         [](const std::string& picture) { return picture + "," + paragraphJson("next"); }},
        {paragraphJson("ab") + "," + paragraphJson("next"), caretAt({0}, 1),
         [](const std::string& picture) { return paragraphJson("ab") + "," + picture + "," + paragraphJson("next"); }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        open(cases[i].blocks, cases[i].caret);
        EditorClipboardData data;
        data.image = EditorClipboardImage{"png", pngOf(Qt::darkCyan, QSize(640, 480))};
        offer(data);
        paste();
        const auto keys = uploadedKeys();
        // The server keeps the requests of the first case, so case i expects i + 1 uploads, and
        // the last key belongs to the current paste. The assertion also guards back() against an
        // empty list.
        ASSERT_EQ(keys.size(), i + 1);
        EXPECT_EQ(blocksOf(*state), cases[i].expected(uploadedPictureJson(keys.back(), 640)));
    }
    QStringList files = pastedFiles();
    for (const QString& file : filesBefore)
        files.removeAll(file);
    // Both cases paste the same picture and still leave two files, so each paste gets a file name
    // of its own.
    ASSERT_EQ(files.size(), 2);
    // The form of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
    // 9, a or b.
    static const QRegularExpression uuidPng(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.png$"));
    for (const QString& file : files)
        EXPECT_TRUE(uuidPng.match(file).hasMatch()) << file.toStdString();
    EXPECT_TRUE(runTask(images->cacheFolder()).endsWith("/tidewell_image_cache"));
    EXPECT_EQ(storage.toasts->errors, QStringList{});
}

// The picture is given up before anything is sent, and the text offered beside it is pasted
// instead.
TEST_F(ClipboardWithFormattingTest, AnUndecodablePictureIsLoggedAndTheTextPasted)
{
    storage.acceptUploads();
    open(paragraphJson(""), caretAt({0}, 0));
    EditorClipboardData data;
    data.plainText = "words";
    data.image = EditorClipboardImage{"png", QByteArray("not a picture")};
    offer(data);
    ConsoleCapture console;
    paste();
    EXPECT_EQ(blocksOf(*state), paragraphJson("words"));
    EXPECT_EQ(console.texts().filter("获取图片分辨率失败").size(), 2) << "once reading, once pasting";
    EXPECT_TRUE(uploadedKeys().empty());
}

TEST_F(ClipboardWithFormattingTest, ARefusedUploadInsertsNothing)
{
    // The check before the upload answers with code 1, so no object key is given out. The user
    // sees a toast, the log gets one entry and the empty paragraph stays in place.
    server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 1}, {"data", nullptr}, {"msg", "满了"}});
    open(paragraphJson(""), caretAt({0}, 0));
    EditorClipboardData data;
    data.image = EditorClipboardImage{"png", pngOf(Qt::red, QSize(4, 4))};
    offer(data);
    ConsoleCapture console;
    paste();
    EXPECT_EQ(blocksOf(*state), paragraphJson(""));
    EXPECT_EQ(storage.toasts->errors, QStringList{"云空间容量不足，无法上传文件"});
    EXPECT_EQ(console.texts().filter("cannot copy image file").size(), 1) << console.texts().join("\n").toStdString();
}

// The HTML holds three pictures: one in the user's own storage, one that can't be fetched and one
// from elsewhere. The failed one is left out without stopping the others, so two uploads follow,
// in the order of the document.
TEST_F(ClipboardWithFormattingTest, PicturesInPastedHtmlAreFetchedUploadedAndTheUnreachableLeftOut)
{
    storage.acceptUploads();
    server.reply("GET", "/u1/pic.png", Reply::text(pngOf(Qt::green).toStdString(), 200, "image/png"));
    // These bytes are no real JPEG. That is enough here, because a picture from HTML is inserted
    // without a width.
    server.reply("GET", "/outside/ok.jpg", Reply::text("jpeg bytes", 200, "image/jpeg"));
    const QString html = "<p>a</p><img src=\"https://cdn.example.com/u1/pic.png\"><img src=\"" + server.baseUrl()
        + "/outside/missing.png\"><img src=\"" + server.baseUrl() + "/outside/ok.jpg\">";
    open(paragraphJson(""), caretAt({0}, 0));
    offer(textAndHtml("a", html));
    paste();

    const auto keys = uploadedKeys();
    ASSERT_EQ(keys.size(), 2u);
    // Unlike uploadedPictureJson(), this has no width field.
    const auto picture = [](const std::string& key) {
        return R"({"type":"image","data":{"url":"https://cdn.example.com/)" + key + R"(","align":"center"}})";
    };
    EXPECT_EQ(blocksOf(*state), paragraphJson("a") + "," + picture(keys[0]) + "," + picture(keys[1]));
    const auto own = server.requestsTo("/u1/pic.png");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(own.front().target.find("Signature="), std::string::npos) << "the user's storage is read signed";
    const auto outside = server.requestsTo("/outside/ok.jpg");
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside.front().target, "/outside/ok.jpg") << "other pictures are fetched as they are";
    EXPECT_EQ(server.requestsTo("/outside/missing.png").size(), 1u);
}

// The refusal ends the paste: the word "text" offered beside the HTML isn't inserted as a
// substitute.
TEST_F(ClipboardWithFormattingTest, OnePastedPictureInsideANonEmptyParagraphInsertsNothing)
{
    storage.acceptUploads();
    server.reply("GET", "/u1/pic.png", Reply::text(pngOf(Qt::green).toStdString(), 200, "image/png"));
    open(paragraphJson("ab"), caretAt({0}, 1));
    offer(textAndHtml("text", "<img src=\"https://cdn.example.com/u1/pic.png\">"));
    paste();
    EXPECT_EQ(blocksOf(*state), paragraphJson("ab"));
}

TEST_F(ClipboardWithFormattingTest, APasteWhoseEditorWentTouchesNothing)
{
    storage.acceptUploads();
    open(paragraphJson(""), caretAt({0}, 0));
    EditorClipboardData data;
    data.image = EditorClipboardImage{"png", pngOf(Qt::red, QSize(4, 4))};
    offer(data);
    // Hides the fixture's owner, which lives as long as the test. The task is created while this
    // one exists and runs to its end after it is gone. The state stays alive on purpose, so that
    // the check can still read the blocks.
    auto owner = std::make_unique<QObject>();
    auto task = pasteWithFormatting(EditorPasteTarget{state.get(), images, owner.get()});
    owner.reset();
    runTask(std::move(task));
    EXPECT_EQ(blocksOf(*state), paragraphJson(""));
}

// A user without configs, or with configs that lack the domain, gives nullopt rather than an empty
// string.
TEST_F(ClipboardWithFormattingTest, StorageDomainComesFromTheSignedInUser)
{
    struct Case {
        const char* user;
        std::optional<QString> domain;
    };
    const std::vector<Case> cases = {
        {kPasteStorageUser, QStringLiteral("https://cdn.example.com")},
        {R"({"uuid":"u1","token":"t","configs":{"aliyun_bucket":"bk"}})", std::nullopt},
        {R"({"uuid":"u1","token":"t"})", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        storage.storeUser(QString::fromUtf8(c.user));
        EXPECT_EQ(runTask(currentStorageDomain()), c.domain) << c.user;
    }
}

// The same file is first uploaded with success, so the two failures after it can't be blamed on
// the file. Each failure then takes away one thing: first the domain, then the object key.
TEST_F(ClipboardWithFormattingTest, UploadGivesNothingWithoutKeyOrDomain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    writeFile(file, pngOf(Qt::red));

    storage.acceptUploads();
    const auto url = runTask(uploadAndGetPublicUrl(images, file));
    ASSERT_EQ(uploadedKeys().size(), 1u);
    EXPECT_EQ(url, QString::fromStdString("https://cdn.example.com/" + uploadedKeys().front()));

    storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
    EXPECT_EQ(runTask(uploadAndGetPublicUrl(images, file)), std::nullopt) << "no domain";

    // Brings the domain back, so that the refused check is the one cause left for the missing URL.
    storage.storeUser(QString::fromUtf8(kPasteStorageUser));
    server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 1}, {"data", nullptr}, {"msg", "满了"}});
    EXPECT_EQ(runTask(uploadAndGetPublicUrl(images, file)), std::nullopt) << "no key";
}
