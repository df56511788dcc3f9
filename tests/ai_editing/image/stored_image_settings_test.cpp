// The stored image-generation settings: what saving writes to the key-value
// store, what reading gives back with its defaults, and how the task editor
// re-reads a planned task's map, and the map as the creation input reads
// it.
#include "ai_editing/image/stored_image_settings.h"

#include "core/storage/preferences_key_value_store.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/console_capture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Runs the functions that save, load and re-read image settings against a real key-value store
// kept in a temporary folder. Saving writes the map as JSON text under one key and its enabled
// flag under a second; loading merges the stored map into the values the caller already holds. The
// helpers wrap the asynchronous store calls in runTask(), so each test reads as plain steps. The
// tests at the end need no store: they turn a map into dialog values, or compare the previous and
// next inputs of a task.
class StoredImageSettingsTest : public ::testing::Test {
protected:
    QString stored(const QString& key)
    {
        const Result<QString> read = test::runTask(store_->read(key));
        return read.isRight() ? read.value() : QStringLiteral("<missing>");
    }
    void store(const QString& key, const QString& value) { test::runTask(store_->write(key, value)); }

    ImageSettingsValues load(const ImageSettingsValues& current)
    {
        return test::runTask(loadStoredImageSettings(store_, current));
    }

    // Declared before store_, whose initializer takes the file path from it. Members are destroyed
    // in reverse order, so the store also goes before its folder is removed.
    QTemporaryDir dir_;
    std::shared_ptr<KeyValueStore> store_ =
        std::make_shared<PreferencesKeyValueStore>(dir_.filePath(QStringLiteral("prefs.json")));
};

// Mode, count, super-resolution and size id stay unset, which is the state in which loading
// consults the store.
ImageSettingsValues unsetImageValues(bool enabled = false)
{
    ImageSettingsValues values;
    values.enabled = enabled;
    return values;
}

// Every field is set, and the values differ from the defaults of loading (main_image, 1, no
// super-resolution, square_512), so a test can tell kept values from refilled ones.
ImageSettingsValues fullImageValues()
{
    ImageSettingsValues values;
    values.enabled = true;
    values.mode = QStringLiteral("per_paragraph");
    values.count = 4;
    values.useSr = true;
    values.engine = ImageEngine::volcEngine;
    values.resolutionId = QStringLiteral("volc_4_3");
    return values;
}

} // namespace

// The flag is stored twice, inside the map and alone as the text "true" or "false". The second
// save shows that the separate key follows a change to false as well.
TEST_F(StoredImageSettingsTest, SavingWritesTheMapAndMirrorsItsEnabledFlag)
{
    const ImageGenerationSettings settings{true, "main_image", 1, ImageEngine::volcEngine,
                                           *findImageSizeOption("volc_1_1"), false};
    test::runTask(saveImageGenerationSettings(store_, settings.toJson()));
    EXPECT_EQ(stored("image_generation_settings"),
              R"({"image_generation_enabled":true,"image_generation_mode":"main_image","image_generation_count":1,)"
              R"("image_generation_engine":"ImageEngine.volcEngine","image_generation_resolution":"volc_1_1",)"
              R"("image_generation_use_sr":false})");
    EXPECT_EQ(stored("rag_generation_image_enabled"), "true");

    ImageGenerationSettings off = settings;
    off.enabled = false;
    test::runTask(saveImageGenerationSettings(store_, off.toJson()));
    EXPECT_EQ(stored("rag_generation_image_enabled"), "false");
}

// Saving is two writes in a row. The map is written first, so it stays stored even when its
// enabled value is missing or no bool and the second write cannot be made.
TEST_F(StoredImageSettingsTest, AMapWithoutABoolEnabledKeepsTheFirstWriteAndSaysSo)
{
    const struct {
        const char* name;
        Json map;
    } cases[] = {
        {"missing", Json{{"image_generation_mode", "main_image"}}},
        {"a text", Json{{"image_generation_enabled", "true"}, {"image_generation_mode", "per_paragraph"}}},
        {"null", Json{{"image_generation_enabled", nullptr}}},
    };
    for (const auto& c : cases) {
        // Set beforehand so that an untouched flag can be told from one that was removed or
        // overwritten with false.
        store("rag_generation_image_enabled", "true");
        // A new capture for each case, so the line count below covers this save alone.
        test::ConsoleCapture console;
        test::runTask(saveImageGenerationSettings(store_, c.map));
        EXPECT_EQ(stored("image_generation_settings"), jsonToText(c.map)) << c.name;
        EXPECT_EQ(stored("rag_generation_image_enabled"), "true") << c.name;
        const QStringList lines = console.texts();
        ASSERT_EQ(lines.size(), 1) << c.name;
        EXPECT_TRUE(lines.front().startsWith("Error saving image settings to KV: ")) << lines.front().toStdString();
    }
}

