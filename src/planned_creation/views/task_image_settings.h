#pragma once
// The task editor form's working copy of a task's image-generation settings.
// The "图片生成" tile opens the shared settings dialog on it; each change made
// there is copied back here and into the edited task. A task without complete
// settings takes the ones instant creation stored last, so a new task starts
// from the user's usual choice; the enabled flag always stays the task's own.
#include "ai_editing/image/stored_image_settings.h"

#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct TaskImageSettings {
    bool enabled = false;
    Option<QString> mode;
    Option<int> count;
    Option<bool> useSuperResolution;
    Option<ImageEngine> engine;
    Option<QString> resolutionId;
};
MOFAN_RECORD(TaskImageSettings, enabled, mode, count, useSuperResolution, engine, resolutionId)

// The working copy of a task: its flag (absent is off) and, from its map, the
// values it names. A named engine that matches none, or is no text, is
// stepsCipher; an unnamed one stays absent.
TaskImageSettings taskImageSettingsOf(const Nullable<bool>& enabled, const Nullable<Json>& settings);

// Mode, count or super resolution is still absent: the stored settings fill in.
bool needsCachedImageSettings(const TaskImageSettings& values);

// Replaces mode, count, super resolution and size with the stored map's
// values or their defaults, and the engine when the map names one. A text
// that is no JSON object, or a value of the wrong kind, throws; what was
// replaced before that stays replaced.
void applyCachedImageSettings(TaskImageSettings& values, const QString& storedText);

// What the dialog opens with: each absent value takes its default.
ImageSettingsValues imageDialogValuesOf(const TaskImageSettings& values);

// The edited task's image values went from `previous` to `next`: when mode,
// count, super resolution, engine or size differ, `values` takes each of
// mode, count, super resolution and size that `next` gives (an absent one
// keeps the current value) and the engine as it is; true then. The enabled
// flag is not looked at.
bool followTaskImageInputs(TaskImageSettings& values, const TaskImageSettings& previous, const TaskImageSettings& next);

// A change of the dialog copied into the working copy.
void copyDialogImageSettings(TaskImageSettings& values, const ImageGenerationSettings& settings);

} // namespace mofan
