// The task editor's image-generation settings: what the settings dialog opens
// with, from the task or from what instant creation stored, and what a change
// there stores in the edited task.
#include "planned_creation/views/task_editor_view_env.h"

#include "ai_editing/image/image_generation_settings_dialog.h"
#include "records/json_read.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Checks how image settings travel between the task's JSON map, the cached map in the key-value
// store, the form's working copy and the settings dialog. The plain tests call the conversion
// functions directly with small tables of cases. The fixture tests store the cached map first,
// open the editor on a draft, click the image switch, and then compare what the dialog shows, what
// form()->imageSettings() holds and what draft() contains. These three can differ on purpose, for
// example while a task has a size the dialog doesn't know.
class TaskImageSettingsTest : public test::TaskEditorViewEnv {
protected:
    // Anything the editor should find in the store has to be there before this call, since it
    // opens the editor itself. The result is whatever the form holds after the click, which is
    // null if no dialog came up.
    ImageGenerationSettingsDialog* openPanel(TaskDraft draft)
    {
        open(std::move(draft), {plannedHuman("vh1")});
        click(form()->imageSwitch());
        return form()->imageSettingsDialog();
    }
    // Leaving out `enabled` gives a draft with no image flag at all, which is a different input
    // from one set to false.
    TaskDraft existingWith(Nullable<Json> settings, Nullable<bool> enabled = {})
    {
        TaskDraft draft = existingDraft();
        draft.imageGenerationSettings = std::move(settings);
        draft.imageGenerationEnabled = enabled;
        return draft;
    }
};

// Returns void because ASSERT_NE leaves the function with a plain return; it ends this helper and
// not the calling test.
void expectOpensWith(ImageGenerationSettingsDialog* panel, const QString& mode, int count, bool sr,
                     ImageEngine engine, const QString& resolution)
{
    ASSERT_NE(panel, nullptr);
    const ImageGenerationSettings shown = panel->currentSettings();
    EXPECT_EQ(shown.mode, mode);
    EXPECT_EQ(shown.count, count);
    EXPECT_EQ(shown.useSr, sr);
    EXPECT_EQ(shown.engine, engine);
    EXPECT_EQ(shown.resolution.id, resolution);
}

} // namespace

TEST(TaskImageSettingsValues, TheTaskMapGivesWhatItNames)
{
    struct Case {
        const char* name;
        Json map;
        Option<ImageEngine> engine;
        bool needsCache;
    };
    // An engine text that isn't recognised becomes stepsCipher, while a missing key stays absent,
    // so the two inputs must not be merged. The "complete" map has neither engine nor resolution
    // and still needs no cache: mode, count and super resolution are enough.
    const std::vector<Case> cases{
        {"printed engine", Json{{"image_generation_engine", "ImageEngine.volcEngine"}}, ImageEngine::volcEngine, true},
        {"bare name matches nothing", Json{{"image_generation_engine", "volcEngine"}}, ImageEngine::stepsCipher, true},
        {"no engine stays absent", Json{{"image_generation_mode", "main_image"}}, Option<ImageEngine>(), true},
        {"complete", Json{{"image_generation_mode", "per_paragraph"}, {"image_generation_count", 2},
                          {"image_generation_use_sr", true}},
         Option<ImageEngine>(), false},
    };
    for (const Case& c : cases) {
        const TaskImageSettings values = taskImageSettingsOf(Nullable<bool>(true), c.map);
        EXPECT_EQ(values.engine, c.engine) << c.name;
        EXPECT_EQ(needsCachedImageSettings(values), c.needsCache) << c.name;
        EXPECT_TRUE(values.enabled) << c.name;
    }
    // With neither a flag nor a map, an absent flag counts as off.
    EXPECT_FALSE(taskImageSettingsOf({}, {}).enabled);
}

TEST(TaskImageSettingsValues, ABrokenStoredMapKeepsWhatWasReadBeforeTheFault)
{
    TaskImageSettings values;
    // Values are applied one after another, with no rollback. The mode is assigned first, then
    // "three" is not a number and throws, so the mode stays set and the count stays absent.
    EXPECT_ANY_THROW(applyCachedImageSettings(values, "{\"image_generation_mode\":\"custom_count\","
                                                      "\"image_generation_count\":\"three\"}"));
    EXPECT_EQ(values.mode, Option<QString>("custom_count"));
    EXPECT_TRUE(values.count.isNone());
    TaskImageSettings untouched;
    // Here the text fails as a whole, before anything is assigned, so the object still equals a
    // default one.
    EXPECT_ANY_THROW(applyCachedImageSettings(untouched, "not json"));
    EXPECT_EQ(untouched, TaskImageSettings{});
}

