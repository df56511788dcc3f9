/*
 * Drives the real creation input card against scripted replies and a clock that moves when told
 * to. SetUp prepares the server, the session and the clock; a test then takes inputs(), alters
 * them if needed, hands them to openPanel and acts through click, chooseMemory or the card's own
 * setInputs. Results are read from the card, from recorded_ or from the store. Replies arrive
 * through the event loop while timers wait for clock_, so the helpers have to pump both. Each
 * openPanel replaces the window and its card, but the topic text, controller, store and recordings
 * last for the whole test.
 */
#pragma once
// What the creation input card's tests share: the loopback server as the
// API with a signed-in user (memory documents, topic workflow), a fake app
// clock, the key-value store of the test's support folder, and a themed
// window whose page owns the topic field's text and focus and hosts the card
// over a fresh creation input, recording every callback.
#include "instant_creation/input/views/creation_feature_chip.h"
#include "instant_creation/input/views/creation_input_avatar.h"
#include "instant_creation/input/views/creation_input_panel.h"

#include "ai_editing/image/image_generation_settings_dialog.h"
#include "instant_creation/topic_assistant/views/topic_assistant_header.h"
#include "instant_creation/topic_assistant/views/topic_assistant_panel.h"
#include "instant_creation/topics/services/topic_recommendation_service.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "virtual_humans/models/memory_dataset.h"
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/views/memory_selection_dialog.h"

#include "core/clock/fake_clock.h"
#include "core/feedback/toast_presenter.h"
#include "core/storage/preferences_key_value_store.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/api_env.h"
#include "support/kit_test_util.h"
#include "support/recording_toast_presenter.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

// Tests count the requests to this path to tell a fresh load of the documents from a reused
// holder.
inline const std::string kPanelMemoryDocumentsPath = "/api/v1/ai/memory/documents";
inline const std::string kPanelMemorySegmentsPath = "/api/v1/ai/memory/document/segments";

// A persona of the user's own with a memory dataset, unless told otherwise.
inline VirtualHuman inputPanelHuman(const QString& id = QStringLiteral("vh-1"), bool withMemory = true,
                                    const QString& owner = QStringLiteral("u-1"))
{
    VirtualHuman human = emptyVirtualHuman();
    human.id = id;
    // The default owner u-1 is the uuid that SetUp signs in with, which makes the persona the
    // user's own. Passing "0" gives a built-in persona instead.
    human.ownerId = owner;
    human.name = QStringLiteral("小帆");
    human.animation = QStringLiteral("assets/images/lottie/ai_virtual_cover.json");
    // The ids follow the persona's, so vh-9 gets m-vh-9 and ds-vh-9, and personas with different
    // ids have different datasets. Without memory the field stays as emptyVirtualHuman left it.
    if (withMemory) {
        MemoryDataset dataset;
        dataset.id = QStringLiteral("m-") + id;
        dataset.virtualHumanId = id;
        dataset.datasetId = QStringLiteral("ds-") + id;
        human.memory = dataset;
    }
    return human;
}

class CreationInputPanelEnv : public ::testing::Test, protected ApiEnv {
protected:
    // What the card reported, in order of arrival. Toggles pair the topic text at that moment with
    // the new state. Nothing clears this between cards; a test that wants to count from a certain
    // point assigns an empty value first.
    struct Recorded {
        int submits = 0;
        std::vector<std::pair<QString, bool>> memoryToggles;
        std::vector<std::pair<QString, bool>> webSearchToggles;
        std::vector<std::pair<bool, Json>> imageChanges;
        std::vector<MemorySelection> selections;
    };

    void SetUp() override
    {
        // The uuid must equal the default owner in inputPanelHuman, or the card would take the
        // default persona for someone else's.
        signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", "panel-token"}});
        (*registry_).registerSingleton<ToastPresenter>(toasts_);
        // Installed before a test can open a card, so that the card's timers are set on the fake
        // clock.
        Clock::setInstance(clock_);
        // d1 with three segments, d2 with two.
        server_.replyJson("GET", kPanelMemoryDocumentsPath,
                          ok(Json{{"data", Json::array({Json{{"id", "d1"}, {"name", "笔记一.txt"}, {"word_count", 10}},
                                                        Json{{"id", "d2"}, {"name", "笔记二.txt"}, {"word_count", 20}}})},
                                  {"has_more", false}}));
        // Answers by document id: d1 gets sd1-1 to sd1-3, and whatever else is asked for gets two
        // segments. Choosing d1 and d2 therefore gives five, the number that the badge tests rely
        // on.
        server_.handle("GET", kPanelMemorySegmentsPath, [](const RecordedRequest& request) {
            const std::string document = request.param("document_id");
            const int count = document == "d1" ? 3 : 2;
            Json segments = Json::array();
            for (int i = 1; i <= count; ++i)
                segments.push_back({{"id", "s" + document + "-" + std::to_string(i)},
                                    {"content", "内容 " + document + "-" + std::to_string(i)}});
            return Reply::json(ok(Json{{"data", segments}}));
        });
    }
    void TearDown() override
    {
        // The window goes first, while the text controller, the focus node and the fake clock that
        // its card uses are still there. Left to the destructor, the text and focus owners would
        // go before window_, because members are destroyed in reverse order of declaration.
        window_.reset();
        processPendingEvents();
        // Taken out only after the pending events have run, so that late work from the closed
        // window still meets the fake clock.
        Clock::setInstance(nullptr);
    }

    CreationInputPanelInputs inputs(std::optional<VirtualHuman> human = inputPanelHuman()) const
    {
        // Repeated calls point at the same text and focus objects, so passing a new result to
        // setInputs acts like a rebuild by the page and keeps the typed topic. Fields not set here
        // keep their defaults; nullopt means no persona.
        CreationInputPanelInputs in;
        in.topicTextController = topicText_;
        in.topicFocusNode = topicFocus_;
        in.virtualHuman = std::move(human);
        return in;
    }

