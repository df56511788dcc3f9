// The popup decoration shared by the anchored popovers' cards and the
// editor's own popups: its values, the theme's colours in both modes (opaque
// black for a scheme without a shadow colour) and a card that follows a
// theme change.
#include "support/kit_test_util.h"

#include "kit/popover/anchored_popover.h"
#include "kit/popover/popup_decoration.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/themed_frame.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

#include <memory>

namespace mofan {
namespace {

TEST(PopupDecoration, ABackgroundWithRadiusSixAndOneShadowOfBlurTwentyWithoutOffset)
{
    const PopupDecoration decoration = popupShadowDecoration(QColor(Qt::white), QColor(0, 0, 0, 38));
    EXPECT_EQ(decoration.background, QColor(Qt::white));
    EXPECT_EQ(decoration.radius, 6);
    EXPECT_EQ(decoration.shadowColor, QColor(0, 0, 0, 38));
    EXPECT_EQ(decoration.shadowBlur, 20);
    EXPECT_EQ(decoration.shadowOffset, QPointF(0, 0));
}

TEST(PopupDecoration, AnchoredCardsDrawTheThemesDecorationAndFollowTheTheme)
{
    auto frame = std::make_unique<ThemedFrame>();
    auto* layout = new QVBoxLayout(frame.get());
    auto* card = qobject_cast<PopupDecorationBox*>(AnchoredPopover::buildCard(nullptr, {}, {}));
    ASSERT_TRUE(card) << "the cards are decoration boxes";
    layout->addWidget(card);
    for (const Brightness mode : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(mode == Brightness::dark ? "dark" : "light");
        const AppTheme theme = AppTheme::build(BuiltInTheme::defaultTheme(), mode);
        frame->setAppTheme(theme);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(card->decoration(), popupShadowDecoration(theme.appColors.surface, theme.colorScheme().shadow));
        EXPECT_EQ(card->shadow()->color(), theme.colorScheme().shadow);
        EXPECT_EQ(card->shadow()->blurRadius(), 20);
        EXPECT_EQ(card->shadow()->offset(), QPointF(0, 0));
    }

    AppTheme shadowless = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light);
    shadowless.colors.shadow = QColor();
    frame->setAppTheme(shadowless);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(themePopupDecoration(card).shadowColor, QColor(Qt::black));
    EXPECT_EQ(card->shadow()->color(), QColor(Qt::black));

    // A decoration given to a box stays through theme changes.
    const PopupDecoration fixed = popupShadowDecoration(QColor(Qt::red), QColor(Qt::blue));
    card->setDecoration(fixed);
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(card->decoration(), fixed);
}

} // namespace
} // namespace mofan