TEST_F(TaskImageSettingsTest, ANewTaskStartsFromTheStoredSettings)
{
    // The stored map names just mode and count. The other three values expected below, false,
    // stepsCipher and square_512, are the defaults that fill the gaps.
    store(kImageGenerationSettingsKey, R"({"image_generation_mode":"custom_count","image_generation_count":3})");
    ImageGenerationSettingsDialog* panel = openPanel(newDraft());
    expectOpensWith(panel, "custom_count", 3, false, ImageEngine::stepsCipher, "square_512");
    // The switch stays the task's own.
    EXPECT_FALSE(panel->currentSettings().enabled);
}

TEST_F(TaskImageSettingsTest, NothingStoredOpensWithTheDefaults)
{
    ImageGenerationSettingsDialog* panel = openPanel(existingWith({}));
    expectOpensWith(panel, "main_image", 1, false, ImageEngine::stepsCipher, "square_512");
}

TEST_F(TaskImageSettingsTest, TheTaskEngineIsMatchedByItsPrintedForm)
{
    // Mode, count and super resolution are all present, so the cache isn't consulted and the
    // engine shown can come from the task's map alone.
    const Json complete{{"image_generation_mode", "per_paragraph"}, {"image_generation_count", 2},
                        {"image_generation_use_sr", true}, {"image_generation_resolution", "square_512"}};
    Json volc = complete;
    volc["image_generation_engine"] = "ImageEngine.volcEngine";
    ImageGenerationSettingsDialog* panel = openPanel(existingWith(volc, true));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentSettings().engine, ImageEngine::volcEngine);
    EXPECT_TRUE(panel->currentSettings().enabled);
    // The first editor has to be gone before the second opens, because dialog() returns the first
    // TaskEditorDialog found under the window and would otherwise pick the old one.
    closeModalDialog(dialog());
    test::processPendingEvents();

    Json bare = complete;
    bare["image_generation_engine"] = "volcEngine";
    panel = openPanel(existingWith(bare, true));
    ASSERT_NE(panel, nullptr);
    // The bare name falls back to stepsCipher instead of matching volcEngine, as in the table test
    // above.
    EXPECT_EQ(panel->currentSettings().engine, ImageEngine::stepsCipher);
}

TEST_F(TaskImageSettingsTest, AMapWithoutACountTakesTheStoredValuesToo)
{
    store(kImageGenerationSettingsKey, R"({"image_generation_mode":"per_paragraph","image_generation_count":4,)"
                                       R"("image_generation_engine":"ImageEngine.volcEngine"})");
    // The capture must exist before open(), as the line checked at the end is logged while the
    // editor loads its settings.
    test::ConsoleCapture console;
    // Without a count and a super resolution flag this map is incomplete, so the cached values are
    // taken, and they win over what the task does name: custom_count becomes per_paragraph.
    open(existingWith(Json{{"image_generation_mode", "custom_count"}, {"image_generation_resolution", "landscape_16_9"}}),
         {plannedHuman("vh1")});
    const TaskImageSettings& values = form()->imageSettings();
    EXPECT_EQ(values.mode, Option<QString>("per_paragraph"));
    EXPECT_EQ(values.count, Option<int>(4));
    EXPECT_EQ(values.useSuperResolution, Option<bool>(false));
    EXPECT_EQ(values.engine, Option<ImageEngine>(ImageEngine::volcEngine));
    // The cached map has no resolution, so the default replaces the task's landscape_16_9 too; the
    // task's own value isn't kept as a fallback.
    EXPECT_EQ(values.resolutionId, Option<QString>("square_512"));
    const QString lines = console.texts().join("\n");
    EXPECT_TRUE(lines.contains("读取缓存图片初始化设置: per_paragraph 4 false ImageEngine.volcEngine square_512"))
        << lines.toStdString();
}

