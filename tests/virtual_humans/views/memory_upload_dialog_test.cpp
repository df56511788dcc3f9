// Adding memory through the upload dialog against the loopback server, with
// the user's file choices scripted: the size limit, duplicates, a pasted text
// as a file of its own, uploads one after another that stop at the first
// failure, and files dropped on the section's upload panel.
#include "virtual_humans/views/memory_upload_dialog.h"

#include "virtual_humans/models/memory_upload_rules.h"
#include "virtual_humans/views/memory_upload_panel.h"

#include "core/cloud/image_cache_service.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/themed_frame.h"
#include "platform/files/file_picker_service.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/signed_in_storage.h"
#include "virtual_humans/memory_upload_routes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// Answers the file dialog as the user would, one answer per opening.
class ScriptedPicker : public FilePickerService {
public:
    // Notes the filter and the multiple flag of the latest opening, then hands out the next
    // scripted answer. With no answer queued it returns an empty list, which is also how a test
    // plays a cancelled dialog.
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        askedExtensions = extensions;
        askedMultiple = multiple;
        // takeFirst() must not run on an empty list, so the emptiness check comes first.
        QStringList chosen = answers.isEmpty() ? QStringList() : answers.takeFirst();
        co_return chosen;
    }
    // Used up from the front; choose() appends one entry right before the click that opens the
    // dialog.
    QList<QStringList> answers;
    QStringList askedExtensions;
    bool askedMultiple = false;
};

