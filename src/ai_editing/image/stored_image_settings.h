#pragma once
// The image-generation settings as the views that open the settings dialog
// keep them: the values they hold, the stored form in the key-value store
// (instant creation's), and the re-reading of a planned task's map when the
// task editor's creation settings get new inputs.
#include "ai_editing/image/image_generation_settings.h"

#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class KeyValueStore;

inline const QString kImageGenerationSettingsKey = QStringLiteral("image_generation_settings");
inline const QString kImageGenerationEnabledKey = QStringLiteral("rag_generation_image_enabled");

// What an opener holds between two openings of the dialog. Mode, count,
// super resolution and size stay absent until something sets them; the
// dialog gives an absent one its default when it opens.
struct ImageSettingsValues {
    bool enabled = false;
    Option<QString> mode;
    Option<int> count;
    Option<bool> useSr;
    ImageEngine engine = ImageEngine::stepsCipher;
    Option<QString> resolutionId;
};
MOFAN_RECORD(ImageSettingsValues, enabled, mode, count, useSr, engine, resolutionId)

// The values a change of the dialog hands out.
ImageSettingsValues imageSettingsValuesOf(const ImageGenerationSettings& settings);
// Mode, count or super resolution is still unset: the stored settings fill them.
bool lacksImageSettings(const ImageSettingsValues& values);

// Writes the JSON text of `settings` (ImageGenerationSettings::toJson) under
// "image_generation_settings", then its enabled flag as "true"/"false" under
// "rag_generation_image_enabled", each awaited. A failed write, or a map
// without a bool enabled, ends it with the console line "Error saving image
// settings to KV: " and the error; what was already written stays.
QCoro::Task<void> saveImageGenerationSettings(std::shared_ptr<KeyValueStore> store, Json settings);

// The engine a stored map names under "image_generation_engine": its printed
// form ("ImageEngine.volcEngine", what saving writes) or the bare value name
// ("volcEngine"); none for anything else.
std::optional<ImageEngine> storedImageEngineNamed(const QString& text);

// Only while `current` lacks mode, count or super resolution: reads the
// stored settings and gives `current` with mode, count, super resolution and
// size id replaced by the stored ones or their defaults, and the engine by
// the stored one when the map names one (stepsCipher for a name of no
// engine; an absent engine keeps `current`'s). The enabled flag is never
// taken from the stored map. A missing or empty text gives `current`
// unchanged; a broken one too, after the console line "Error loading image
// settings from KV: " and the error.
QCoro::Task<ImageSettingsValues> loadStoredImageSettings(std::shared_ptr<KeyValueStore> store,
                                                         ImageSettingsValues current);

// The map stored under "image_generation_settings" as it is: none when the
// key is missing; a null Json for an empty text, null, or anything that is
// no JSON object (the last logged); else the object.
QCoro::Task<std::optional<Json>> readStoredImageSettingsMap(std::shared_ptr<KeyValueStore> store);

// The values a map of settings holds, as an opener hands them to the dialog:
// mode, count, super resolution and size id as they are (absent when the key
// is absent or of the wrong kind), the engine the map names
// (storedImageEngineNamed; stepsCipher when absent or unknown), and
// `enabled`. A null map gives only `enabled`.
ImageSettingsValues imageSettingsValuesOfMap(bool enabled, const Nullable<Json>& settings);

// What the task editor's creation settings are built with, as far as
// re-reading the task's image settings looks at it.
struct TaskCreationInputs {
    Nullable<QString> virtualHumanId;
    Nullable<QString> domainId;
    Nullable<QString> subDomainId;
    Nullable<QString> trackId;
    bool imageGenerationEnabled = false;
    Nullable<Json> imageGenerationSettings; // an object
};
MOFAN_RECORD(TaskCreationInputs, virtualHumanId, domainId, subDomainId, trackId, imageGenerationEnabled,
             imageGenerationSettings)

// The task editor's record of the taxonomy for which a template was already
// chosen automatically; absent when the choice has still to run.
struct TemplateAutoChoice {
    Nullable<QString> domainId;
    Nullable<QString> subDomainId;
    Nullable<QString> trackId;
};
MOFAN_RECORD(TemplateAutoChoice, domainId, subDomainId, trackId)

// The creation settings got `next` after `previous`. Another virtual human,
// domain, sub-domain or track (by id) clears `autoChoice`, so the template is
// chosen again. The same flag and an equal map change nothing more;
// otherwise `values` takes the flag and, when a map is given, its mode,
// count, super resolution and size id as they are (an absent key, or a
// value of the wrong kind, leaves the value absent) and its engine
// (stepsCipher when absent or unknown).
void reloadTaskImageSettings(const TaskCreationInputs& previous, const TaskCreationInputs& next,
                             ImageSettingsValues& values, Option<TemplateAutoChoice>& autoChoice);

} // namespace mofan