// An empty text counts as nothing stored: the current values come back and no error is printed,
// unlike the broken texts tested further down.
TEST_F(StoredImageSettingsTest, NothingStoredOrAnEmptyTextChangesNothing)
{
    test::ConsoleCapture console;
    EXPECT_EQ(load(unsetImageValues(true)), unsetImageValues(true));
    store("image_generation_settings", "");
    EXPECT_EQ(load(unsetImageValues()), unsetImageValues());
    EXPECT_TRUE(console.texts().isEmpty());
}

TEST_F(StoredImageSettingsTest, ReadingFillsEveryValueWithTheStoredOneOrItsDefault)
{
    // An absent key takes its default, except the engine, which keeps the current one. An engine
    // that is present but not recognised becomes stepsCipher instead. A size id is passed on
    // unchecked, so "huge" comes through and whoever uses it must cope with an unknown id.
    const struct {
        const char* name;
        const char* text;
        const char* mode;
        int count;
        bool useSr;
        ImageEngine engine;
        const char* resolution;
    } cases[] = {
        {"an empty map gives the defaults and keeps the engine", "{}", "main_image", 1, false,
         ImageEngine::volcEngine, "square_512"},
        {"every value stored",
         R"({"image_generation_enabled":false,"image_generation_mode":"custom_count","image_generation_count":6,)"
         R"("image_generation_engine":"ImageEngine.volcEngine","image_generation_resolution":"volc_16_9",)"
         R"("image_generation_use_sr":true})",
         "custom_count", 6, true, ImageEngine::volcEngine, "volc_16_9"},
        {"an absent engine keeps the current one", R"({"image_generation_mode":"per_paragraph"})", "per_paragraph",
         1, false, ImageEngine::volcEngine, "square_512"},
        {"an engine by its bare name", R"({"image_generation_engine":"stepsCipher"})", "main_image", 1, false,
         ImageEngine::stepsCipher, "square_512"},
        {"an unknown engine is stepsCipher", R"({"image_generation_engine":"ImageEngine.dalle"})", "main_image", 1,
         false, ImageEngine::stepsCipher, "square_512"},
        {"an engine that is no text is stepsCipher", R"({"image_generation_engine":7})", "main_image", 1, false,
         ImageEngine::stepsCipher, "square_512"},
        {"an unknown size id stays for the dialog", R"({"image_generation_resolution":"huge"})", "main_image", 1,
         false, ImageEngine::volcEngine, "huge"},
    };
    for (const auto& c : cases) {
        store("image_generation_settings", QString::fromUtf8(c.text));
        // Run with both flags, because the case with every value stored holds false and the result
        // must still follow the caller.
        for (const bool enabled : {false, true}) {
            ImageSettingsValues current = unsetImageValues(enabled);
            // Chosen because it differs from stepsCipher, so keeping the current engine and
            // falling back for an unknown one give different results.
            current.engine = ImageEngine::volcEngine;
            const ImageSettingsValues loaded = load(current);
            EXPECT_EQ(loaded.enabled, enabled) << c.name;
            EXPECT_EQ(loaded.mode, Option<QString>(QString::fromLatin1(c.mode))) << c.name;
            EXPECT_EQ(loaded.count, Option<int>(c.count)) << c.name;
            EXPECT_EQ(loaded.useSr, Option<bool>(c.useSr)) << c.name;
            EXPECT_EQ(loaded.engine, c.engine) << c.name;
            EXPECT_EQ(loaded.resolutionId, Option<QString>(QString::fromLatin1(c.resolution))) << c.name;
        }
    }
}

