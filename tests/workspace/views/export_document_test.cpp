/*
 * Exports documents to Word and PDF against a loopback server and checks the written files, the
 * proposed names, the toasts and the requests. Both formats take the same path: a name made from
 * the title is proposed to a chooser, pictures on the user's storage domain get signed addresses,
 * and the result is written to the chosen path. Word differs in that the server converts markdown
 * into the file, while the PDF is drawn locally with downloaded fonts. The signed-in user decides
 * which addresses are signed, so it has to be stored before any export.
 */
#include "workspace/views/export_document.h"

#include "core/launch/font_setup.h"
#include "kit/feedback/toast.h"
#include "platform/editor/model/editor_document.h"
#include "support/async.h"
#include "support/editor_fixtures.h"
#include "support/files.h"
#include "support/images.h"
#include "support/pdf_tools.h"
#include "support/scoped_download_settings.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWidget>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::blockJson;
using test::insertJson;
using test::runTask;

// The configured domain is what makes an address the user's own: pictures on h.example are signed,
// those on other hosts are left alone.
constexpr char kUser[] =
    R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://h.example"}})";

QByteArray systemFont(const char* path)
{
    return test::readFile(QString::fromLatin1(path));
}

// The members work as one environment: the storage signs the user in against the server, the
// window receives the toasts, and the directory takes the exported files.
class ExportDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storage.storeUser(kUser);
        // Signed addresses are built on this base, so the markdown sent for a picture on the
        // storage domain names the loopback server.
        downloads->storageBaseUrl = server.baseUrl();
        window.resize(800, 600);
        window.show();
    }

    // A heading, a bulleted list holding a picture on the storage domain, a
    // foreign picture and a table.
    static EditorDocument sampleDocument()
    {
        // The first picture is a child of the list item. An export has to go down into children to
        // find it, and in the markdown it stands one tab deep under "* item".
        return test::documentWith(
            blockJson("heading", insertJson("Export title"), R"(,"level":1)") + ","
            + blockJson("bulleted_list", insertJson("item"), "",
                        R"({"type":"image","data":{"url":"https://h.example/u1/pic.png","width":100}})")
            + "," + blockJson("paragraph", insertJson("粗体", R"({"bold":true})"))
            + R"(,{"type":"image","data":{"url":"https://other.example/x.png"}})");
    }

    // A paragraph and a table under it.
    static EditorDocument tableDocument()
    {
        // The first two arguments of a cell are its column and its row: (1, 0) is "Count", the
        // second heading, and (0, 1) is "apples", the first cell below the headings.
        return test::documentWith(
            blockJson("paragraph", insertJson("Stock")) + R"(,{"type":"table","children":[)"
            + test::tableCellJson(0, 0, insertJson("Kind")) + "," + test::tableCellJson(1, 0, insertJson("Count")) + ","
            + test::tableCellJson(0, 1, insertJson("apples")) + "," + test::tableCellJson(1, 1, insertJson("3"))
            + R"(],"data":{"colsLen":2,"rowsLen":2}})");
    }

    // Installed system fonts stand behind the two names the export asks for. DejaVu Sans has no
    // Chinese glyphs, so the CJK font is served under the second name to draw them. Both files
    // must exist on the machine running the tests.
    void serveExportFonts()
    {
        server.reply("GET", std::string("/fonts/") + kRegularFontFile,
                     test::Reply::text(systemFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").toStdString(), 200,
                                       "font/ttf"));
        server.reply("GET", std::string("/fonts/") + kEmojiFontFile,
                     test::Reply::text(systemFont("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc").toStdString(),
                                       200, "font/ttf"));
    }

    std::vector<std::string> imageUrls(const EditorDocument& document) const
    {
        std::vector<std::string> urls;
        // Goes through the nodes in document order, nested ones included, so the list item's
        // picture comes before the foreign one.
        for (const Node* node = document.first(); node; node = node->nextInDocumentOrder()) {
            if (node->type() == "image")
                urls.push_back(node->attribute("url").get<std::string>());
        }
        return urls;
    }

    // Finds the toasts that still exist under the window. They add up over several exports in one
    // test, so a count that stays the same means that no new one was shown.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (Toast* toast : window.findChildren<Toast*>())
            texts << toast->message();
        return texts;
    }

    // Chooses `path`, remembering the proposed name.
    SaveTargetChooser chooser(QString path)
    {
        // The coroutine uses `this` and `path` from the lambda object, not copies of its own, so
        // the chooser must outlive the task. A temporary passed inside the runTask(...) expression
        // does, as it lives until that expression ends.
        return [this, path](QString proposed) -> QCoro::Task<QString> {
            proposedNames << proposed;
            co_return path;
        };
    }

    // Members are built in this order and destroyed in reverse. The server must stay before the
    // storage, which is constructed from it.
    test::TestServer server;
    test::SignedInStorage storage{server};
    test::ScopedDownloadSettings downloads;
    QWidget window;
    QTemporaryDir dir;
    QStringList proposedNames;
};