// The process's temporary folder for one test, so what is left in it can be seen.
class ScopedTempFolder {
public:
    // The initialisers read TMPDIR before the body overwrites it. The separate flag is needed
    // because qgetenv() returns an empty array both for an unset variable and for one set to
    // nothing.
    explicit ScopedTempFolder(const QString& path)
        : previous_(qgetenv("TMPDIR")), hadPrevious_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", path.toUtf8());
    }
    // Puts back the old value, or removes the variable if there was none, so later tests in the
    // same process get the folder they would have had.
    ~ScopedTempFolder()
    {
        if (hadPrevious_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray previous_;
    bool hadPrevious_;
};

// Runs the dialog as its callers do, as a coroutine awaited over a host window, with the server's
// routes and the file picker under the test's control. A test calls open(), then choose() or the
// paste field, then clickUpload(), and reads closed_, result_, the toasts and the requests the
// server recorded.
class UploadDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The routes share refusedName_, so a test can change which file is refused at any time
        // after set-up.
        replyMemoryUploadRoutes(server_, refusedName_);
        host_ = std::make_unique<ThemedFrame>();
        host_->resize(900, 700);
        showActive(host_.get());
    }
    // The window goes while the server, picker and storage still exist, and the events it leaves
    // behind are processed before those members are destroyed.
    void TearDown() override
    {
        host_.reset();
        processPendingEvents();
    }

    // Starts the dialog's coroutine and lets the window build it. Exactly one dialog must be
    // found, so a test that opens twice has to close the first one. A failed ASSERT here returns
    // from this helper alone.
    void open()
    {
        closed_ = false;
        task_ = run(this);
        processPendingEvents();
        const auto dialogs = host_->findChildren<MemoryUploadDialog*>();
        ASSERT_EQ(dialogs.size(), 1);
        dialog_ = dialogs.front();
    }
    // Static with a plain pointer, so the coroutine's frame holds its own copy of the argument.
    // result_ is written before closed_, which means a test that has seen closed_ can read
    // result_.
    static QCoro::Task<> run(UploadDialogTest* test)
    {
        test->result_ = co_await showMemoryUploadDialog(QStringLiteral("vh-9"), test->parts(), test->host_.get());
        test->closed_ = true;
    }

    // A file of `size` bytes in the test's folder.
    QString file(const QString& name, qint64 size, const QByteArray& content = {})
    {
        // resize() sets the final length without writing the bytes, which keeps the 15 MB files
        // cheap. The larger of the two lengths wins: size 0 with "甲" gives its 3 bytes, size 3
        // without content gives a 3-byte file.
        const QString path = files_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.resize(std::max<qint64>(size, content.size()));
        return path;
    }
    // The answer is queued before the click, since the click is what makes the picker take one.
    void choose(QAbstractButton* button, QStringList paths)
    {
        picker_->answers.append(paths);
        QTest::mouseClick(button, Qt::LeftButton);
        processPendingEvents();
    }
    // Presses upload and returns once the run has ended, either with the dialog closed or with it
    // idle again after a failure.
    void clickUpload()
    {
        ASSERT_TRUE(dialog_->uploadButton()->isEnabled());
        QTest::mouseClick(dialog_->uploadButton(), Qt::LeftButton);
        processPendingEvents();
        // A quick run may already be over after the first round of events, so a closed dialog, a
        // running upload or a toast each count as proof that the click did something.
        EXPECT_TRUE(closed_ || dialog_->isUploading() || !toasts().isEmpty());
        // closed_ is tested first, so dialog_ is not touched once the coroutine has reported the
        // closing.
        ASSERT_TRUE(pumpUntil([&] { return closed_ || !dialog_->isUploading(); }));
        processPendingEvents();
    }
    QStringList toasts() const { return mofan::test::visibleToasts(host_.get()); }
    // The cloud storage and the scripted file dialog; the documents are not listed here.
    MemoryScreenParts parts() const
    {
        MemoryScreenParts parts;
        parts.storage = cloud_;
        parts.filePicker = picker_;
        return parts;
    }
    // Names in the order the create requests arrived, refused ones included.
    std::vector<std::string> createdNames() const { return createdMemoryNames(server_); }

    ConsoleCapture console_; // the storage client's request log
    TestServer server_;
    // Built from server_, so it has to stay declared after it.
    SignedInStorage storage_{server_};
    std::shared_ptr<ScriptedPicker> picker_ = std::make_shared<ScriptedPicker>();
    std::shared_ptr<ImageCacheService> cloud_ = std::make_shared<ImageCacheService>();
    QTemporaryDir files_;
    std::unique_ptr<ThemedFrame> host_;
    // Not owned: the dialog is a child of host_, and this pointer is of use only until the dialog
    // closes.
    MemoryUploadDialog* dialog_ = nullptr;
    QCoro::Task<> task_;
    bool closed_ = false;
    bool result_ = false;
    std::shared_ptr<RefusedMemoryFile> refusedName_ = std::make_shared<RefusedMemoryFile>();
};

} // namespace

// The limit itself is still allowed: a file of exactly kMemoryUploadLimit bytes is listed, one
// byte more is left out with a toast that names it.
TEST_F(UploadDialogTest, FilesOverFifteenMebibytesAreDroppedAndANameIsListedOnce)
{
    open();
    EXPECT_FALSE(dialog_->uploadButton()->isEnabled()) << "nothing chosen yet";
    const QString atLimit = file("恰好.pdf", kMemoryUploadLimit);
    const QString over = file("太大.pdf", kMemoryUploadLimit + 1);
    choose(dialog_->chooseButton(), {atLimit, over});
    // The comparison covers the order of the extensions as well as their set.
    EXPECT_EQ(picker_->askedExtensions, QStringList({"txt", "markdown", "mdx", "pdf", "html", "xlsx", "xls", "docx",
                                                     "csv", "md", "htm"}));
    EXPECT_TRUE(picker_->askedMultiple);
    EXPECT_EQ(dialog_->fileRows(), QStringList({"恰好.pdf 15.0 MB"}));
    EXPECT_EQ(toasts(), QStringList({"太大.pdf 超过15MB限制，已自动过滤"}));
    EXPECT_EQ(dialog_->chosenCountText()->text(), "已选择 1 个文件");

    const QString notes = file("notes.md", 2048);
    // The file at the limit is chosen a second time and keeps its single row, while the new one is
    // added behind it; 2048 bytes read as 2.0 KB.
    choose(dialog_->addMoreButton(), {atLimit, notes});
    EXPECT_EQ(dialog_->fileRows(), QStringList({"恰好.pdf 15.0 MB", "notes.md 2.0 KB"}));
    EXPECT_TRUE(dialog_->uploadButton()->isEnabled());

    choose(dialog_->addMoreButton(), {});
    EXPECT_EQ(dialog_->fileRows().size(), 2) << "a cancelled choice changes nothing";

    // Taking away the last row brings back the first choose button, unlike a choice whose files
    // were all too large, which leaves a list of 0 files.
    dialog_->removeFile("恰好.pdf");
    dialog_->removeFile("notes.md");
    processPendingEvents();
    EXPECT_TRUE(dialog_->chooseButton()->isVisible()) << "back to the empty tab";
    EXPECT_FALSE(dialog_->uploadButton()->isEnabled());
}

