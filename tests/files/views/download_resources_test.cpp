// Downloading selected files into a folder: one by one, asking before a file
// is replaced, written whole or not at all, with a toast for every outcome.
#include "files/views/download_resources.h"

#include "core/state/run_detached.h"
#include "files/views/files_view_test_env.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "support/files.h"

#include <QDir>
#include <QLabel>
#include <QTest>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Runs downloadResources against the loopback server and a temporary folder, then checks what lies
// on disk and which toasts the window shows. The constructor scripts the folder picker and the
// replies for ids 1 and 2, and download() drives the coroutine while clicking through its
// overwrite questions. The tests then read the outcome back from the folder. Folder, window and
// server are shared with the running coroutine, so clashing files and changed replies have to be
// in place before download() is called.
class DownloadResourcesTest : public mofan::test::FilesViewTest {
protected:
    DownloadResourcesTest()
    {
        picker_->folder = folder_.path();
        server_.reply("GET", "/files/1", test::Reply::text("picture-bytes", 200, "image/png"));
        server_.reply("GET", "/files/2", test::Reply::text("new-pdf", 200, "application/pdf"));
        test::showActive(&window_);
    }

    // Starts the download; answers each overwrite question with the button
    // named, in turn, and returns the questions asked.
    QStringList download(const UserResourceList& resources, QStringList answers = {})
    {
        bool done = false;
        // Everything comes in as a parameter because a coroutine copies its parameters into its
        // own frame, while captures stay in the lambda object and end with it.
        auto run = [](QWidget* context, std::shared_ptr<FilePickerService> picker,
                      std::shared_ptr<AppCacheManager> manager, UserResourceList list, bool* finished) -> QCoro::Task<> {
            co_await downloadResources(context, picker, manager, list);
            *finished = true;
        };
        runDetached(run(&window_, picker_, cacheManager_, resources, &done));
        QStringList asked;
        while (!done) {
            DecisionDialog* dialog = nullptr;
            // Each pass waits for one of two things: the run has ended, or a question is on
            // screen. If neither comes in time the loop ends and the check of done below fails.
            if (!pumpUntil([&] {
                    dialog = shownDialog();
                    return done || dialog;
                }))
                break;
            if (done)
                break;
            asked << dialog->messageLabel()->text();
            EXPECT_EQ(dialog->titleLabel()->text(), "文件已存在");
            // Once the answers are used up the null string matches nothing, so Cancel is clicked.
            const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
            QTest::mouseClick(answer == "覆盖" ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
            // Without this wait the next pass could take the answered dialog for a new question
            // and use up another answer on it.
            pumpUntil([&] { return !shownDialog(); });
        }
        EXPECT_TRUE(done);
        return asked;
    }
    // The question on screen; closed ones may linger hidden for a moment.
    DecisionDialog* shownDialog() const
    {
        for (DecisionDialog* dialog : window_.findChildren<DecisionDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    QByteArray read(const QString& name) const
    {
        QFile file(QDir(folder_.path()).filePath(name));
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Hidden files are listed too, so a leftover with a dot name would show, and sorting by name
    // lets the tests compare whole lists.
    QStringList files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir folder_;
};

} // namespace

TEST_F(DownloadResourcesTest, AClashAsksAndCancelSkipsOnlyThatFile)
{
    ASSERT_TRUE(test::writeFile(QDir(folder_.path()).filePath("b.pdf"), "old"));
    // Only b.pdf clashes, so the single answer goes to it although a.png is first in the list.
    const QStringList asked = download({resource("1", "image", "a.png"), resource("2", "pdf", "b.pdf")}, {"取消"});

    EXPECT_EQ(asked, QStringList{"文件 'b.pdf' 已经存在，是否覆盖？"});
    EXPECT_EQ(read("a.png"), "picture-bytes");
    EXPECT_EQ(read("b.pdf"), "old");
    EXPECT_EQ(toasts(ToastType::info), QStringList{"已跳过 b.pdf"});
    EXPECT_EQ(toasts(ToastType::success), QStringList{"下载成功"});
    EXPECT_EQ(files(), (QStringList{"a.png", "b.pdf"})) << "no temporary file is left";
}

TEST_F(DownloadResourcesTest, OverwritingReplacesTheFileWhole)
{
    ASSERT_TRUE(test::writeFile(QDir(folder_.path()).filePath("b.pdf"), "old"));
    download({resource("2", "pdf", "b.pdf")}, {"覆盖"});
    EXPECT_EQ(read("b.pdf"), "new-pdf");
    EXPECT_EQ(files(), QStringList{"b.pdf"});

    // A copy that breaks off leaves the file as it was.
    server_.replyCutOff("GET", "/files/3", "half", 100, "application/pdf");
    ASSERT_TRUE(test::writeFile(QDir(folder_.path()).filePath("c.pdf"), "kept"));
    // No answers are given, so a question about c.pdf would be cancelled and end in a skip; the
    // error toast expected below comes from the broken transfer instead.
    download({resource("3", "pdf", "c.pdf"), resource("1", "image", "d.png")});
    EXPECT_EQ(read("c.pdf"), "kept");
    EXPECT_EQ(read("d.png"), "picture-bytes") << "the run goes on after a failure";
    const QStringList errors = toasts(ToastType::error);
    // Asserted, since the next line reads the first element.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("文件 c.pdf 下载失败: ")) << errors[0].toStdString();
    EXPECT_EQ(files(), (QStringList{"b.pdf", "c.pdf", "d.png"}));
}

TEST_F(DownloadResourcesTest, ServerNamesStayInsideTheChosenFolder)
{
    // Both kinds of slash count as separators and only the last part is kept, so "..\\..\\win.txt"
    // gives "win.txt"; ".." and "dir/" leave no usable name and give an empty one.
    const struct {
        const char* given;
        const char* written;
    } names[] = {
        {"a.png", "a.png"}, {"../up.txt", "up.txt"}, {"..\\..\\win.txt", "win.txt"},
        {"/etc/abs.txt", "abs.txt"}, {"..", ""}, {"dir/", ""},
    };
    for (const auto& n : names)
        EXPECT_EQ(downloadFileName(QString::fromUtf8(n.given)), QString::fromUtf8(n.written)) << n.given;

    download({resource("1", "image", "../up.png")});
    EXPECT_EQ(read("up.png"), "picture-bytes");
    EXPECT_FALSE(QFileInfo::exists(QDir(folder_.path()).filePath("../up.png")));
}

TEST_F(DownloadResourcesTest, ACancelledFolderPickerDoesNothing)
{
    // The scripted picker hands back its folder as it is, so an empty one plays the cancelled
    // dialog.
    picker_->folder.clear();
    download({resource("1")});
    // File 1 is served, so a download that started anyway would be counted here.
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(window_.findChildren<Toast*>().isEmpty());
}
