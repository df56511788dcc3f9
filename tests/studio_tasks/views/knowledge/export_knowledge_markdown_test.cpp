// The knowledge download as the user sees it: the dialog's question, each
// outcome's toasts, the downloads folder fallback and what lands on disk.
#include "studio_tasks/views/knowledge/export_knowledge_markdown.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/models/knowledge_markdown.h"

#include "core/clock/fake_clock.h"
#include "kit/feedback/toast.h"
#include "support/async.h"
#include "support/files.h"
#include "support/scoped_time_zone.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;
using test::runTask;

namespace {

// Runs the knowledge export against a scripted save dialog, a scripted downloads folder and a
// temporary directory. Each test passes both to exportWith, which runs the export to its end, and
// then compares the toasts, the questions recorded in asked_ and the files on disk. The fixed
// clock and time zone make the file name and the Markdown predictable. The toasts are looked up
// under the window, not the page, so they can still be read after the page is deleted.
const QString kKnowledgeFileName = QStringLiteral("知识库数据_2025年03月07日 09时05分02秒.md");

class ExportKnowledgeMarkdownTest : public ::testing::Test {
protected:
    ExportKnowledgeMarkdownTest()
    {
        Clock::setInstance(clock_);
        window_.resize(960, 640);
        window_.show();
    }
    // Takes the fake clock out again, so that later tests in the process don't run on it.
    ~ExportKnowledgeMarkdownTest() override { Clock::setInstance(nullptr); }

    // The default data is well formed, with workflow_log as a list; a test replaces it to make the
    // export fail.
    static QList<KnowledgeArtifact> artifacts(Json data = Json{{"workflow_log", Json::array({"开始"})}})
    {
        return {KnowledgeArtifact::fromJson(Json{{"id", "a1"}, {"type", "scratchpad"}, {"name", "日志"},
                                                 {"created_at", "2025-03-07T08:00:00"}, {"data", std::move(data)}})};
    }

    // Answers `answer`, remembering what it was asked.
    KnowledgeSaveChooser answering(SaveDialogAnswer answer)
    {
        // The parameters are taken by value so that the coroutine holds its own copies, while the
        // captures live in the lambda object itself.
        return [this, answer](QString name, QString title, QStringList extensions) -> QCoro::Task<SaveDialogAnswer> {
            // One question adds three entries, the extensions joined by commas. An empty asked_
            // therefore means that no dialog was opened.
            asked_ << name << title << extensions.join(QLatin1Char(','));
            co_return answer;
        };
    }
    DownloadsFolderLookup folder(Nullable<QString> path)
    {
        // A null path, passed as folder({}), stands for a system without a downloads folder.
        return [path] { return path; };
    }

    void exportWith(KnowledgeSaveChooser choose, DownloadsFolderLookup downloads,
                    QList<KnowledgeArtifact> list = artifacts())
    {
        runTask(exportKnowledgeMarkdown(page_, std::move(list), QStringLiteral("春季"), std::move(choose),
                                        std::move(downloads)));
    }

    QStringList toasts() const
    {
        QStringList texts;
        for (Toast* toast : window_.findChildren<Toast*>()) {
            // Failures and cancellations are expected as info toasts too, so the type is checked
            // for each toast read.
            EXPECT_EQ(toast->type(), ToastType::info) << toast->message().toStdString();
            texts << toast->message();
        }
        return texts;
    }

    // Uses the same builder and the same frozen time as the expected export. The tests thus prove
    // that the built text reaches the disk whole, not that the Markdown itself is right.
    QString expectedText() const
    {
        return buildKnowledgeMarkdown(QStringLiteral("春季"), artifacts(), clock_->now());
    }

    // Declared before clock_ because members are built in this order: the QDateTime below is local
    // time and has to mean 09:05:02 in Shanghai.
    test::ScopedTimeZone zone_{"Asia/Shanghai"};
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 2)));
    QWidget window_;
    // Becomes null when the page is deleted, which the last test relies on.
    QPointer<QWidget> page_ = new QWidget(&window_);
    QTemporaryDir dir_;
    QStringList asked_;
};

