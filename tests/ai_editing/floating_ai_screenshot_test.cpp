// Renders the article's floating toolbar over a selection with "AI改文"
// under the pointer, in light and dark mode (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder), with the fixed toolbar above.
#include "ai_editing/ai_editor_entries.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "ai_editing/floating_ai_entries.h"
#include "editor/toolbar/editor_toolbar_fixture.h"
#include "kit/hover/ai_button_hover_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "support/recording_toast_presenter.h"

#include <QDir>

namespace mofan {
namespace {

// The parameter is the theme's brightness, so the body below runs once for each value listed at
// the end and leaves one picture per mode.
class FloatingAiScreenshots : public test::EditorToolbarTest, public testing::WithParamInterface<Brightness> {};

TEST_P(FloatingAiScreenshots, TheFloatingToolbarWithTheAiButtonHovered)
{
    auto toasts = std::make_shared<test::RecordingToastPresenter>();
    // The factory holds the presenter by value, so it stays alive for as long as the registry may
    // still make a service.
    auto registry = std::make_shared<AiNodeServiceRegistry>([toasts] { return std::make_shared<AiNodeService>(toasts); });
    DocumentEditorPageOptions options;
    options.aiEntries = std::make_shared<AiEditorEntries>(registry);
    openBar(test::paragraphJson("第一段文字，用来留出浮动工具栏的位置。") + ","
                + test::paragraphJson("选中这一句话，浮动工具栏出现在它的上方。"),
            1000, std::nullopt, std::move(options));
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    // Path {1} is the second paragraph; the first one keeps room above it for the toolbar. Offsets
    // 0 to 6 cover the six characters before the comma.
    state->updateSelectionWithReason(Selection::single({1}, 0, 6));
    FloatingToolbar* floating = page->overlays().floatingToolbar();
    // A fatal check, because the next line calls through the pointer.
    ASSERT_TRUE(floating && floating->isVisible());
    auto* button = qobject_cast<FloatingAiButton*>(floating->itemWidget(QStringLiteral("ai_assistant")));
    ASSERT_NE(button, nullptr);
    test::pointerEnters(button->area());
    // The hover background has faded in.
    clock->advance(200);
    // Advancing the clock alone paints nothing. The events it left behind have to run before the
    // frame is grabbed.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    // The mode is part of the name, so the second run does not overwrite the picture of the first.
    const QString name = QStringLiteral("floating-toolbar-ai-hovered-%1.png")
                             .arg(GetParam() == Brightness::dark ? "dark" : "light");
    // Only the top 220 pixels are kept, at the frame's full width.
    const QImage shot = frame->grab(QRect(0, 0, frame->width(), 220)).toImage();
    EXPECT_TRUE(shot.save(QDir(test::screenshotDir()).filePath(name)));
}

// The lambda ends each test's name in "dark" or "light" instead of an index.
INSTANTIATE_TEST_SUITE_P(Modes, FloatingAiScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