    // The card on a page in a window `height` high; shown, not yet past its
    // first frame (the hint bubble comes with runDue()).
    CreationInputPanel* openPanel(CreationInputPanelInputs in, int height = 900,
                                  Brightness brightness = Brightness::light)
    {
        // Assigning destroys an earlier window together with its card and dialogs, so pointers
        // taken from them must be fetched again after a second openPanel.
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1000, height);
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        // In a scrolling page, as the input page holds it: the window's
        // height does not follow the card's.
        auto* outer = new QVBoxLayout(window_.get());
        outer->setContentsMargins(0, 0, 0, 0);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // The wide top margin leaves room above the card, where the hint bubble appears over the
        // avatar.
        column->setContentsMargins(24, 120, 24, 24);
        outer->addWidget(plainScrollArea(page));
        CreationInputPanelCallbacks callbacks;
        // The callbacks capture the fixture and write into recorded_, which is sound because
        // TearDown destroys the card before the fixture goes.
        callbacks.onSubmit = [this] { ++recorded_.submits; };
        callbacks.onMemoryToggled = [this](const QString& topic, bool on) {
            recorded_.memoryToggles.emplace_back(topic, on);
        };
        callbacks.onWebSearchToggled = [this](const QString& topic, bool on) {
            recorded_.webSearchToggles.emplace_back(topic, on);
        };
        callbacks.onImageGenerationChanged = [this](bool enabled, const Json& settings) {
            recorded_.imageChanges.emplace_back(enabled, settings);
        };
        callbacks.onMemorySelectionChanged = [this](const MemorySelection& selection) {
            recorded_.selections.push_back(selection);
        };
        // The layout gives the card a parent, so the window owns it and panel_ only refers to it.
        // The controller and store are shared with earlier and later cards of the same test.
        panel_ = new CreationInputPanel(std::move(in), std::move(callbacks), controller_, store_);
        column->addWidget(panel_);
        // Takes up the spare height, so that the card stays at the top of the page and is not
        // stretched.
        column->addStretch(1);
        showActive(window_.get());
        processPendingEvents();
        return panel_;
    }

    void settle()
    {
        // An event can schedule a callback and a callback can post events, so the two alternate
        // for a few rounds. This runs only what is already due; time moves through
        // clock_->advance.
        for (int i = 0; i < 3; ++i) {
            processPendingEvents();
            clock_->runDue();
        }
    }

    void click(QWidget* widget)
    {
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    QString stored(const QString& key)
    {
        const Result<QString> read = runTask(store_->read(key));
        // A failed read becomes a visible marker, so a comparison fails with readable text and
        // value() is not called on an error.
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    void store(const QString& key, const QString& value) { runTask(store_->write(key, value)); }

    // Ticks the documents in the memory dialog (all their segments, which
    // the dialog waits for on the clock), unticks the others and confirms.
    void chooseMemory(MemorySelectionDialog* dialog, const QStringList& documents)
    {
        ASSERT_NE(dialog, nullptr);
        for (const QString& document : documents) {
            dialog->toggleMemoryDocument(document, true);
            // Two waits follow each other: first real event-loop time until the segments reply is
            // in the bloc, then fake time for the dialog's own wait. Advancing the clock before
            // the reply is in could end that wait with nothing to select.
            ASSERT_TRUE(pumpUntil([&] { return panel_->memoryBloc()->state().docSegments.contains(document); }));
            clock_->advance(MemorySelectionDialog::kSegmentWaitMs);
            processPendingEvents();
            ASSERT_TRUE(dialog->selectedSegments().contains(document)) << document.toStdString();
        }
        // keys() returns a list of its own, so unticking inside the loop does not disturb the
        // iteration. With an empty documents list this clears every tick, and an empty selection
        // is confirmed.
        for (const QString& id : dialog->selectedSegments().keys())
            if (!documents.contains(id))
                dialog->toggleMemoryDocument(id, false);
        dialog->confirmMemorySelection();
        settle();
    }

    // The memory dialog the card opened, once its documents came.
    MemorySelectionDialog* memoryDialog()
    {
        MemorySelectionDialog* dialog = nullptr;
        // The result of the wait is not checked here. If no dialog turns up the caller gets null,
        // which chooseMemory asserts on.
        pumpUntil([&] {
            const auto dialogs = window_->findChildren<MemorySelectionDialog*>();
            dialog = dialogs.isEmpty() ? nullptr : dialogs.front();
            return dialog && dialog->documentRow(QStringLiteral("d1"));
        });
        return dialog;
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<KeyValueStore> store_ = std::make_shared<PreferencesKeyValueStore>();
    std::shared_ptr<TopicRecommendationService> service_ = std::make_shared<TopicRecommendationService>();
    // Built from service_, so it must stay declared after it.
    std::shared_ptr<CreationInputController> controller_ = std::make_shared<CreationInputController>(service_);
    std::unique_ptr<ThemedFrame> window_;
    // The raw pointers come before their owners because the owners are initialised from them.
    // Inputs and tests use the raw ones.
    TextController* topicText_ = new TextController;
    FocusNode* topicFocus_ = new FocusNode;
    std::unique_ptr<TextController> topicTextOwner_{topicText_};
    std::unique_ptr<FocusNode> topicFocusOwner_{topicFocus_};
    // Belongs to window_ and is valid until the next openPanel or TearDown.
    CreationInputPanel* panel_ = nullptr;
    Recorded recorded_;
};

} // namespace mofan::test