TEST_F(ExportKnowledgeMarkdownTest, NothingToDownloadOpensNoDialog)
{
    exportWith(answering(SaveDialogAnswer::chosen(dir_.filePath("x.md"))), folder(dir_.path()), {});
    EXPECT_EQ(toasts(), QStringList{"暂无可下载的数据"});
    EXPECT_TRUE(asked_.isEmpty());
}

TEST_F(ExportKnowledgeMarkdownTest, TheDialogIsAskedWithTheTimedNameAndACancelWritesNothing)
{
    exportWith(answering(SaveDialogAnswer::cancelled()), folder(dir_.path()));
    EXPECT_EQ(asked_, (QStringList{kKnowledgeFileName, "选择保存位置", "md"}));
    EXPECT_EQ(toasts(), QStringList{"已取消导出"});
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(ExportKnowledgeMarkdownTest, AChosenPathIsWrittenReplacingAnEarlierFile)
{
    const QString path = dir_.filePath("知识.md");
    // Should the old file not be emptied first, leftover x characters after the new text would
    // break the comparison below.
    test::writeFile(path, QByteArray(5000, 'x'));
    // No downloads folder is offered, so a chosen path has to work without one.
    exportWith(answering(SaveDialogAnswer::chosen(path)), folder({}));
    EXPECT_EQ(toasts(), (QStringList{"正在保存文件...", "文件已成功保存到: " + path}));
    EXPECT_EQ(QString::fromUtf8(test::readFile(path)), expectedText());
}

TEST_F(ExportKnowledgeMarkdownTest, WithoutADialogTheFileGoesToTheDownloadsFolder)
{
    exportWith(answering(SaveDialogAnswer::unavailable()), folder(dir_.path()));
    const QString path = dir_.path() + QLatin1Char('/') + kKnowledgeFileName;
    // The order counts: the fallback is announced before the saving starts.
    EXPECT_EQ(toasts(), (QStringList{"文件选择器不可用，使用默认下载目录", "正在保存文件...", "文件已成功保存到: " + path}));
    EXPECT_EQ(QString::fromUtf8(test::readFile(path)), expectedText());
}

TEST_F(ExportKnowledgeMarkdownTest, WithoutADialogOrADownloadsFolderTheExportEnds)
{
    exportWith(answering(SaveDialogAnswer::unavailable()), folder({}));
    EXPECT_EQ(toasts(), (QStringList{"文件选择器不可用，使用默认下载目录", "无法获取下载目录，导出失败"}));
}

TEST_F(ExportKnowledgeMarkdownTest, DataThatDoesNotFitFailsBeforeTheDialog)
{
    // workflow_log is a string here where a list is needed. The text is built before the dialog
    // opens, so the user isn't asked for a place that can't be used.
    exportWith(answering(SaveDialogAnswer::chosen(dir_.filePath("x.md"))), folder({}),
               artifacts(Json{{"workflow_log", "一行"}}));
    EXPECT_EQ(toasts(), QStringList{"保存失败: JSON member \"workflow_log\" is not a list"});
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(ExportKnowledgeMarkdownTest, AFailedWriteSaysSoAndLeavesTheFolderAsItWas)
{
    // The folder "missing" doesn't exist, so the file can't be opened for writing.
    const QString path = dir_.filePath("missing/知识.md");
    exportWith(answering(SaveDialogAnswer::chosen(path)), folder({}));
    const QStringList shown = toasts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "正在保存文件...");
    // Just the prefix is compared, as the reason after it comes from the failed write.
    EXPECT_TRUE(shown[1].startsWith("保存失败: ")) << shown[1].toStdString();
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(ExportKnowledgeMarkdownTest, APageClosedWhileTheDialogIsOpenGetsNothing)
{
    const QString path = dir_.filePath("知识.md");
    auto closingPage = [this, path](QString, QString, QStringList) -> QCoro::Task<SaveDialogAnswer> {
        // The page goes away before the answer is given, so the export resumes with a path but
        // without a page.
        delete page_.data();
        co_return SaveDialogAnswer::chosen(path);
    };
    exportWith(closingPage, folder({}));
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // page_ is already null by now, so this second export starts without a page.
    exportWith(answering(SaveDialogAnswer::unavailable()), folder(dir_.path()));
    EXPECT_TRUE(toasts().isEmpty()) << "nor when it falls back to the downloads folder";
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

} // namespace
