// The emoji picker as a user meets it: the RECENT page of a fresh store,
// picks counted into the usage list, search, Escape and a theme switch.
#include "editor/editor_page_fixture.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/emoji/emoji_picker.h"
#include "editor/emoji/emoji_store.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "records/json.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Stands for the editor: counts the keys that reach it.
class EmojiPickerKeyCounter : public QWidget {
public:
    using QWidget::QWidget;
    // Stays at 0 while an open picker takes Escape, and grows by one for each key press that gets
    // through to this widget.
    int keys = 0;

protected:
    // The base handler is left out on purpose: QWidget's own would ignore the event and pass it on
    // to the parent, while here the press ends at this widget.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// Nothing is shown until open() is called, and after it returns the picker's pages are loaded, so
// view() can be used. Slides are stepped with advance() on the fake clock, while loading and
// storing are waited for by pumping events.
class EmojiPickerTest : public test::WithFakeClock {
protected:
    EmojiPickerTest() { test::loadEditorTranslations(); }

    void open()
    {
        frame = std::make_unique<ThemedFrame>();
        frame->resize(300, 300);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        editorStandIn = new EmojiPickerKeyCounter(frame.get());
        editorStandIn->setFocusPolicy(Qt::StrongFocus);
        editorStandIn->setFixedHeight(50);
        layout->addWidget(editorStandIn);
        menu = new EmojiPickerMenu(
            store,
            [this](const EmojiEntry& entry) {
                picks.append(entry);
                // Reads the usage list at the moment the pick is reported, which later shows
                // whether the caller hears of a pick before or after it is stored.
                recentWhenPicked.append(storedText("recent"));
                // Read at pick time, so a test may set it after open(). Deleting the menu here
                // destroys it inside its own callback, so nothing after this line may use it.
                if (closeOnPick)
                    delete menu.data();
            },
            [this] { ++exits; }, frame.get());
        menu->setFixedSize(292, 242);
        layout->addWidget(menu);
        test::showActive(frame.get());
        waitLoaded();
    }
    // The pointer is tested first, so a menu deleted while waiting counts as not loaded instead of
    // being dereferenced.
    void waitLoaded() { ASSERT_TRUE(test::pumpUntil([&] { return menu && menu->panel()->isLoaded(); })); }
    // The panel has no view while it loads, so this is null after a theme switch or a new config
    // until waitLoaded() has returned.
    EmojiTabsView* view() const { return menu->panel()->view(); }
    // A failed read gives a null string, which compares equal to an empty one, so callers treat
    // "nothing stored" and "stored as empty" alike.
    QString storedText(const QString& key) const
    {
        const Result<QString> text = test::runTask(store->read(key));
        return text.isRight() ? text.value() : QString();
    }
    // Sends a real click to the grid's viewport at the centre of the cell, so the pick takes the
    // same path as a user's tap on the tab now shown.
    void tapCell(int index) const
    {
        EmojiGridView* grid = view()->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(index).center());
    }
    // Replaces the whole query in one step; successive calls do not add to each other as typed
    // keys would.
    void search(const QString& text) const { view()->searchField()->setText(text); }
    QList<EmojiEntry> groupOf(EmojiCategory category) const
    {
        for (const EmojiGroup& group : test::runTask(loadEmojiGroups(store)).groups) {
            if (group.category == category)
                return group.emoji;
        }
        return {};
    }

    // Declared before the store, which takes its path from here. Members go in reverse order, so
    // the fixture lets go of the store before the directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<KeyValueStore> store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
    std::unique_ptr<ThemedFrame> frame;
    EmojiPickerKeyCounter* editorStandIn = nullptr;
    // Turns null by itself when the menu is deleted, which lets the tests delete it early and
    // check that it is gone.
    QPointer<EmojiPickerMenu> menu;
    QList<EmojiEntry> picks;
    // Runs in step with picks: the entry at an index is the usage list as it was stored when that
    // pick was reported.
    QStringList recentWhenPicked;
    bool closeOnPick = false;
    int exits = 0;
};

TEST_F(EmojiPickerTest, AFreshStoreOpensOnAnEmptyRecentPage)
{
    open();
    // Opening the picker is enough to copy the built-in tables into the store, one key for each
    // category; the usage list is not among them.
    for (const char* key : {"smileys", "animals", "foods", "activities", "travel", "objects", "symbols", "flags"})
        EXPECT_FALSE(storedText(QString::fromLatin1(key)).isEmpty()) << key;
    EXPECT_EQ(view()->shownCategory(), EmojiCategory::RECENT);
    EXPECT_EQ(view()->emptyPageText(), i18n("emoji.noRecent"));
    // RECENT plus the eight categories.
    EXPECT_EQ(view()->tabCount(), 9);
    // Seven columns of emoji at size 32 in the popup's box.
    EXPECT_DOUBLE_EQ(view()->emojiSize(), 32.0);
    EXPECT_TRUE(view()->searchField()->hasFocus());
}