// Here the choice was not cancelled, so the dialog moves on to the list although nothing passed
// the limit. Each dropped file gets its own toast, and the count of 0 keeps the upload button
// disabled.
TEST_F(UploadDialogTest, OnlyTooLargeFilesLeaveAnEmptyListThatCannotBeUploaded)
{
    open();
    choose(dialog_->chooseButton(), {file("a.txt", kMemoryUploadLimit + 1), file("b.txt", kMemoryUploadLimit + 7)});
    EXPECT_EQ(dialog_->chosenCountText()->text(), "已选择 0 个文件");
    EXPECT_EQ(toasts().size(), 2);
    EXPECT_FALSE(dialog_->uploadButton()->isEnabled());
}

// The middle of three files is refused, so a single run shows a success, a failure and a file that
// is never reached.
TEST_F(UploadDialogTest, FilesUploadInOrderAndTheFirstFailureStopsTheRest)
{
    open();
    refusedName_->set("二.txt");
    choose(dialog_->chooseButton(), {file("一.txt", 0, "甲"), file("二.txt", 3), file("三.txt", 3)});
    clickUpload();

    EXPECT_EQ(createdNames(), (std::vector<std::string>{"一.txt", "二.txt"})) << "the third is not tried";
    const Json first = server_.requestsTo(kMemoryCreateDocumentPath).front().json();
    EXPECT_EQ(first["resource_id"], "f-一.txt");
    EXPECT_EQ(first["virtual_human_id"], "vh-9");
    // "甲" is E7 94 B2 in UTF-8, that is 231, 148, 178; the content travels as a JSON array of byte
    // values.
    EXPECT_EQ(first["upload_dify_file"], Json::array({231, 148, 178})) << "the file's bytes";
    EXPECT_EQ(server_.requestsTo(kMemoryCreateDocumentPath).front().header("Authorization"), "tok-1") << "the user's token";
    EXPECT_EQ(toasts(), QStringList({"上传失败"}));
    EXPECT_FALSE(closed_) << "the dialog stays open";
    // The file that did go up keeps its row too, so the next attempt starts from the whole list.
    EXPECT_EQ(dialog_->fileRows().size(), 3);
    EXPECT_FALSE(dialog_->isUploading());
    EXPECT_TRUE(dialog_->uploadButton()->isEnabled());
    EXPECT_TRUE(dialog_->cancelButton()->isEnabled());

    // An empty name refuses nothing. The recorded requests are cleared so that the names below
    // come from the second run alone, which sends the first file again.
    refusedName_->set({});
    server_.clearRequests();
    clickUpload();
    EXPECT_EQ(createdNames(), (std::vector<std::string>{"一.txt", "二.txt", "三.txt"}));
    EXPECT_TRUE(closed_);
    EXPECT_TRUE(result_);
    EXPECT_TRUE(toasts().contains("上传成功"));
}

