/*
 * Opens the real page against a loopback server with prepared replies and drives it without
 * waiting for the app clock. SetUp puts the history and points replies in place, then
 * openCreationPage builds the page from services() inside a themed frame that owns it. A test sets
 * a reply, triggers the request and calls settlePage, which takes turns between pending events and
 * due timers; openStored does all of this for one creation. The state, stored creations and key
 * presses need an open page, so openCreationPage comes first.
 */
#pragma once
// What the instant-creation page's tests share: the input page's world (the
// loopback server as the API with a signed-in user, personas, configuration
// and templates, a fake app clock, the toasts), an empty history, stored
// creations as the server hands them out, the blocks of a streamed run, and
// the page in a themed window with its appearance settings.
#include "instant_creation/result/models/creation_side_panel.h"
#include "instant_creation/result/views/creation_parameter_chips.h"
#include "instant_creation/result/views/creation_result_parts.h"
#include "instant_creation/result/views/creation_side_panel.h"
#include "instant_creation/result/views/creation_title_line.h"
#include "instant_creation/result/views/instant_creation_page.h"
#include "instant_creation/result/views/source_card_list.h"

#include "core/cloud/image_cache_service.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"
#include "instant_creation/engine/state/creation_page_state_env.h"
#include "instant_creation/input/views/creation_input_page_env.h"
#include "shell/appearance/appearance_settings_cubit.h"

#include "kit/i18n/localization.h"

#include <QKeyEvent>
#include <QTemporaryDir>

namespace mofan::test {

inline const std::string kPageHistoryPath = "/api/v1/rag/get-history";

// A stored creation as the server hands it out: a pro creation with two
// sources, its text in the call record, and counters as given.
struct StoredCreation {
    std::string id = "501";
    std::string mode = "pro";
    std::string theme = "旧题";
    // Both counts and extra are merged into the top level of the creation, so a key in them can
    // replace a field set from the members above.
    Json counts = Json::object();
    Json attachments = nullptr;
    Json extra = Json::object();
};

// The sources go in as JSON text inside a string, while the call record is a nested object, so a
// test that replaces either through extra has to keep that form.
inline Json storedCreationJson(const StoredCreation& made)
{
    const Json sources = Json::array({pageSource(1, "https://a.example/1", {"https://a.example/p.png"}),
                                      pageSource(2, "https://b.example/2")});
    const Json events = Json::array({pageTextChunkEventJson("第一段。\n\n"), pageTextChunkEventJson("第二段。")});
    Json call = pageCallRecordJson(events);
    // The request is a string holding JSON as well. Its query stays fixed whatever theme the
    // creation is given, so the two differ once a test sets its own theme.
    call["raw_request"] = R"({"inputs":{"query":"旧题","model":"DeepSeek-V3","style":"活泼"}})";
    Json creation{{"id", made.id},
                  {"creation_mode", made.mode},
                  {"original_theme", made.theme},
                  {"optimize_contexts", sources.dump()},
                  {"call_record", call},
                  {"attachments", made.attachments}};
    for (const auto& [key, value] : made.counts.items())
        creation[key] = value;
    // Merged last, so extra wins over counts when both hold the same key.
    for (const auto& [key, value] : made.extra.items())
        creation[key] = value;
    return creation;
}

inline Json attachmentJson(const std::string& id, const std::string& url)
{
    // The creation id is fixed at the default id of StoredCreation; a test that changes that id
    // gets attachments that still name the old one.
    return Json{{"id", id}, {"user_id", "u-1"}, {"rag_creation_id", "501"}, {"media_type", "image"}, {"media_url", url}};
}

class InstantCreationPageEnv : public CreationInputPageEnv {
protected:
    void SetUp() override
    {
        CreationInputPageEnv::SetUp();
        server_.replyJson("POST", kPageHistoryPath, ok(Json{{"data", Json::array()}, {"has_more", false}}));
        server_.replyJson("GET", kPagePointsPath, ok(Json{{"power", 100}}));
    }
    // The frame goes first and takes the page with it, so no widget is left using the appearance
    // settings or the base fixture's objects when those are closed.
    void TearDown() override
    {
        frame_.reset();
        appearance_->close();
        CreationInputPageEnv::TearDown();
    }

