// The link openers of AI text and of a task's cards: only web addresses with
// a host reach the platform; the markdown's opener raises the rest, a card's
// ignores it; and the icon's local-file check.
#include "instant_creation/actions/services/external_links.h"

#include "support/async.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

// Stands in for the platform's handlers of the schemes a test names.
class ExternalLinksOpened : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by its name "open", so that name, the slots section and Q_OBJECT belong
    // together.
    explicit ExternalLinksOpened(QStringList schemes) : schemes_(std::move(schemes))
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Gives the schemes back, so that no later test is recorded here.
    ~ExternalLinksOpened() override
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // The addresses in the order they were opened.
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }

private:
    QStringList schemes_;
};

namespace {

// Covers schemes that must be turned down as well. If an opener let one through, it would be
// recorded here instead of starting a program on the machine that runs the tests.
const QStringList kExternalLinkSchemes{"http", "https", "ftp", "file", "mailto", "javascript", "smb"};

const char* const kUnopenableLinks[] = {
    "file:///etc/passwd", "javascript:alert(1)", "mailto:someone@example.com", "smb://server/share",
    "ftp://example.com/a", "http://",         "/usr/bin/xterm",             "not a link",
    "",
};

} // namespace

TEST(ExternalLinks, WebAddressesWithAHostAreOpened)
{
    ExternalLinksOpened handlers(kExternalLinkSchemes);
    // Both openers run against the same recorder, so the expected list checks their order too, and
    // that the query "?b=1" survives.
    runTask(openExternalLink(QStringLiteral("https://example.com/a?b=1")));
    runTask(openArtifactLink(QStringLiteral("http://news.example.org/item")));
    EXPECT_EQ(handlers.opened,
              (QStringList{QStringLiteral("https://example.com/a?b=1"), QStringLiteral("http://news.example.org/item")}));
}

TEST(ExternalLinks, TheMarkdownOpenerRaisesALinkThatCannotBeOpened)
{
    ExternalLinksOpened handlers(kExternalLinkSchemes);
    for (const char* link : kUnopenableLinks) {
        const QString text = QString::fromUtf8(link);
        try {
            runTask(openExternalLink(text));
            // Reached only if nothing was thrown. It records the failure without ending the test,
            // so the remaining links are tried too.
            ADD_FAILURE() << "opened " << link;
        } catch (const LinkOpenError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("无法打开链接: ") + text);
            // what() must carry the same text as message(), in UTF-8, for callers that know just
            // std::exception.
            EXPECT_EQ(std::string(error.what()), (QStringLiteral("无法打开链接: ") + text).toStdString());
        }
    }
    // Raising is not enough: a link handed to the platform before the throw would show up here.
    EXPECT_TRUE(handlers.opened.isEmpty()) << handlers.opened.join(' ').toStdString();
}

TEST(ExternalLinks, ACardsOpenerIgnoresALinkThatCannotBeOpened)
{
    ExternalLinksOpened handlers(kExternalLinkSchemes);
    for (const char* link : kUnopenableLinks)
        EXPECT_NO_THROW(runTask(openArtifactLink(QString::fromUtf8(link)))) << link;
    // Not throwing could also mean the link was opened; the empty record rules that out.
    EXPECT_TRUE(handlers.opened.isEmpty()) << handlers.opened.join(' ').toStdString();
}

TEST(ExternalLinks, OnlyAnExistingFileCounts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString icon = dir.filePath(QStringLiteral("icon.png"));
    QFile file(icon);
    // Opening for writing is what creates the file; until then icon is merely a path.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();

    EXPECT_TRUE(localFileExists(icon));
    EXPECT_FALSE(localFileExists(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(localFileExists(dir.path())) << "a folder is no file";
    EXPECT_FALSE(localFileExists(QString()));
}

#include "external_links_test.moc"