// Stored and current flags are opposed in both directions, so copying the stored flag would fail
// either way.
TEST_F(StoredImageSettingsTest, TheEnabledFlagNeverComesFromTheStoredMap)
{
    store("image_generation_settings", R"({"image_generation_enabled":true})");
    EXPECT_FALSE(load(unsetImageValues(false)).enabled);
    store("image_generation_settings", R"({"image_generation_enabled":false})");
    EXPECT_TRUE(load(unsetImageValues(true)).enabled);
}

TEST_F(StoredImageSettingsTest, ReadingRunsOnlyWhileModeCountOrSuperResolutionIsUnset)
{
    store("image_generation_settings", R"({"image_generation_mode":"custom_count","image_generation_count":3})");
    // The stored map says custom_count and 3, while these values say per_paragraph and 4. With
    // mode, count and super-resolution all set, the map is not applied.
    EXPECT_EQ(load(fullImageValues()), fullImageValues());

    // One unset field is enough to replace the others too. The mode changes from per_paragraph to
    // custom_count, and since the map has no super-resolution or size, true becomes false and
    // volc_4_3 becomes square_512. Only the engine and the enabled flag survive.
    ImageSettingsValues lacksCount = fullImageValues();
    lacksCount.count = Option<int>();
    const ImageSettingsValues loaded = load(lacksCount);
    EXPECT_EQ(loaded.mode, Option<QString>(QStringLiteral("custom_count")));
    EXPECT_EQ(loaded.count, Option<int>(3));
    EXPECT_EQ(loaded.useSr, Option<bool>(false));
    EXPECT_EQ(loaded.engine, ImageEngine::volcEngine) << "the map names no engine";
    EXPECT_EQ(loaded.resolutionId, Option<QString>(QStringLiteral("square_512")));
    EXPECT_TRUE(loaded.enabled);
}

TEST_F(StoredImageSettingsTest, ABrokenStoredTextSaysSoAndChangesNothing)
{
    // The first text does not parse, the second is JSON but no object, and the other three are
    // objects holding one value of the wrong kind. All of them must end the same way.
    const char* texts[] = {
        "{not json",
        "[1, 2]",
        R"({"image_generation_mode": 5})",
        R"({"image_generation_count": "3"})",
        R"({"image_generation_use_sr": "yes"})",
    };
    for (const char* text : texts) {
        store("image_generation_settings", QString::fromUtf8(text));
        ImageSettingsValues current = unsetImageValues(true);
        // Count and super-resolution stay unset, so the store is still read. The mode is set to
        // something other than the default, so a load that assigned some fields before failing on
        // a later one would show up.
        current.mode = QStringLiteral("per_paragraph");
        test::ConsoleCapture console;
        EXPECT_EQ(load(current), current) << text;
        const QStringList lines = console.texts();
        // One failure prints one line; the fatal check also guards the front() call below.
        ASSERT_EQ(lines.size(), 1) << text;
        EXPECT_TRUE(lines.front().startsWith("Error loading image settings from KV: ")) << lines.front().toStdString();
    }
}

