// The saver of the open document keeps the application running while it
// writes: a window closed right after the last key ends the event loop only
// once the text is in the local table.
#include "publishing/state/document_saver.h"

#include "core/clock/fake_clock.h"
#include "workspace/services/document_service.h"
#include "workspace/workspace_test_env.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

using namespace mofan;

namespace {

QCoro::Task<std::optional<QString>> documentSaverTestUser()
{
    co_return QStringLiteral("u-workspace");
}

class DocumentSaverTest : public mofan::test::WorkspaceTestEnv {};

} // namespace

TEST_F(DocumentSaverTest, AWindowClosedRightAfterTypingEndsTheApplicationOnceTheTextIsWritten)
{
    const ViewEntity view = ViewEntity::fromJson(viewJson("1"));
    storeRow(view.documentRow(QString::fromStdString(documentJson("服务器1")), 0));
    struct Case {
        const char* what;
        bool openFirst;
        const char* typed;
    };
    // Either way the write runs on the database's thread, after the window
    // has closed.
    const Case cases[] = {
        // A new launch's database manager over the user's file: the save
        // opens it on a worker thread first.
        {"the database not open yet", false, "写完就关"},
        {"the database open already", true, "再写再关"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto manager = DatabaseManager::create({dir_.path(), QByteArray(kKeySuffix), &documentSaverTestUser});
        if (c.openFirst)
            mofan::test::runTask(manager->openForCurrentUser());
        auto documents = std::make_shared<DocumentService>(manager);
        FakeClock clock;
        const QString typed = QString::fromStdString(documentJson(c.typed));
        auto saver = std::make_shared<DocumentSaver>(view, documents, nullptr, [typed] { return typed; }, clock);

        QWidget window;
        window.show();
        bool savingAtClose = false;
        bool endedByTheSafetyLimit = false;
        QTimer::singleShot(0, &window, [&] {
            saver->changed();
            saver->flush(); // what the document area does as its window closes
            savingAtClose = saver->isSaving();
            window.close();
        });
        // Only against a hanging test: the application ends by itself.
        QTimer::singleShot(10000, &window, [&] {
            endedByTheSafetyLimit = true;
            QCoreApplication::exit(1);
        });
        QApplication::exec();

        EXPECT_FALSE(endedByTheSafetyLimit);
        EXPECT_TRUE(savingAtClose) << "the save was still going when the window closed";
        EXPECT_FALSE(saver->isSaving());
        EXPECT_EQ(row("1") ? blockTexts(row("1")->doc) : std::vector<std::string>{"<no row>"},
                  (std::vector<std::string>{std::string("paragraph:") + c.typed}));
    }
}