TEST_F(EmojiPickerTest, PicksReachTheCallerFirstAndAreCounted)
{
    open();
    // Tab 0 is RECENT, so the categories start at 1.
    view()->tapTab(1);
    ASSERT_EQ(view()->shownCategory(), EmojiCategory::SMILEYS);
    const QList<EmojiEntry> smileys = view()->grid()->entries();
    // The order A, B, A gives the counts 2 and 1, and the picks list must keep the repeated A as
    // an entry of its own.
    tapCell(0);
    tapCell(1);
    tapCell(0);
    ASSERT_EQ(picks, (QList<EmojiEntry>{smileys.at(0), smileys.at(1), smileys.at(0)}));
    // Each pick reached the caller while the store still held the list before it.
    EXPECT_EQ(recentWhenPicked.first(), QString());
    // The exact text in the store: an array sorted by count, highest first, each element holding
    // the emoji and its counter.
    const QString expected = QStringLiteral(R"([{"emoji":{"name":"Grinning Face","emoji":"😀"},"counter":2},)"
                                            R"({"emoji":{"name":"Grinning Face With Big Eyes","emoji":"😃"},"counter":1}])");
    // Storing finishes after the clicks return, so the text is polled. It matches only when all
    // three picks are counted: had one write overwritten another, A would stay at 1 or B would be
    // absent.
    ASSERT_TRUE(test::pumpUntil([&] { return storedText("recent") == expected; })) << storedText("recent").toStdString();

    // The RECENT page shows A then B.
    view()->tapTab(0);
    EXPECT_EQ(view()->grid()->entries(), (QList<EmojiEntry>{smileys.at(0), smileys.at(1)}));
}

// The menu is deleted from within the pick callback, before the count is stored, so the recording
// must not depend on the widget being alive.
TEST_F(EmojiPickerTest, APickIsStoredEvenWhenThePopupHasClosed)
{
    open();
    view()->tapTab(2);
    // Taken before the tap, because the grid is destroyed along with the menu.
    const EmojiEntry dog = view()->grid()->entries().at(0);
    closeOnPick = true;
    tapCell(0);
    // The click is delivered synchronously, so the menu is gone as soon as tapCell() returns.
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(picks, (QList<EmojiEntry>{dog}));
    const QString expected = QStringLiteral(R"([{"emoji":{"name":"Dog Face","emoji":"🐶"},"counter":1}])");
    EXPECT_TRUE(test::pumpUntil([&] { return storedText("recent") == expected; }));
}

TEST_F(EmojiPickerTest, SearchFindsNamesAndReturnsToTheTabBefore)
{
    open();
    view()->tapTab(3);
    tapCell(0); // a recent emoji, listed again in its category
    const EmojiEntry picked = picks.first();
    // The groups loaded from the store further down must already hold this pick, or the count of
    // names with a space could differ from what the picker finds.
    ASSERT_TRUE(test::pumpUntil([&] { return !storedText("recent").isEmpty(); }));

    search(QStringLiteral("face"));
    EXPECT_TRUE(view()->isSearching());
    EXPECT_EQ(view()->shownCategory(), EmojiCategory::SEARCH);
    // While searching, the nine tabs give way to a single one for the results.
    EXPECT_EQ(view()->tabCount(), 1);
    const QList<EmojiEntry> lower = view()->grid()->entries();
    EXPECT_FALSE(lower.isEmpty());
    search(QStringLiteral("FACE"));
    EXPECT_EQ(view()->grid()->entries(), lower);

    search(picked.name);
    const QList<EmojiEntry> hits = view()->grid()->entries();
    // Found once in RECENT and once in FOODS; hits are not merged across groups.
    EXPECT_GE(hits.count(picked), 2);

    // A lone space is a query like any other and is not trimmed away. The expected number is
    // counted straight from the stored groups, RECENT included, so a picked food with a space in
    // its name counts twice.
    search(QStringLiteral(" "));
    int withSpace = 0;
    for (const EmojiGroup& group : test::runTask(loadEmojiGroups(store)).groups)
        withSpace += static_cast<int>(std::ranges::count_if(group.emoji, [](const EmojiEntry& e) { return e.name.contains(' '); }));
    EXPECT_EQ(view()->grid()->entries().size(), withSpace);

    // Only names are searched, so the emoji character itself finds nothing, just like a word that
    // is in no name.
    for (const QString& nothing : {QStringLiteral("😀"), QStringLiteral("zzzq")}) {
        search(nothing);
        EXPECT_TRUE(view()->grid()->entries().isEmpty());
        EXPECT_EQ(view()->emptyPageText(), i18n("emoji.noEmojiFound"));
    }

    search(QString());
    EXPECT_FALSE(view()->isSearching());
    // The tab chosen before the search is remembered by the picker and comes back when the field
    // is cleared.
    EXPECT_EQ(view()->selectedTab(), 3);
    EXPECT_EQ(view()->shownCategory(), EmojiCategory::FOODS);
    EXPECT_EQ(view()->tabCount(), 9);
}

