// Which service an AI assistant block gets, and the registry as registered
// for a run of the app.
#include "ai_editing/assistant/ai_node_service_registry.h"

#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/register_ai_editing.h"
#include "core/config/environment.h"
#include "core/launch/launch_options.h"
#include "shell/composition/app_composition.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/editor_fixtures.h"
#include "support/recording_toast_presenter.h"
#include "support/scoped_registry.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Builds one document with three AI blocks side by side. The first two carry different operation
// types and the third carries none, so childAt(0), childAt(1) and childAt(2) give the tests each
// kind by position. The commas inside the raw strings join the objects into one list, so a block
// added at the end needs a comma before it.
std::unique_ptr<EditorState> aiBlocks()
{
    return test::editorWith(R"({"type":"ai_assistant","data":{"operationType":"contentPolish"}},)"
                            R"({"type":"ai_assistant","data":{"operationType":"summarize"}},)"
                            R"({"type":"ai_assistant","data":{}})");
}

} // namespace

TEST(AiNodeServiceRegistry, TheFirstServiceServesEveryLaterBlock)
{
    int made = 0;
    // The factory counts its calls, which lets the test tell a shared service from several equal
    // ones. A null presenter is enough because this test only looks services up and starts or
    // stops no run.
    AiNodeServiceRegistry registry([&made] {
        ++made;
        return std::make_shared<AiNodeService>(nullptr);
    });
    const auto editor = aiBlocks();
    const Node& polish = *editor->document().root().childAt(0);
    const Node& summary = *editor->document().root().childAt(1);
    const Node& plain = *editor->document().root().childAt(2);

    test::ConsoleCapture console;
    // The first lookup finds nothing held and calls the factory. The three lookups after it get
    // the same pointer, including the one for a block with a different operation type.
    const auto first = registry.serviceFor(polish);
    EXPECT_EQ(registry.serviceFor(summary), first);
    EXPECT_EQ(registry.serviceFor(plain), first);
    EXPECT_EQ(registry.serviceFor(polish), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(registry.defaultService(), first);
    // Only the block that caused the creation is entered, once by its id and once by its operation
    // type. The summary and plain blocks are served without gaining keys of their own.
    EXPECT_EQ(registry.keys(), (QStringList{"node:" + polish.id(), "operation:contentPolish"}));
    EXPECT_EQ(console.texts(), (QStringList{"创建新服务, 服务ID: " + polish.id() + ", 操作类型: contentPolish",
                                            "从缓存获取服务, 服务ID: " + summary.id(),
                                            "从缓存获取服务, 服务ID: " + plain.id(),
                                            "从缓存获取服务, 服务ID: " + polish.id()}));

    // Removing a block drops only its own entry.
    registry.removeNode(summary.id());
    // The summary block had no entry, so removing it leaves both keys in place.
    EXPECT_EQ(registry.keys().size(), 2);
    // Removing the creating block takes away its id key but leaves the operation key and the
    // service itself, so the plain block below still gets the first service.
    registry.removeNode(polish.id());
    EXPECT_EQ(registry.keys(), QStringList{"operation:contentPolish"});
    EXPECT_EQ(registry.serviceFor(plain), first);
}

TEST(AiNodeServiceRegistry, ABlockWithoutOperationIsKeptUnderItsIdOnly)
{
    AiNodeServiceRegistry registry([] { return std::make_shared<AiNodeService>(nullptr); });
    const auto editor = aiBlocks();
    const Node& plain = *editor->document().root().childAt(2);
    test::ConsoleCapture console;
    // Asking with the plain block first makes it the creator. With no operation type to file
    // under, the id is the only key, and the log shows "null" for the type.
    const auto service = registry.serviceFor(plain);
    EXPECT_EQ(registry.keys(), QStringList{"node:" + plain.id()});
    EXPECT_EQ(console.texts(), QStringList{"创建新服务, 服务ID: " + plain.id() + ", 操作类型: null"});
    // This block does have an operation type, yet it gets the service already made instead of a
    // new one.
    EXPECT_EQ(registry.serviceFor(*editor->document().root().childAt(0)), service);
}

TEST(AiNodeServiceRegistry, EachRunOfTheAppHasOneRegistryWhoseServicesWarnThroughThePresenter)
{
    test::ScopedRegistry registry;
    auto toasts = std::make_shared<test::RecordingToastPresenter>();
    // The recording presenter is in the registry before a service is asked for, so the warning
    // raised at the end lands in its list.
    registry->registerSingleton<ToastPresenter>(toasts);
    AppComposition app(*registry, Environment::unitTest, std::make_shared<LaunchOptions>());
    registerAiEditing(app);

    const auto services = registry->get<AiNodeServiceRegistry>();
    EXPECT_EQ(registry->get<AiNodeServiceRegistry>(), services);
    const auto editor = test::editorWith(R"({"type":"ai_assistant","data":{"isProcessing":false}})");
    test::ConsoleCapture console;
    // A block with isProcessing false has nothing to stop, so the call ends in a warning without
    // needing a server. Seeing that warning in toasts shows that the registered factory passes on
    // the presenter from the registry.
    test::runTask(services->serviceFor(*editor->document().first())->stopAiGeneration(*editor->document().first()));
    EXPECT_EQ(toasts->warnings, QStringList{AiNodeService::kNothingToStop});
}
