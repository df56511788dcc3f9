// Opening a source's or a resource's address from the side views of a
// result: only http and https addresses reach the browser, the rest end with
// "无法打开链接: " on the console and nowhere in a view; choosing a resource
// closes the list at once.
#include "instant_creation/result/views/all_resources_panel.h"
#include "instant_creation/result/views/source_card_list.h"

#include "side_views_env.h"

#include "kit/text/general_text.h"
#include "support/console_capture.h"

#include <QDesktopServices>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

namespace mofan {

// Records what would go to the browser, for every scheme a source may carry.
class SideViewBrowser : public QObject {
    Q_OBJECT
public:
    // The schemes to be refused are handled too, so an address let through by mistake lands in
    // `opened` and fails the test instead of starting a program on the machine.
    static inline const QStringList kSchemes{"http", "https", "ftp", "file", "mailto", "javascript"};

    SideViewBrowser()
    {
        // Qt calls the handler by its name, so open must stay a slot that takes a QUrl.
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~SideViewBrowser() override
    {
        // URL handlers belong to the whole process and would otherwise stay registered for later
        // tests.
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

namespace {

const QStringList kSideViewRefusedAddresses{"ftp://files.example.com/a", "file:///etc/passwd", "javascript:alert(1)",
                                            "mailto:a@example.com", "http://exa mple.com", ""};

// Gives one line per address in the same order; the empty address leaves just the prefix with its
// trailing space.
QStringList sideViewFailures(const QStringList& addresses)
{
    QStringList lines;
    for (const QString& address : addresses)
        lines << QStringLiteral("无法打开链接: ") + address;
    return lines;
}

// Every text the views in `window` show.
QStringList sideViewShownTexts(const QWidget& window)
{
    QStringList texts;
    for (const GeneralText* text : window.findChildren<GeneralText*>())
        if (text->isVisible())
            texts << text->text();
    return texts;
}

class SideViewLinksTest : public test::SideViewsEnv {
protected:
    // What the views printed, without the offscreen platform's own notes.
    QStringList printed() const
    {
        QStringList texts = console_.texts();
        texts.removeIf([](const QString& text) { return text.contains(QStringLiteral("propagateSizeHints")); });
        return texts;
    }

    // Both members are set up before a test hosts its view, so no click can miss the recorder or
    // the console capture.
    SideViewBrowser browser_;
    test::ConsoleCapture console_;
};

TEST_F(SideViewLinksTest, ASourceCardOpensOnlyWebAddresses)
{
    QList<SearchContext> sources{test::sideViewSource("网页", "https://news.example.com/a?id=1", 1),
                                 test::sideViewSource("明文", "http://plain.example.com/b", 2)};
    for (const QString& address : kSideViewRefusedAddresses)
        sources.append(test::sideViewSource("拒绝", address, 3));
    auto* list = host(new SourceCardList(sources, {}));
    // Two web addresses and six refused ones make eight sources. The count must equal kMaxCards,
    // as a card left out would mean an address never clicked.
    ASSERT_EQ(list->cards().size(), SourceCardList::kMaxCards);
    for (SourceCard* card : list->cards()) {
        // The cards sit in a scrolling row, so each is brought into view before it is clicked.
        list->cardRow()->ensureWidgetVisible(card, 0, 0);
        test::processPendingEvents();
        QTest::mouseClick(card, Qt::LeftButton);
    }
    test::processPendingEvents();
    EXPECT_EQ(browser_.opened, (QStringList{"https://news.example.com/a?id=1", "http://plain.example.com/b"}));
    // The refused addresses come last in the list and are clicked in that order, so the failures
    // must match line by line.
    EXPECT_EQ(printed(), sideViewFailures(kSideViewRefusedAddresses));
}

TEST_F(SideViewLinksTest, ChoosingAResourceStartsOpeningItAndClosesThePanelAtOnce)
{
    // The second resource has a summary in the middle field, which shows that the address opened
    // is the third field.
    QList<CreationResource> resources{{"第一篇", "https://a.example.com/1", "https://a.example.com/1"},
                                      {"第二篇", "摘要", "https://b.example.com/2"}};
    int closed = 0;
    // The callback only counts, so the panel stays and its other row can be clicked as well.
    auto* panel = host(new AllResourcesPanel(resources, [&] { ++closed; }));
    ASSERT_EQ(panel->rows().size(), 2);
    QTest::mouseClick(panel->rows()[1], Qt::LeftButton);
    EXPECT_EQ(closed, 1) << "closed in the tap, without waiting for the browser";
    // No events are processed between the click and this check, so the browser must have been
    // asked within the click too.
    EXPECT_EQ(browser_.opened, QStringList{"https://b.example.com/2"});
    QTest::mouseClick(panel->rows()[0], Qt::LeftButton);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(browser_.opened, (QStringList{"https://b.example.com/2", "https://a.example.com/1"}));
    EXPECT_TRUE(printed().isEmpty());
}

TEST_F(SideViewLinksTest, AResourceThatCannotBeOpenedEndsOnTheConsoleOnly)
{
    QList<CreationResource> resources;
    // The address also stands in the middle field, so the views may show it, but the failure text
    // must not appear with it.
    for (const QString& address : kSideViewRefusedAddresses)
        resources.append({QStringLiteral("资源"), address, address});
    int closed = 0;
    auto* panel = host(new AllResourcesPanel(resources, [&] { ++closed; }));
    for (ResourceRow* row : panel->rows())
        QTest::mouseClick(row, Qt::LeftButton);
    // Lets any work left over from the clicks finish, so that a late message or toast would be
    // seen by the checks below.
    test::processPendingEvents();
    EXPECT_EQ(closed, kSideViewRefusedAddresses.size()) << "each choice closes the panel all the same";
    EXPECT_TRUE(browser_.opened.isEmpty());
    EXPECT_EQ(printed(), sideViewFailures(kSideViewRefusedAddresses));
    for (const QString& shown : sideViewShownTexts(window_))
        EXPECT_FALSE(shown.contains(QStringLiteral("无法打开链接"))) << shown.toStdString();
    EXPECT_TRUE(test::visibleToasts(&window_).isEmpty());
}

TEST_F(SideViewLinksTest, APanelItsCloseTakesAwayGoesQuietly)
{
    // Declared before the panel is made because the callback captures it by reference; as a
    // QPointer it turns null once the panel is deleted.
    QPointer<AllResourcesPanel> panel;
    panel = host(new AllResourcesPanel({{"第一篇", "https://a.example.com/1", "https://a.example.com/1"}}, [&] {
        // The callback runs inside the click on one of the panel's rows, so deletion is put off to
        // the event loop; deleting at once would destroy the row while it handles the click.
        panel->deleteLater();
    }));
    QTest::mouseClick(panel->rows().front(), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_TRUE(panel.isNull());
    // The address is opened although the panel that started it is gone.
    EXPECT_EQ(browser_.opened, QStringList{"https://a.example.com/1"});
}

} // namespace
} // namespace mofan

#include "side_view_links_test.moc"