TEST_F(UploadDialogTest, APastedTextIsUploadedAsAFileOfItsOwnThatIsRemovedAfterwards)
{
    QTemporaryDir temp;
    ScopedTempFolder scopedTemp(temp.path());
    // The refused upload comes first and the accepted one second, because the temporary file has
    // to disappear after either outcome.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        server_.clearRequests();
        open();
        QTest::mouseClick(dialog_->tabButton(MemoryUploadDialog::Tab::text), Qt::LeftButton);
        QWidget* editor = dialog_->pasteField()->editorWidget();
        // The key event carries the text itself, so the field receives it as typing without a
        // keyboard layout or input method.
        QKeyEvent spaces(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("   "));
        QApplication::sendEvent(editor, &spaces);
        EXPECT_FALSE(dialog_->uploadButton()->isEnabled()) << "blanks only";
        QKeyEvent text(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("我的记忆 "));
        QApplication::sendEvent(editor, &text);

        // The refusal goes by file name, so the name has to be worked out before the click, from
        // the test's clock.
        const std::string name = "memory_" + std::to_string(storage_.clock->nowMs()) + ".txt";
        refusedName_->set(accepted ? "" : name);
        clickUpload();

        ASSERT_EQ(createdNames().size(), 1u);
        const std::string sent = createdNames().front();
        EXPECT_TRUE(QRegularExpression("^memory_\\d+\\.txt$").match(QString::fromStdString(sent)).hasMatch()) << sent;
        EXPECT_EQ(server_.requestsTo("/api/v1/add-resource").front().json()["filename"], sent) << "no folder part";
        const Json bytes = server_.requestsTo(kMemoryCreateDocumentPath).front().json()["upload_dify_file"];
        // The field holds three blanks, four characters and one more blank. The four characters
        // take 3 bytes each in UTF-8, so 12 bytes are expected.
        EXPECT_EQ(bytes.size(), QStringLiteral("我的记忆").toUtf8().size()) << "the text without surrounding blanks";
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << "nothing is left behind";
        EXPECT_EQ(closed_, accepted);
        if (!accepted) {
            EXPECT_EQ(toasts(), QStringList({"上传失败"}));
            // The refused pass leaves its dialog open; it must be closed here, or open() would
            // find two dialogs in the next pass.
            QTest::mouseClick(dialog_->closeButton(), Qt::LeftButton);
            processPendingEvents();
            ASSERT_TRUE(pumpUntil([&] { return closed_; }));
            EXPECT_FALSE(result_) << "closed without a result";
        } else {
            EXPECT_TRUE(result_);
        }
    }
}

// The refusal comes from the storage's space check, a step ahead of the create request, so no
// document request may reach the server.
TEST_F(UploadDialogTest, ACloudSpaceThatRefusesStopsBeforeTheServerIsAsked)
{
    // Set after SetUp() has installed its routes, so that the check answers with code 1 for this
    // test.
    server_.replyJson("POST", "/api/v1/add-resource-check", {{"code", 1}, {"data", nullptr}, {"msg", "空间不足"}});
    open();
    choose(dialog_->chooseButton(), {file("a.txt", 3)});
    clickUpload();
    EXPECT_TRUE(createdNames().empty());
    EXPECT_EQ(toasts(), QStringList({"上传失败"}));
    EXPECT_FALSE(closed_);
}

