/*
 * Builds a complete root view around one sample page and checks that theme, language, layout
 * direction and shared holders reach the widgets inside it. Settings changes go through the root's
 * appearance cubit, events are processed, and the result is read from grabbed pixels, palettes and
 * label texts. Each test has its own preferences file in a temporary directory, while the
 * localization is one instance shared by the whole process. A stored appearance must be written
 * before the root is created, since the root starts from it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/config/asset_path.h"
#include "core/state/cubit.h"
#include "core/storage/preferences_key_value_store.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "records/json_read.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/appearance/document_appearance_cubit.h"
#include "shell/root/overlay_host.h"
#include "shell/root/root_view.h"
#include "support/async.h"

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// A page as the feature screens write them: a card painted from
// themeColorsOf() and a title that follows the interface language.
class SamplePage : public QWidget {
public:
    SamplePage()
    {
        auto* layout = new QVBoxLayout(this);
        title = new QLabel(this);
        title->setObjectName("title");
        layout->addWidget(title);
        layout->addStretch();
        // Comes last because it writes to the title label, which has to exist by then.
        retranslate();
    }
    QLabel* title;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The card is the bottom 20 pixels of the page; the theme test samples 5 pixels above the
        // lower edge to land inside it.
        p.fillRect(QRect(0, height() - 20, width(), 20), themeColorsOf(this).secondNavColor);
    }
    void changeEvent(QEvent* e) override
    {
        // Without this the title would keep the text of the language it was built in, as a QLabel
        // does not translate a plain string again.
        if (e->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(e);
    }

private:
    void retranslate() { title->setText(i18n("settings.title")); }
};

struct CountingHolder : Cubit<int> {
    CountingHolder() : Cubit(0) { ++made; }
    // Shared by the whole process, so a test that counts has to reset it first.
    static inline int made = 0;
};

class RootViewTest : public ::testing::Test {
protected:
    RootViewTest()
    {
        // Pages read texts through mofan::i18n, i.e. the application's instance.
        localization.setDirectory(
            assetFilePath(QStringLiteral("assets/translations")));
    }

    // Returns a shown root of 400 by 300 with the sample page at "/". The caller owns it, and
    // letting it go ends that run of the application. An empty provideHolders adds no holders.
    std::unique_ptr<RootView> makeRoot(std::function<void(RootView&)> provideHolders = {})
    {
        RootViewOptions options;
        options.provideHolders = std::move(provideHolders);
        options.store = kv;
        options.localization = &localization;
        options.pages.insert(QStringLiteral("/"), [this](const PageContext&) {
            // Kept in a guarded pointer, which turns null if the page is destroyed, so tests can
            // tell whether it is still there.
            page = new SamplePage;
            return page;
        });
        std::unique_ptr<RootView> root(runTask(RootView::create(options)));
        root->resize(400, 300);
        root->show();
        // Lets the show and layout events run, so that sizes and pixels are settled before a test
        // reads them.
        processPendingEvents();
        return root;
    }

    // Grabs the widget with its children as drawn now; the point is in the widget's own
    // coordinates.
    static QColor pixel(QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); }

    // Must stay above kv: members are initialised in order and the store's path comes from this
    // directory. The directory is also removed after the store is gone.
    QTemporaryDir dir;
    std::shared_ptr<KeyValueStore> kv = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
    Localization& localization = Localization::instance();
    QPointer<SamplePage> page;
};

} // namespace

TEST_F(RootViewTest, SwitchesBetweenLightAndDarkWhileRunning)
{
    auto root = makeRoot();
    ASSERT_TRUE(page);
    // The preferences file is new, so no stored mode overrides the default.
    ASSERT_EQ(root->themeMode(), ThemeMode::system);
    const auto light = ThemeColorSet::light();
    const auto dark = ThemeColorSet::dark();
    // At 400 by 300 this is (200, 150), clear of the card, while the next point is (200, 295),
    // inside it.
    const QPoint onBackground(root->width() / 2, root->height() / 2);
    const QPoint onCard(root->width() / 2, root->height() - 5);

    root->appearanceSettings()->setThemeMode(ThemeMode::dark);
    processPendingEvents();
    EXPECT_EQ(root->brightness(), Brightness::dark);
    EXPECT_EQ(pixel(root.get(), onBackground), dark.surface);
    EXPECT_EQ(pixel(root.get(), onCard), dark.secondNavColor);
    EXPECT_EQ(page->title->palette().color(QPalette::WindowText), dark.text);

    root->appearanceSettings()->setThemeMode(ThemeMode::light);
    processPendingEvents();
    EXPECT_EQ(root->brightness(), Brightness::light);
    EXPECT_EQ(pixel(root.get(), onBackground), light.surface);
    EXPECT_EQ(pixel(root.get(), onCard), light.secondNavColor);
    EXPECT_EQ(page->title->palette().color(QPalette::WindowText), light.text);

    // The same page stayed up the whole time: nothing was rebuilt.
    EXPECT_EQ(root->routerView()->currentPage(), page.data());

    // Dialogs and popups parented to the view take its theme as well.
    root->appearanceSettings()->setThemeMode(ThemeMode::dark);
    // Declared after root, so it is destroyed first and removes itself from its parent; the other
    // way round the parent would delete a stack object.
    QWidget popup(root.get(), Qt::Popup);
    EXPECT_EQ(themeColorsOf(&popup).surface, dark.surface);
}

TEST_F(RootViewTest, ScrollBarsAreThinAndFollowTheTheme)
{
    auto root = makeRoot();
    auto* area = new QScrollArea(page);
    auto* tall = new QWidget;
    // Far taller than the 200-pixel area, which forces the vertical bar to appear.
    tall->setFixedSize(100, 3000);
    area->setWidget(tall);
    area->setGeometry(0, 40, 200, 200);
    area->show();
    processPendingEvents();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), 4);

    auto thumbPixel = [&] {
        // With a bar 4 pixels wide this is x 2, y 6: near the top, where the thumb rests while
        // nothing is scrolled. It is mapped to the root because the pixel is taken from the root's
        // grab.
        const QPoint at = bar->mapTo(root.get(), QPoint(bar->width() - 2, 6));
        return pixel(root.get(), at);
    };
    EXPECT_EQ(thumbPixel(), ThemeColorSet::light().shader5);
    root->appearanceSettings()->setThemeMode(ThemeMode::dark);
    processPendingEvents();
    EXPECT_EQ(thumbPixel(), ThemeColorSet::dark().hint) << "the dark theme's resting thumb";
}

TEST_F(RootViewTest, StartsFromTheStoredAppearance)
{
    AppearanceSettings stored;
    stored.theme = "Dark"; // no such built-in theme: the Default colours
    stored.themeMode = ThemeModeEntity::Dark;
    stored.locale = AppLocale::en();
    stored.layoutDirection = LayoutDirectionEntity::RTLLayout;
    // Written to the same store that makeRoot passes on, and before it runs, so the first build
    // already has these values.
    runTask(kv->write("settings.appearance", jsonToText(stored.toJson())));

    auto root = makeRoot();
    EXPECT_EQ(root->brightness(), Brightness::dark);
    EXPECT_EQ(root->appTheme().colors, ThemeColorSet::dark());
    EXPECT_EQ(root->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(page->title->text(), "Settings");

    // Changing the language reaches the page that is shown.
    root->appearanceSettings()->setLocale(AppLocale::zhTW());
    processPendingEvents();
    EXPECT_EQ(page->title->text(), "設定");
}

TEST_F(RootViewTest, ProvidesTheApplicationWideHoldersToItsPages)
{
    CountingHolder::made = 0;
    // Weak, so that the test does not itself keep the holders alive beyond the root.
    std::weak_ptr<CountingHolder> madeHolder;
    std::weak_ptr<AppearanceSettingsCubit> appearance;
    {
        auto root = makeRoot(
            [](RootView& root) { root.provide<CountingHolder>([] { return std::make_shared<CountingHolder>(); }); });
        EXPECT_EQ(CountingHolder::made, 0); // made on first use

        RootView* found = RootView::of(page->title);
        ASSERT_EQ(found, root.get());
        auto holder = found->read<CountingHolder>();
        // A second read returns the same object and the counter stays at 1: the factory runs once
        // per root, not once per read.
        EXPECT_EQ(found->read<CountingHolder>(), holder);
        EXPECT_EQ(CountingHolder::made, 1);
        madeHolder = holder;
        appearance = found->appearanceSettings();
        EXPECT_EQ(found->appearanceSettings(), root->appearanceSettings());
        EXPECT_EQ(found->documentAppearance()->state().fontSize, 16);
        EXPECT_EQ(found->read<QObject>(), nullptr); // nothing provided under that type

        EXPECT_EQ(OverlayHost::of(page), root->overlayHost());
        EXPECT_EQ(OverlayHost::global(), root->overlayHost());
        auto* entry = new QLabel("entry");
        root->overlayHost()->insert(entry, true);
        // An inserted entry is stretched over the whole overlay, and it is shown without a call to
        // show().
        EXPECT_EQ(entry->geometry(), root->overlayHost()->rect());
        EXPECT_TRUE(entry->isVisible());
        root->overlayHost()->remove(entry);
        EXPECT_TRUE(root->overlayHost()->entries().isEmpty());
        EXPECT_FALSE(holder->isClosed());
    }
    // A new launcher run starts everything again: the old holders are closed.
    if (auto stale = madeHolder.lock()) {
        EXPECT_TRUE(stale->isClosed());
    }
    if (auto a = appearance.lock()) {
        EXPECT_TRUE(a->isClosed());
    }
    // A null widget is a permitted argument and yields no root.
    EXPECT_EQ(RootView::of(nullptr), nullptr);
}