TEST_F(ExportDocumentTest, FileNamesKeepLettersDigitsAndChineseUpToTwenty)
{
    // Spaces, ASCII and full-width punctuation, the accented é and the emoji are all dropped. The
    // limit counts what is left: the 25 letters from a to y are cut after t, the twentieth, while
    // "Hello世界2024版本" has 13 characters and stays whole.
    const struct {
        const char* title;
        const char* stem;
    } cases[] = {
        {"Hello, 世界! 2024 版本", "Hello世界2024版本"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
        {"（全角标点）：测试。", "全角标点测试"},
        {"", ""},
        {"!!! ???", ""},
        {"émoji 😀 ok", "mojiok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportFileName(QString::fromUtf8(c.title)), QString::fromUtf8(c.stem)) << c.title;
    EXPECT_EQ(exportFileName("") + "." + exportFileExtension(ExportFileType::pdf), ".pdf");
    EXPECT_EQ(exportFileExtension(ExportFileType::word), "docx");
}

TEST_F(ExportDocumentTest, OnlyAddressesOfTheStorageDomainAndBareKeysAreSigned)
{
    const QString signedUrl = runTask(signedImageUrl("https://h.example/a/b.png?x=1#f"));
    const QUrl url(signedUrl);
    EXPECT_EQ(url.path(), "/a/b.png") << signedUrl.toStdString();
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("OSSAccessKeyId"), "key-id");
    // The clock gives milliseconds and the signature wants seconds, valid for ten minutes more:
    // 1,000,000 ms would give 1000 + 600 = 1600.
    EXPECT_EQ(query.queryItemValue("Expires").toLongLong(), storage.clock->nowMs() / 1000 + 600);
    EXPECT_FALSE(query.hasQueryItem("x")) << "the address's own query plays no part";

    // A bare key has no host to compare. It is signed as a path on the storage, with a leading
    // slash added.
    EXPECT_EQ(QUrl(runTask(signedImageUrl("u1/c.png"))).path(), "/u1/c.png");
    EXPECT_EQ(runTask(signedImageUrl("https://other.example/a.png")), "https://other.example/a.png");
    // This host merely begins with the storage domain's text. Comparing by prefix would sign it,
    // so the whole host has to match.
    EXPECT_EQ(runTask(signedImageUrl("https://h.example.evil.com/a.png")), "https://h.example.evil.com/a.png");

    // Replaces the user by one without a configured domain; the same host that was signed above is
    // now returned unchanged.
    storage.storeUser(R"({"uuid":"u1","token":"t","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
    EXPECT_EQ(runTask(signedImageUrl("https://h.example/a.png")), "https://h.example/a.png")
        << "without a storage domain no web address is the user's";
}

TEST_F(ExportDocumentTest, WordFileIsWrittenFromTheServersReplyAndTheScreenKeepsItsAddresses)
{
    // The server sends the finished file as Base64 inside JSON, so the export must decode it
    // before writing.
    server.replyJson("POST", kExportWordPath,
                     {{"code", 0}, {"data", QByteArray("DOCX-BYTES").toBase64().toStdString()}, {"msg", "ok"}});
    const EditorDocument document = sampleDocument();
    const auto before = imageUrls(document);
    const QString path = dir.filePath("out.docx");

    runTask(exportDocument(&window, document, ExportFileType::word, "Hello, 世界! 2024 版本", chooser(path)));

    EXPECT_EQ(proposedNames, QStringList{"Hello世界2024版本.docx"});
    EXPECT_EQ(test::readFile(path), "DOCX-BYTES");
    EXPECT_EQ(toastTexts(), QStringList{"导出 Word 完成"});
    EXPECT_EQ(imageUrls(document), before) << "the document on screen keeps its own addresses";

    const std::string markdown = server.requestsTo(kExportWordPath).at(0).json()["content"].get<std::string>();
    // rfind with position 0 tests whether the text starts with the prefix. The comparison stops at
    // the "?" because the signature follows it.
    EXPECT_EQ(markdown.rfind("# Export title\n* item\n\t![](" + server.baseUrl().toStdString() + "/u1/pic.png?", 0), 0u)
        << markdown;
    // The ")" closes the signed address of the first picture. The foreign picture keeps its
    // address without any query.
    EXPECT_NE(markdown.find(")**粗体**\n![](https://other.example/x.png)"), std::string::npos) << markdown;
}

TEST_F(ExportDocumentTest, ATableGoesOutInItsMarkdownFormAndIsDrawnAsATable)
{
    server.replyJson("POST", kExportWordPath,
                     {{"code", 0}, {"data", QByteArray("DOCX").toBase64().toStdString()}, {"msg", "ok"}});
    runTask(exportDocument(&window, tableDocument(), ExportFileType::word, "表", chooser(dir.filePath("t.docx"))));
    // The first table row becomes the heading row, followed by the separator and the remaining
    // rows.
    EXPECT_EQ(server.requestsTo(kExportWordPath).at(0).json()["content"].get<std::string>(),
              "Stock\n|Kind|Count|\n|-|-|\n|apples|3|");

    serveExportFonts();
    const QString path = dir.filePath("t.pdf");
    // Downloading the fonts and drawing the pages gets a longer limit than the other exports here.
    runTask(exportDocument(&window, tableDocument(), ExportFileType::pdf, "表", chooser(path)), 30000);
    const QString text = test::pdfText(test::readFile(path));
    for (const char* cell : {"Stock", "Kind", "Count", "apples", "3"})
        EXPECT_TRUE(text.contains(QLatin1String(cell))) << cell << " in " << text.toStdString();
    // The markdown form puts a bar between cells, so a bar in the PDF's text would mean that the
    // table was printed as text.
    EXPECT_FALSE(text.contains(QLatin1Char('|'))) << "cells, not the markdown: " << text.toStdString();
}

TEST_F(ExportDocumentTest, RefusedOrCancelledWordExportWritesNothing)
{
    const QString path = dir.filePath("out.docx");
    // A code other than 0 refuses the conversion. The user sees the server's message in a toast,
    // and nothing is thrown.
    server.replyJson("POST", kExportWordPath, {{"code", 1}, {"data", nullptr}, {"msg", "内容过长"}});
    runTask(exportDocument(&window, sampleDocument(), ExportFileType::word, "t", chooser(path)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(toastTexts(), QStringList{"导出失败：内容过长"});

    server.clearRequests();
    runTask(exportDocument(&window, sampleDocument(), ExportFileType::word, "t", chooser(QString())));
    // The target is chosen before the server is asked, so cancelling costs no conversion.
    EXPECT_EQ(server.requestCount(kExportWordPath), 0u) << "cancelled in the save dialog";
    EXPECT_EQ(toastTexts().size(), 1);

    server.replyJson("POST", kExportWordPath, {{"code", 0}, {"data", "not base64 !!"}, {"msg", "ok"}});
    // An accepted reply that cannot be decoded is thrown to the caller, unlike a refusal. The file
    // must not exist afterwards, so decoding has to succeed before it is created.
    EXPECT_THROW(runTask(exportDocument(&window, sampleDocument(), ExportFileType::word, "t", chooser(path))),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ExportDocumentTest, PdfIsDrawnWithTheDownloadedFontsAndKeptForReview)
{
    serveExportFonts();
    const QString path = dir.filePath("out.pdf");

    runTask(exportDocument(&window, sampleDocument(), ExportFileType::pdf, "报告", chooser(path)), 30000);

    EXPECT_EQ(proposedNames, QStringList{"报告.pdf"});
    EXPECT_EQ(toastTexts(), QStringList{"导出 PDF 完成"});
    const QByteArray pdf = test::readFile(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Text taken from a PDF can hold compatibility forms of Chinese characters that look the same
    // but compare as different. Normalizing both sides makes them equal.
    const QString text = test::pdfText(pdf).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains("Export title")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("粗体").normalized(QString::NormalizationForm_KC)));

    const QImage page = test::pdfPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    // Leaves the drawn page in the working directory, where a person can look at it.
    page.save(QDir::current().filePath("export_pdf_review.png"));
    EXPECT_TRUE(QFile::exists(QDir(fontsDirectory()).filePath(kRegularFontFile)));

    // The fonts are kept: a second export downloads nothing.
    server.clearRequests();
    runTask(exportDocument(&window, sampleDocument(), ExportFileType::pdf, "报告", chooser(path)), 30000);
    EXPECT_EQ(server.requestCount(std::string("/fonts/") + kRegularFontFile), 0u);
}

TEST_F(ExportDocumentTest, AFontThatCannotBeDownloadedEndsThePdfExport)
{
    server.reply("GET", "/fonts/*", test::Reply::text("gone", 404));
    const QString path = dir.filePath("out.pdf");
    // A try block rather than EXPECT_THROW, because the message with the status code is checked
    // too.
    try {
        runTask(exportDocument(&window, sampleDocument(), ExportFileType::pdf, "t", chooser(path)));
        FAIL() << "the export must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "【字体下载失败】HTTP 状态码: 404");
    }
    // The fonts are needed before anything is written, so a failed download leaves no partial file
    // at the chosen path.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(toastTexts().isEmpty()) << "the caller reports it";
}

} // namespace
} // namespace mofan
