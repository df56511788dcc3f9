#pragma once
// The instant-creation input page's settings: the creation configuration
// from the server (field definitions and fee rules), the chosen options and
// categories, the points estimate of the next creation, and the switches
// and list state kept in the key-value store. The page owns one per visit;
// it starts the loads, the options form reports into it, and every change of
// options, categories or web search is saved back.
#include "creation_options/models/creation_config_field.h"
#include "instant_creation/input/state/planned_task_presets.h"

#include "ai_editing/image/stored_image_settings.h"

#include "core/state/cubit.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace mofan {

class CreationInputController;
class KeyValueStore;

struct CreationInputSettingsState {
    QList<CreationConfigField> fields;
    QList<FeeRateRule> feeRules;
    Json selectedOptions = Json::object();
    CreationCategories selectedCategories;
    std::int64_t estimatedPoints = 0;
    bool webSearchEnabled = false;
    // Creation mode "pro" (true) or "normal"; set together with web search.
    bool proMode = false;
    bool imageGenerationEnabled = false;
    Nullable<Json> imageGenerationSettings;
    bool virtualHumanListExpanded = true;
};
MOFAN_RECORD(CreationInputSettingsState, fields, feeRules, selectedOptions, selectedCategories, estimatedPoints,
             webSearchEnabled, proMode, imageGenerationEnabled, imageGenerationSettings, virtualHumanListExpanded)

// Points the next creation is expected to cost: 0 without rules; 100 without
// a "model" option or a rule for that model and mode ("pro" or "normal");
// else the requested "content_length" (fraction dropped) over the rule's
// characters per point, rounded up. A rule of 0 characters or fewer per
// point prices nothing and is passed over.
std::int64_t estimateCreationPoints(const QList<FeeRateRule>& feeRules, const Json& selectedOptions, bool proMode);

class CreationInputSettings : public Cubit<CreationInputSettingsState> {
public:
    static inline const QString kSelectedOptionsKey = QStringLiteral("rag_creation_selected_options");
    static inline const QString kSelectedCategoriesKey = QStringLiteral("rag_creation_selected_categories");
    static inline const QString kWebSearchKey = QStringLiteral("rag_web_search_enabled");
    static inline const QString kCreationModeKey = QStringLiteral("rag_creation_mode");
    // The image keys are the stored image settings' (ai_editing/image).
    static inline const QString& kImageGenerationKey = kImageGenerationEnabledKey;
    static inline const QString& kImageSettingsKey = kImageGenerationSettingsKey;
    static inline const QString kListCollapsedKey = QStringLiteral("virtual_human_list_collapsed");
    static inline const QString kConfigPath = QString::fromLatin1(kCreationConfigPath);
    static inline const QString kCreationCardId = QString::fromLatin1(kCreationConfigCardId);
    static inline const QString kConfigFailedPrefix = QStringLiteral("获取配置失败: ");

    CreationInputSettings(std::shared_ptr<KeyValueStore> store, std::shared_ptr<CreationInputController> controller);

    // The loads of a normal page start, begun side by side; each applies its
    // result when it arrives. Errors end in the uncaught-error handler.
    void startLoading();
    // A planned task's run starts from the task instead, at once: each preset
    // given replaces the start value (web search sets the pro mode too), each
    // logged. No configuration is fetched and the store is neither read nor
    // written, so the options are exactly the task's.
    void applyPlannedTaskPresets(const PlannedTaskPresets& presets);

    QCoro::Task<void> loadVirtualHumanListState();
    QCoro::Task<void> loadWebSearchSetting();
    QCoro::Task<void> loadInputPageSettings();
    QCoro::Task<void> loadSavedCreationSelections();
    // Fetches the configuration, fits the stored choices to it, fills the
    // defaults, saves, and hands the "platform" option to the controller. A
    // refused request is logged and changes nothing; a malformed reply
    // throws.
    QCoro::Task<void> loadCreationConfig();
    // Estimates the points, then stores both selections as JSON object texts.
    QCoro::Task<void> saveCreationSelections();

    std::int64_t estimateCreationPoints() const;

    // What the options form and the input card's switches report. New
    // options also hand their "platform" to the controller after saving.
    QCoro::Task<void> setSelectedOptions(Json options);
    QCoro::Task<void> setSelectedCategories(CreationCategories categories);
    QCoro::Task<void> setWebSearchEnabled(bool enabled);
    // The card stored the settings map itself; the flag is stored again here.
    QCoro::Task<void> setImageGeneration(bool enabled, Json settings);

    // The list's own arrow: stored as "virtual_human_list_collapsed".
    QCoro::Task<void> toggleVirtualHumanList();
    // A narrow page folds the list and a wide one opens it again; not stored.
    void setVirtualHumanListExpanded(bool expanded);

private:
    void handPlatformToController();

    std::shared_ptr<KeyValueStore> store_;
    std::shared_ptr<CreationInputController> controller_;
};

} // namespace mofan