TEST_F(TaskImageSettingsTest, ACountChangeIsStoredInTheTaskAtOnce)
{
    store(kImageGenerationSettingsKey, R"({"image_generation_mode":"custom_count","image_generation_count":3})");
    ImageGenerationSettingsDialog* panel = openPanel(existingWith({}, true));
    ASSERT_NE(panel, nullptr);
    auto* plus = panel->findChild<QWidget*>("imageCountPlus");
    ASSERT_NE(plus, nullptr);
    click(plus);
    // lastSettings() is checked for a value first because the next lines dereference it.
    ASSERT_TRUE(panel->lastSettings().isSome());
    EXPECT_EQ(panel->lastSettings()->count, 4);
    // The change reaches the draft without a save or a close: 3 from the store becomes 4 with one
    // click on plus, and the draft holds the dialog's complete JSON, not just the count.
    EXPECT_EQ(draft().imageGenerationSettings, Nullable<Json>(panel->lastSettings()->toJson()));
    EXPECT_EQ(readInt(*draft().imageGenerationSettings, "image_generation_count"), 4);
    EXPECT_EQ(form()->imageSettings().count, Option<int>(4));

    // Closing afterwards changes nothing further; opened again it shows the last values.
    const Nullable<Json> stored = draft().imageGenerationSettings;
    // A click near the corner, at (4, 4), lands beside the dialog's content and dismisses it. The
    // clock then runs 20 ms past the animation time, after which the form holds no dialog; `panel`
    // must not be used from here on.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(4, 4));
    clock_->advance(ImageGenerationSettingsDialog::kOpeningMs + 20);
    test::processPendingEvents();
    EXPECT_EQ(form()->imageSettingsDialog(), nullptr);
    EXPECT_EQ(draft().imageGenerationSettings, stored);
    click(form()->imageSwitch());
    ASSERT_NE(form()->imageSettingsDialog(), nullptr);
    // The reopened dialog starts from the working copy, so it shows 4 and not the 3 that is still
    // in the store.
    EXPECT_EQ(form()->imageSettingsDialog()->currentSettings().count, 4);
}

TEST_F(TaskImageSettingsTest, AnUnknownSizeStaysInTheTaskUntilTheUserChangesSomething)
{
    // This map names all the values, so nothing is filled in from the cache and the unknown size
    // is the one thing out of the ordinary.
    const Json settings{{"image_generation_enabled", true},   {"image_generation_mode", "main_image"},
                        {"image_generation_count", 1},        {"image_generation_engine", "ImageEngine.stepsCipher"},
                        {"image_generation_resolution", "poster_9_99"}, {"image_generation_use_sr", false}};
    ImageGenerationSettingsDialog* panel = openPanel(existingWith(settings, true));
    ASSERT_NE(panel, nullptr);
    // Showing a fallback must not write it back. The dialog displays square_512, while the working
    // copy and the draft still carry poster_9_99, so opening and closing alone loses no data.
    EXPECT_EQ(panel->currentSettings().resolution.id, "square_512");
    EXPECT_EQ(form()->imageSettings().resolutionId, Option<QString>("poster_9_99"));
    EXPECT_EQ(draft().imageGenerationSettings, Nullable<Json>(settings));

    // Any change in the dialog writes its whole settings. Switching generation off therefore also
    // replaces poster_9_99 with the displayed square_512.
    panel->setGenerationEnabled(false);
    test::processPendingEvents();
    EXPECT_EQ(form()->imageSettings().resolutionId, Option<QString>("square_512"));
    EXPECT_EQ(readText(*draft().imageGenerationSettings, "image_generation_resolution"), "square_512");
}