TEST_F(UploadDialogTest, ThePanelsButtonOpensTheDialogAndOnlyAnUploadAsksForAReload)
{
    int reloads = 0;
    auto* panel = new MemoryUploadPanel(QStringLiteral("vh-9"), parts(), [&] { ++reloads; });
    auto* column = new QVBoxLayout(host_.get());
    // The layout makes the panel a child of host_, which deletes it in TearDown().
    column->addWidget(panel);
    processPendingEvents();
    EXPECT_EQ(panel->uploadButton()->params().text, "上传文件或文本");

    // Closing without an upload comes first and must leave the counter at 0; the upload after it
    // raises it to 1.
    for (const bool upload : {false, true}) {
        QTest::mouseClick(panel->uploadButton(), Qt::LeftButton);
        processPendingEvents();
        auto* dialog = host_->findChild<MemoryUploadDialog*>();
        ASSERT_NE(dialog, nullptr);
        if (upload) {
            dialog->showTab(MemoryUploadDialog::Tab::text);
            dialog->pasteField()->controller()->setText(QStringLiteral("一段记忆"));
            QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        }
        // Waits until the dialog has left the window's children, since findChild() in the next
        // pass could otherwise return the old one.
        ASSERT_TRUE(pumpUntil([&] { return host_->findChild<MemoryUploadDialog*>() == nullptr; }));
        processPendingEvents();
        EXPECT_EQ(reloads, upload ? 1 : 0);
    }
    EXPECT_EQ(createdNames().size(), 1u);
}

TEST_F(UploadDialogTest, FilesDroppedOnThePanelAreUploadedAtOnceAndOnlyLocalFilesAreTaken)
{
    int reloads = 0;
    auto* panel = new MemoryUploadPanel(QStringLiteral("vh-9"), parts(), [&] { ++reloads; });
    auto* column = new QVBoxLayout(host_.get());
    column->addWidget(panel);
    processPendingEvents();
    EXPECT_TRUE(panel->acceptDrops());
    // What a drag of `urls` over the panel is offered and what dropping them does.
    auto drop = [&](const QList<QUrl>& urls) {
        // The mime data lives only for this call, while the uploads go on after it, so the panel
        // has to take the paths during the drop.
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at = panel->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Cleared beforehand, so the returned value is true only if handling the event accepted
        // it. The drop is sent even after a refused enter, which checks that the drop handler
        // filters by itself.
        enter.setAccepted(false);
        QApplication::sendEvent(panel, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        dropped.setAccepted(false);
        QApplication::sendEvent(panel, &dropped);
        processPendingEvents();
        return enter.isAccepted();
    };

    // Nothing local: an address, a folder, a file that is not there.
    EXPECT_FALSE(drop({QUrl("https://example.com/a.txt"), QUrl::fromLocalFile(files_.path()),
                       QUrl::fromLocalFile(files_.filePath("没有.txt"))}));
    EXPECT_TRUE(server_.requestsTo(kMemoryCreateDocumentPath).empty());
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(reloads, 0);

    // Local files go up one after another, an address beside them is left out.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(file("甲.txt", 0, "甲")), QUrl("https://example.com/b.txt"),
                      QUrl::fromLocalFile(file("乙.md", 3))}));
    // One reload for the whole drop of two files, not one per file.
    ASSERT_TRUE(pumpUntil([&] { return reloads == 1; }));
    EXPECT_EQ(createdNames(), (std::vector<std::string>{"甲.txt", "乙.md"}));
    const Json first = server_.requestsTo(kMemoryCreateDocumentPath).front().json();
    EXPECT_EQ(first["virtual_human_id"], "vh-9");
    EXPECT_EQ(first["upload_dify_file"], Json::array({231, 148, 178}));
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(host_->findChild<MemoryUploadDialog*>(), nullptr) << "no dialog for a drop";

    // A refused file says so and asks for no reload; one too large is left out as the dialog does.
    server_.clearRequests();
    refusedName_->set("丙.txt");
    // The server refuses the first file and the size limit stops the second, so both messages
    // appear but a single create request is recorded.
    drop({QUrl::fromLocalFile(file("丙.txt", 3)), QUrl::fromLocalFile(file("太大.pdf", kMemoryUploadLimit + 1))});
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("上传失败"); }));
    EXPECT_TRUE(toasts().contains("太大.pdf 超过15MB限制，已自动过滤"));
    EXPECT_EQ(createdNames(), (std::vector<std::string>{"丙.txt"}));
    // Still the 1 from the earlier drop.
    EXPECT_EQ(reloads, 1);
}