TEST_F(EmojiPickerTest, ATabTapSlidesToItsPageIn300Ms)
{
    open();
    view()->tapTab(5);
    // The category changes with the tap itself; only the movement takes time.
    EXPECT_EQ(view()->shownCategory(), EmojiCategory::TRAVEL);
    EXPECT_TRUE(view()->isSliding());
    advance(200);
    EXPECT_TRUE(view()->isSliding());
    // 200 + 150 = 350 ms, past the 300 ms the slide takes.
    advance(150);
    EXPECT_FALSE(view()->isSliding());
    // The same tab again does not slide.
    view()->tapTab(5);
    EXPECT_FALSE(view()->isSliding());
}

TEST_F(EmojiPickerTest, EscapeCallsOnExitAndGoesNoFurther)
{
    open();
    int shortcutRuns = 0;
    // A window-wide shortcut would normally run before the focused widget sees the key. That it
    // never runs shows the picker takes Escape even ahead of shortcuts.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), frame.get());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcutRuns; });
    // Focus in the editor and focus in the picker's own field must both lead to onExit, one call
    // for each target.
    for (QWidget* target : {static_cast<QWidget*>(editorStandIn), static_cast<QWidget*>(view()->searchField())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
    }
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(editorStandIn->keys, 0);
    EXPECT_EQ(shortcutRuns, 0);
    // Other keys pass.
    editorStandIn->setFocus();
    QTest::keyClick(editorStandIn, Qt::Key_A);
    EXPECT_EQ(editorStandIn->keys, 1);
    EXPECT_EQ(exits, 2);

    // Escape in another window is that window's own.
    QLineEdit elsewhere;
    int elsewhereRuns = 0;
    // Belongs to a second top-level window, so it can run only if the picker leaves that window's
    // keys alone.
    auto* elsewhereShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &elsewhere);
    QObject::connect(elsewhereShortcut, &QShortcut::activated, [&] { ++elsewhereRuns; });
    test::showActive(&elsewhere);
    elsewhere.setFocus();
    QTest::keyClick(&elsewhere, Qt::Key_Escape);
    EXPECT_EQ(elsewhereRuns, 1);
    EXPECT_EQ(exits, 2);
    elsewhere.hide();
    frame->activateWindow();

    // A closed picker (hidden until deleted) and no picker let it through.
    delete shortcut;
    menu->hide();
    editorStandIn->setFocus();
    QTest::keyClick(editorStandIn, Qt::Key_Escape);
    EXPECT_EQ(editorStandIn->keys, 2);
    delete menu.data();
    QTest::keyClick(editorStandIn, Qt::Key_Escape);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(editorStandIn->keys, 3);
}

TEST_F(EmojiPickerTest, AThemeSwitchReloadsOnTheRecentTab)
{
    open();
    view()->tapTab(4);
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    // Checked without running the event loop in between: the old view is dropped and the spinner
    // shown within the theme switch itself, not when the new load ends.
    EXPECT_FALSE(menu->panel()->isLoaded());
    EXPECT_EQ(menu->panel()->view(), nullptr);
    EXPECT_TRUE(menu->panel()->progressIndicator()->isVisible());
    waitLoaded();
    EXPECT_EQ(view()->selectedTab(), 0);
    EXPECT_EQ(view()->shownCategory(), EmojiCategory::RECENT);
    // The panel must hold the config built from the new theme, not the one it was opened with.
    EXPECT_EQ(menu->panel()->config(), buildEmojiPickerConfig(menu));
}

TEST_F(EmojiPickerTest, AReloadDuringALoadReplacesIt)
{
    open();
    EmojiPickerPanel* panel = menu->panel();
    EmojiPickerConfig first = panel->config();
    first.emojiNumberPerRow = 6;
    EmojiPickerConfig second = panel->config();
    second.emojiNumberPerRow = 5;
    panel->setConfig(first);
    // No events run between the two calls, so the second config arrives while the load for the
    // first is still pending.
    panel->setConfig(second);
    waitLoaded();
    // Gives a late finish of the first load the chance to show itself before the checks.
    test::processPendingEvents();
    EXPECT_TRUE(panel->isLoaded());
    EXPECT_EQ(panel->config().emojiNumberPerRow, 5);
    // If the replaced load also built its view, there would be two direct children of this type.
    EXPECT_EQ(panel->findChildren<EmojiTabsView*>(Qt::FindDirectChildrenOnly).size(), 1);
}

} // namespace
} // namespace mofan