TEST(TaskImageSettingsValues, ANewStateGivesTheWorkingCopyWhatItNamesAndAlwaysItsEngine)
{
    // The working copy differs from `previous` in every value, so each expected result shows
    // whether a value was copied from the new state or kept.
    TaskImageSettings current;
    current.mode = QStringLiteral("custom_count");
    current.count = 3;
    current.useSuperResolution = true;
    current.engine = ImageEngine::volcEngine;
    current.resolutionId = QStringLiteral("landscape_16_9");
    TaskImageSettings previous;
    previous.mode = QStringLiteral("main_image");

    struct Case {
        const char* name;
        Json next;
        bool changed;
        TaskImageSettings expected;
    };
    // The new state names a mode and no engine: the mode is copied, count, super resolution and
    // resolution are kept, and the engine is cleared instead of kept.
    TaskImageSettings modeOnly = current;
    modeOnly.mode = QStringLiteral("per_paragraph");
    modeOnly.engine = Option<ImageEngine>();
    TaskImageSettings everything;
    everything.mode = QStringLiteral("main_image");
    everything.count = 1;
    everything.useSuperResolution = false;
    everything.engine = ImageEngine::stepsCipher;
    everything.resolutionId = QStringLiteral("square_512");
    // The mode is main_image both before and after, yet the working copy's custom_count is
    // overwritten. Once any value differs, all values named in the new state are copied, not just
    // the ones that changed.
    TaskImageSettings engineOnly = current;
    engineOnly.mode = QStringLiteral("main_image");
    engineOnly.engine = ImageEngine::stepsCipher;
    const std::vector<Case> cases{
        {"unchanged", Json{{"image_generation_mode", "main_image"}}, false, current},
        {"the flag is not looked at", Json{{"image_generation_mode", "main_image"}, {"image_generation_enabled", true}},
         false, current},
        {"another mode, no engine", Json{{"image_generation_mode", "per_paragraph"}}, true, modeOnly},
        {"an engine added", Json{{"image_generation_mode", "main_image"},
                                 {"image_generation_engine", "ImageEngine.stepsCipher"}},
         true, engineOnly},
        {"every value", Json{{"image_generation_mode", "main_image"}, {"image_generation_count", 1},
                             {"image_generation_use_sr", false}, {"image_generation_engine", "ImageEngine.stepsCipher"},
                             {"image_generation_resolution", "square_512"}},
         true, everything},
    };
    for (const Case& c : cases) {
        // followTaskImageInputs() edits its first argument in place, so each case starts from a
        // fresh copy.
        TaskImageSettings values = current;
        const TaskImageSettings next = taskImageSettingsOf(Nullable<bool>(true), c.next);
        // The comparison is between `previous` and `next`, not with the working copy. That is why
        // "unchanged" returns false although the working copy has another mode.
        EXPECT_EQ(followTaskImageInputs(values, previous, next), c.changed) << c.name;
        EXPECT_EQ(values, c.expected) << c.name;
    }
}

TEST_F(TaskImageSettingsTest, AStateThatChangesTheTaskImageValuesReachesTheWorkingCopy)
{
    // The task's map below has no count, so these stored values fill the working copy when the
    // editor opens.
    store(kImageGenerationSettingsKey, R"({"image_generation_mode":"per_paragraph","image_generation_count":4,)"
                                       R"("image_generation_engine":"ImageEngine.volcEngine"})");
    open(existingWith(Json{{"image_generation_mode", "custom_count"}}), {plannedHuman("vh1")});
    ASSERT_EQ(form()->imageSettings().engine, Option<ImageEngine>(ImageEngine::volcEngine)) << "the stored settings";

    // A state that leaves the task's image values alone keeps what was filled in.
    dialog()->editor()->setTitle(QStringLiteral("另一个标题"));
    test::processPendingEvents();
    // The draft itself has no engine and no count. Had the title change copied the draft's image
    // values again, the engine filled in from the store would be gone.
    EXPECT_EQ(form()->imageSettings().engine, Option<ImageEngine>(ImageEngine::volcEngine));
    EXPECT_EQ(form()->imageSettings().count, Option<int>(4));

    // This goes through the editor's state and not through the dialog, so the form learns of it as
    // a new state. The map names two values; the others are either kept or, for the engine,
    // cleared.
    dialog()->editor()->setImageGeneration(true, Json{{"image_generation_count", 2},
                                                      {"image_generation_resolution", "portrait_9_16"}});
    test::processPendingEvents();
    const TaskImageSettings& values = form()->imageSettings();
    EXPECT_EQ(values.count, Option<int>(2));
    EXPECT_EQ(values.resolutionId, Option<QString>("portrait_9_16"));
    EXPECT_EQ(values.mode, Option<QString>("per_paragraph")) << "absent in the state: kept";
    EXPECT_EQ(values.useSuperResolution, Option<bool>(false));
    EXPECT_TRUE(values.engine.isNone()) << "the engine always follows";
    EXPECT_EQ(form()->imageSwitch()->value(), true) << "the switch follows the state as before";
}