// The "ImageEngine." prefix is optional, but the rest must match exactly: another case, another
// prefix, a leading space or a prefix with no name gives no engine.
TEST(StoredImageEngineTest, APrintedFormOrABareNameNamesAnEngine)
{
    EXPECT_EQ(storedImageEngineNamed("ImageEngine.volcEngine"), ImageEngine::volcEngine);
    EXPECT_EQ(storedImageEngineNamed("volcEngine"), ImageEngine::volcEngine);
    EXPECT_EQ(storedImageEngineNamed("ImageEngine.stepsCipher"), ImageEngine::stepsCipher);
    EXPECT_EQ(storedImageEngineNamed("stepsCipher"), ImageEngine::stepsCipher);
    for (const char* text : {"", "volcengine", "ImageEngine.", "Engine.volcEngine", " volcEngine"})
        EXPECT_EQ(storedImageEngineNamed(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST_F(StoredImageSettingsTest, TheStoredMapIsReadAsItIsOrAsNone)
{
    // Reads the store anew on each call, so the checks below see whatever was written last.
    const auto read = [this] { return test::runTask(readStoredImageSettingsMap(store_)); };
    EXPECT_EQ(read(), std::nullopt) << "nothing stored";
    store("image_generation_settings", R"({"image_generation_mode":"per_paragraph"})");
    EXPECT_EQ(read(), std::optional<Json>(Json{{"image_generation_mode", "per_paragraph"}}));
    // Here something is stored but it is not an object, and the result is a present null JSON
    // value. The empty optional is kept for a key that was never written, so callers can tell the
    // two apart.
    for (const char* text : {"", "null", "{broken", "[1]", "3"}) {
        store("image_generation_settings", QString::fromUtf8(text));
        EXPECT_EQ(read(), std::optional<Json>(Json())) << text;
    }
}

// No defaults are filled in here, unlike in loadStoredImageSettings(): a missing mode, count,
// super-resolution flag or size id stays unset. The engine has no unset state, so it becomes
// stepsCipher when it is absent or unknown.
TEST(ImageSettingsValuesOfMapTest, AbsentKeysStayAbsentForTheDialog)
{
    // The enabled flag comes from the argument: the third map holds false and the result is still
    // true. Values of the wrong kind read as absent, so the text "3" leaves the count unset, where
    // loading from the store rejects the whole map.
    const struct {
        const char* name;
        Nullable<Json> map;
        ImageSettingsValues expected;
    } cases[] = {
        {"no map", Nullable<Json>(), ImageSettingsValues{true, {}, {}, {}, ImageEngine::stepsCipher, {}}},
        {"mode and a bare engine name",
         Json{{"image_generation_mode", "per_paragraph"}, {"image_generation_engine", "volcEngine"}},
         ImageSettingsValues{true, QStringLiteral("per_paragraph"), {}, {}, ImageEngine::volcEngine, {}}},
        {"what saving writes",
         Json{{"image_generation_enabled", false}, {"image_generation_mode", "custom_count"},
              {"image_generation_count", 3}, {"image_generation_engine", "ImageEngine.volcEngine"},
              {"image_generation_resolution", "volc_16_9"}, {"image_generation_use_sr", true}},
         ImageSettingsValues{true, QStringLiteral("custom_count"), 3, true, ImageEngine::volcEngine,
                             QStringLiteral("volc_16_9")}},
        {"wrong kinds and an unknown engine",
         Json{{"image_generation_mode", 1}, {"image_generation_count", "3"}, {"image_generation_engine", "dalle"}},
         ImageSettingsValues{true, {}, {}, {}, ImageEngine::stepsCipher, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageSettingsValuesOfMap(true, c.map), c.expected) << c.name;
}

// The comparison is between the two inputs, not between the map and the values. The map says
// main_image and 2 while the values say per_paragraph and 4, so edits made since the last load are
// not overwritten by an unchanged task.
TEST(ReloadTaskImageSettingsTest, TheSameFlagAndAnEqualMapChangeNothing)
{
    TaskCreationInputs previous;
    previous.virtualHumanId = QStringLiteral("vh-1");
    previous.imageGenerationEnabled = true;
    previous.imageGenerationSettings = Json{{"image_generation_mode", "main_image"}, {"image_generation_count", 2}};
    // A separate copy, so the maps are equal by content without being the same object.
    const TaskCreationInputs next = previous;

    ImageSettingsValues values = fullImageValues();
    Option<TemplateAutoChoice> autoChoice = TemplateAutoChoice{QStringLiteral("d1"), {}, {}};
    reloadTaskImageSettings(previous, next, values, autoChoice);
    EXPECT_EQ(values, fullImageValues());
    EXPECT_TRUE(autoChoice.isSome());

    // No map before and after: nothing either.
    TaskCreationInputs bare;
    reloadTaskImageSettings(bare, bare, values, autoChoice);
    EXPECT_EQ(values, fullImageValues());
}

// A map that differs from the previous one replaces all the values. With only a count of 2 in it,
// the earlier mode, super-resolution flag and size id are cleared, and the engine goes from
// volcEngine to stepsCipher.
TEST(ReloadTaskImageSettingsTest, ANewMapIsCopiedAsItIs)
{
    const struct {
        const char* name;
        Json map;
        ImageSettingsValues expected;
    } cases[] = {
        {"every key",
         Json{{"image_generation_mode", "custom_count"}, {"image_generation_count", 5},
              {"image_generation_use_sr", true}, {"image_generation_engine", "ImageEngine.volcEngine"},
              {"image_generation_resolution", "volc_3_4"}},
         ImageSettingsValues{true, QStringLiteral("custom_count"), 5, true, ImageEngine::volcEngine,
                             QStringLiteral("volc_3_4")}},
        {"absent keys stay absent", Json{{"image_generation_count", 2}},
         ImageSettingsValues{true, {}, 2, {}, ImageEngine::stepsCipher, {}}},
        {"an unknown engine is stepsCipher, an odd size id stays",
         Json{{"image_generation_engine", "ImageEngine.dalle"}, {"image_generation_resolution", "square_9"}},
         ImageSettingsValues{true, {}, {}, {}, ImageEngine::stepsCipher, QStringLiteral("square_9")}},
        {"values of the wrong kind read as absent",
         Json{{"image_generation_mode", 3}, {"image_generation_count", "many"}, {"image_generation_use_sr", "on"}},
         ImageSettingsValues{true, {}, {}, {}, ImageEngine::stepsCipher, {}}},
    };
    for (const auto& c : cases) {
        // The previous inputs hold no map, so every map in the table counts as new.
        TaskCreationInputs previous;
        TaskCreationInputs next;
        next.imageGenerationEnabled = true;
        next.imageGenerationSettings = c.map;
        ImageSettingsValues values = fullImageValues();
        // Starts opposite to the flag in next, so the expected true has to come from the inputs.
        values.enabled = false;
        Option<TemplateAutoChoice> autoChoice = TemplateAutoChoice{};
        reloadTaskImageSettings(previous, next, values, autoChoice);
        EXPECT_EQ(values, c.expected) << c.name;
        // Neither input has a virtual human, domain, sub-domain or track, so new image settings
        // alone leave the automatic choice in place.
        EXPECT_TRUE(autoChoice.isSome()) << c.name;
    }
}

// With no map on either side there is nothing to copy, so the mode, count, engine and size survive
// a change of the flag.
TEST(ReloadTaskImageSettingsTest, AnotherFlagWithoutAMapChangesOnlyTheFlag)
{
    TaskCreationInputs previous;
    TaskCreationInputs next;
    next.imageGenerationEnabled = true;
    ImageSettingsValues values = fullImageValues();
    values.enabled = false;
    Option<TemplateAutoChoice> autoChoice;
    reloadTaskImageSettings(previous, next, values, autoChoice);
    // fullImageValues() has the flag on, so equality proves both that it was switched from false
    // to true and that nothing else moved.
    EXPECT_EQ(values, fullImageValues());
}

// A change in any one of the four ids drops the automatic template choice, including an id that
// goes from set to null. The image flag is not among them and keeps it.
TEST(ReloadTaskImageSettingsTest, AnotherTaxonomyClearsTheTemplateAutoChoice)
{
    TaskCreationInputs base;
    base.virtualHumanId = QStringLiteral("vh-1");
    base.domainId = QStringLiteral("d1");
    base.subDomainId = QStringLiteral("s1");
    base.trackId = QStringLiteral("t1");
    const struct {
        const char* name;
        // Edits a fresh copy of base, so each case differs from it in just the one field it names
        // and cases cannot affect each other.
        std::function<void(TaskCreationInputs&)> change;
        bool clears;
    } cases[] = {
        {"nothing changed", [](TaskCreationInputs&) {}, false},
        {"another virtual human", [](TaskCreationInputs& in) { in.virtualHumanId = QStringLiteral("vh-2"); }, true},
        {"another domain", [](TaskCreationInputs& in) { in.domainId = QStringLiteral("d2"); }, true},
        {"another sub-domain", [](TaskCreationInputs& in) { in.subDomainId = QStringLiteral("s2"); }, true},
        {"another track", [](TaskCreationInputs& in) { in.trackId = QStringLiteral("t2"); }, true},
        {"the track taken away", [](TaskCreationInputs& in) { in.trackId = Nullable<QString>(); }, true},
        {"only the image flag", [](TaskCreationInputs& in) { in.imageGenerationEnabled = true; }, false},
    };
    for (const auto& c : cases) {
        TaskCreationInputs next = base;
        c.change(next);
        ImageSettingsValues values;
        // Holds the same ids as base, and is made anew for each case because a clearing case
        // empties it.
        Option<TemplateAutoChoice> autoChoice = TemplateAutoChoice{base.domainId, base.subDomainId, base.trackId};
        reloadTaskImageSettings(base, next, values, autoChoice);
        EXPECT_EQ(autoChoice.isNone(), c.clears) << c.name;
    }
}
