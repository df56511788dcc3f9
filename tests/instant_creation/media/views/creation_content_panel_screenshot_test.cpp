// Renders the panel of a created article, light and dark, to PNG files for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots"): the text
// typing out as it streams in, and the finished text in the editable output.
#include "instant_creation/media/views/creation_content_panel.h"

#include "instant_creation/output/output_views_env.h"
#include "instant_creation/output/views/editable_long_text_output.h"
#include "instant_creation/output/views/long_text_output.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/screenshots.h"

#include <QDir>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test runs once per Brightness. The parameter picks the theme and also ends the file name,
// so the two runs do not overwrite each other's pictures.
class CreationPanelScreenshots : public OutputViewsEnv, public testing::WithParamInterface<Brightness> {
protected:
    QString mode() const { return GetParam() == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"); }

    static TextChunkEvent piece(const QString& text)
    {
        TextChunkEvent event;
        event.event = QStringLiteral("text_chunk");
        event.data.text = text;
        return event;
    }
    // Puts the panel in a window, lets arrange bring it to the wanted state, then saves the
    // window. The layout makes the panel a child of the frame, which deletes it on return, so
    // callers must not use the panel afterwards.
    void capture(CreationContentPanel* panel, const QString& name, const std::function<void()>& arrange)
    {
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(820, 460);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(panel);
        // The stretch takes the spare height, so the panel is not pulled to the full height of the
        // window.
        column->addStretch(1);
        frame.show();
        processPendingEvents();
        // Runs only once the window is shown and its events are handled, so the panel is already
        // laid out when its state changes.
        arrange();
        // The condition is never true, so each pumpUntil runs to its limit of 20; the six rounds
        // let work queued by arrange finish before the grab.
        for (int i = 0; i < 6; ++i) {
            processPendingEvents();
            pumpUntil([] { return false; }, 20);
        }
        EXPECT_TRUE(frame.grab().toImage().save(QDir(screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
};

TEST_P(CreationPanelScreenshots, StreamingAndFinished)
{
    auto stream = std::make_shared<CreationOutputStream>();
    auto finished = std::make_shared<CompletedFlag>();
    const QList<TextChunkEvent> pieces {piece("## 春天去哪儿踏青\n\n"), piece("三月的风一吹，城市边上的山就绿了。"),
                                        piece("西湖边的柳浪闻莺，清晨人少，适合慢慢走；"),
                                        piece("太子湾的郁金香开得正好，")};
    CreationContentPanel::Params params;
    params.finished = finished;
    params.outputStream = stream;
    params.services = services();
    auto* streaming = new CreationContentPanel(params);
    capture(streaming, QStringLiteral("creation-panel-streaming"), [&] {
        // The stream feeds the text being typed, while the same pieces in params.output tell the
        // panel that text has come. Both are needed to leave the skeleton.
        for (const TextChunkEvent& each : pieces)
            stream->add(each);
        params.output = pieces;
        streaming->setParams(params);
        // Typing follows this clock. The long step gives the first four pieces time to appear; the
        // fifth gets only 20, so the picture catches it early in its typing.
        clock().advance(2000);
        stream->add(piece("带上一壶茶"));
        clock().advance(20);
    });

    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("42");
    creation.outputText = QStringLiteral("## 春天去哪儿踏青\n\n三月的风一吹，城市边上的山就绿了。\n\n"
                                         "- 西湖边的柳浪闻莺，清晨人少\n- 太子湾的郁金香花海\n\n带上一壶茶，**慢慢走**。");
    CreationContentPanel::Params done;
    done.output = pieces;
    done.finished = std::make_shared<CompletedFlag>();
    // Set before the panel is built. With the pieces, the call record and the creation also there,
    // the panel can show the finished output from its first draw.
    done.finished->set(true);
    done.outputStream = stream;
    done.callRecord = callRecord(QStringLiteral("5"), "[]");
    done.creation = creation;
    done.services = services();
    auto* finishedPanel = new CreationContentPanel(done);
    capture(finishedPanel, QStringLiteral("creation-panel-finished"), [&] {
        EXPECT_TRUE(pumpUntil([&] {
            // The inner views may not exist yet while waiting, so each pointer is checked before
            // the next is asked for.
            return finishedPanel->keptView() && finishedPanel->keptView()->longTextOutput()
                && finishedPanel->keptView()->longTextOutput()->isReady();
        }));
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, CreationPanelScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