    // The holders are shared with the fixture, so a test can change them and watch the page react.
    // The image cache is new on each call but keeps to the same temporary directory.
    InstantCreationPageServices services()
    {
        InstantCreationPageServices s;
        s.appearance = appearance_;
        s.points = points_;
        s.clock = clock_;
        s.pageReaderBaseUrl = server_.baseUrl() + QStringLiteral("/reader/");
        s.makeDetectorWebView = [] { return std::make_shared<PageDetectorWebView>(); };
        s.controller = controller_;
        s.store = store_;
        s.attachmentImages.cache = std::make_shared<ImageCacheService>(appearanceDir_.filePath("images"));
        return s;
    }

    // A second call replaces the frame and thereby deletes the earlier page, so pointers from the
    // first call must not be used afterwards.
    InstantCreationPage* openCreationPage(InstantCreationPageInputs inputs = {}, QSize size = QSize(1440, 960),
                                          Brightness brightness = Brightness::light)
    {
        frame_ = std::make_unique<ThemedFrame>();
        frame_->resize(size);
        frame_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        auto* layout = new QVBoxLayout(frame_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        creationPage_ = new InstantCreationPage(services(), std::move(inputs));
        // Adding the page to the layout makes the frame its parent, and so its owner.
        layout->addWidget(creationPage_);
        showActive(frame_.get());
        settlePage();
        return creationPage_;
    }

    void settlePage()
    {
        // An event can start a timer that is already due, and a timer can post new events, so one
        // round is not enough. Three are run, not a loop until quiet; work that takes longer needs
        // pumpUntil, as in openStored.
        for (int i = 0; i < 3; ++i) {
            processPendingEvents();
            clock_->runDue();
        }
        // Usable before a page is open, hence the check. The layout is activated by hand so that
        // sizes are current when a test reads them, and the events this causes are handled below.
        if (frame_ && frame_->layout())
            frame_->layout()->activate();
        processPendingEvents();
    }

    CreationPageState& pageState() { return *creationPage_->state(); }

    // Opens a stored creation through the history holder, as the history does.
    void openStored(const StoredCreation& made)
    {
        // The reply has to be in place before the event is added, since the event is what sets off
        // the request.
        server_.replyJson("POST", kPageDetailPath, ok(storedCreationJson(made)));
        const QString id = QString::fromStdString(made.id);
        creationPage_->agentBloc()->add(AIAgentEventOpenRagCreation{id});
        // The id is compared as well, because a creation opened earlier may already have left the
        // state complete. A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_TRUE(pumpUntil([&] {
            settlePage();
            return pageState().isComplete() && pageState().record() && pageState().record()->id == id;
        }));
        settlePage();
    }

    // Streams the blocks of a run, each followed by a blank line.
    void streamRun(const std::vector<std::string>& blocks, std::chrono::milliseconds pause = std::chrono::milliseconds(1))
    {
        // A blank line ends an event in an event stream, so each block arrives as one whole event
        // in a chunk of its own. Call this before starting the run.
        std::vector<std::string> chunks;
        for (const std::string& block : blocks)
            chunks.push_back(block + "\n\n");
        server_.streamChunks("POST", kPageCreationPath, chunks, "text/event-stream", pause);
    }

    static CreationRequest runRequest(const QString& topic, const QString& mode = QStringLiteral("normal"))
    {
        CreationRequest r;
        r.topic = topic;
        r.creationMode = mode;
        return r;
    }

    void pressCtrlK()
    {
        // The key goes where a user's would, to the focused widget, so the shortcut has to work
        // from inside a text field too; the page is the fallback when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : creationPage_;
        QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
        settlePage();
    }

    int requestsTo(const std::string& path) const { return int(server_.requestsTo(path).size()); }

    // The directory and the localization stand before the appearance settings because their
    // initializer uses both, and members are built in the order they are declared.
    QTemporaryDir appearanceDir_;
    Localization localization_;
    std::shared_ptr<AppearanceSettingsCubit> appearance_ = AppearanceSettingsCubit::create(
        BuiltInTheme::defaultTheme(), AppearanceSettings{},
        std::make_shared<PreferencesKeyValueStore>(appearanceDir_.filePath("appearance.json")), localization_);
    std::unique_ptr<ThemedFrame> frame_;
    // Not owned: the frame deletes the page, and this pointer is not cleared when that happens.
    InstantCreationPage* creationPage_ = nullptr;
};

} // namespace mofan::test
