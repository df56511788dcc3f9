#pragma once
// One-click studio generation: the form (description, goal, audience, member
// count, existing virtual humans, system capability hints) beside the 100
// scenario templates, then the run: the request waits at most 120 s on the
// app clock with a 1 s countdown, under a waiting overlay over the blurred
// dialog; a time-out shows its own view, a failure brings the form back as
// it was. The dialog closes with success (the result), timeout or cancelled.
// The catalogue and the run each take a new service from the opener's makers.
#include "studio/models/studio_generation.h"
#include "studio/models/studio_presets.h"
#include "studio/state/studio_makers.h"

#include "core/clock/timer_handle.h"
#include "kit/hover/tap_area.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QSlider;
class QGraphicsBlurEffect;

namespace mofan {

class AIStudioCubit;
class AppTextField;
class GeneralButton;
class GeneralText;
class GuideRoundButton;
class StudioPresetCard;
class ToggleSwitch;
class WrapLayout;

struct AutoGenerateStudioDialogResult {
    AutoGenerateStudioDialogStatus status = AutoGenerateStudioDialogStatus::cancelled;
    std::optional<AutoGenerateStudioResult> result; // with success only
};

// Empty, shorter than 10 or longer than 1000 UTF-16 units once trimmed: the
// message; nothing for a valid text.
std::optional<QString> validateStudioDescription(const QString& text);
// "02:00" for 120.
QString generationCountdownText(int remainingSeconds);

class AutoGenerateStudioDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kLimitMs = 120000;
    static constexpr int kSeconds = 120;
    static constexpr int kDescriptionMax = 1000;
    static constexpr int kDescriptionMin = 10;
    static constexpr int kShortTextMax = 200;
    static constexpr int kWidth = 1000;
    static constexpr int kMaxHeight = 1160;

    using Outcome = std::shared_ptr<std::optional<AutoGenerateStudioDialogResult>>;

    AutoGenerateStudioDialog(StudioMakers makers, std::function<void(const AIStudio&)> onStudioCreated,
                             std::function<void()> onFinished, Outcome outcome, QWidget* parent = nullptr);
    ~AutoGenerateStudioDialog() override;

    // The form.
    AppTextField* descriptionField() const { return description_; }
    AppTextField* goalField() const { return goal_; }
    AppTextField* audienceField() const { return audience_; }
    QString descriptionCounter() const;
    bool descriptionCounterInError() const;
    QString descriptionError() const;
    int memberCount() const { return memberCount_; }
    void setMemberCount(int count);
    QString memberBadgeText() const;
    bool usesExistingVirtualHumans() const { return useExisting_; }
    ToggleSwitch* existingSwitch() const { return switch_; }
    QString existingLine() const;
    const QStringList& capabilityHints() const { return hints_; }
    QString hintBadgeText() const; // empty without hints
    bool isLoadingCapabilities() const { return loadingCapabilities_; }
    QList<TapArea*> capabilityChips() const { return chips_; }
    bool showsNoCapabilities() const;
    void toggleHint(const QString& type);

    // The templates.
    const QList<StudioPreset>& presets() const { return presets_; }
    int batchIndex() const { return batch_; }
    std::optional<int> selectedPreset() const { return selected_; }
    QString batchButtonText() const;
    GeneralButton* batchButton() const { return batchButton_; }
    QList<StudioPresetCard*> presetCards() const { return cards_; }
    void showNextPresetBatch();
    void tapPreset(int index);
    void applyStudioPreset(const StudioPreset& preset);

    // The run.
    bool isGenerating() const { return generating_; }
    bool isSubmitting() const { return submitting_; }
    bool isOverlayShown() const { return overlayShown_; }
    bool isTimedOut() const { return timedOut_; }
    int remainingSeconds() const { return remaining_; }
    QString waitingCountdownText() const;
    QWidget* formView() const { return formView_; }
    QWidget* waitingView() const { return waitingView_; }
    QWidget* timeoutView() const { return timeoutView_; }
    QWidget* overlay() const { return overlay_; }
    QWidget* footer() const { return footer_; }
    GuideRoundButton* closeButton() const { return close_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* generateButton() const { return generate_; }
    GeneralButton* closeAndRefreshButton() const { return closeAndRefresh_; }
    AutoGenerateStudioRequest buildRequest() const;
    QCoro::Task<> requestStudioAutoGeneration();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildTemplatePane();
    QWidget* buildWaitingView();
    QWidget* buildTimeoutView();
    QWidget* buildOverlay();
    QCoro::Task<> loadCapabilities();
    void refreshCapabilities();
    void refreshPresets();
    void refreshCounters();
    void refreshRun();
    void startGenerationCountdown();
    void stopGenerationCountdown();
    void leave(AutoGenerateStudioDialogStatus status, std::optional<AutoGenerateStudioResult> result = {});

    StudioMakers makers_;
    std::function<void(const AIStudio&)> onStudioCreated_;
    std::function<void()> onFinished_;
    Outcome outcome_;

    QList<StudioPreset> presets_;
    int batch_ = 0;
    std::optional<int> selected_;
    int memberCount_ = 5;
    bool useExisting_ = false;
    QStringList hints_;
    QList<SystemCapability> capabilities_;
    bool loadingCapabilities_ = false;
    bool generating_ = false;
    bool submitting_ = false;
    bool overlayShown_ = false;
    bool timedOut_ = false;
    int remaining_ = kSeconds;
    TimerHandle countdown_;
    bool left_ = false;

    QWidget* content_ = nullptr;
    QGraphicsBlurEffect* blur_ = nullptr;
    GuideRoundButton* close_ = nullptr;
    QWidget* formView_ = nullptr;
    QWidget* waitingView_ = nullptr;
    QWidget* timeoutView_ = nullptr;
    QWidget* overlay_ = nullptr;
    QWidget* footer_ = nullptr;
    AppTextField* description_ = nullptr;
    AppTextField* goal_ = nullptr;
    AppTextField* audience_ = nullptr;
    GeneralText* descriptionCounter_ = nullptr;
    GeneralText* goalCounter_ = nullptr;
    GeneralText* audienceCounter_ = nullptr;
    GeneralText* descriptionError_ = nullptr;
    GeneralText* memberBadge_ = nullptr;
    QSlider* slider_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
    GeneralText* existingLine_ = nullptr;
    GeneralText* hintBadge_ = nullptr;
    QWidget* spinner_ = nullptr;
    GeneralText* noCapabilities_ = nullptr;
    QWidget* chipBox_ = nullptr;
    WrapLayout* chipLayout_ = nullptr;
    QList<TapArea*> chips_;
    GeneralButton* batchButton_ = nullptr;
    QWidget* cardBox_ = nullptr;
    QList<StudioPresetCard*> cards_;
    GeneralText* waitingCountdown_ = nullptr;
    GeneralText* overlayCountdown_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* generate_ = nullptr;
    GeneralButton* closeAndRefresh_ = nullptr;
};

// One template card: name (after a check when selected), description, and
// when selected the goal, the audience and "一键填充".
class StudioPresetCard : public TapArea {
    Q_OBJECT
public:
    StudioPresetCard(const StudioPreset& preset, int index, bool selected, std::function<void()> onTap,
                     std::function<void()> onApply, QWidget* parent = nullptr);
    int index() const { return index_; }
    bool isSelected() const { return selected_; }
    QString name() const;
    GeneralButton* applyButton() const { return apply_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    bool selected_;
    GeneralText* name_ = nullptr;
    GeneralButton* apply_ = nullptr;
};

// Shows the dialog over the window of `context` (a click outside does not
// close it); completes with its outcome once it closed.
QCoro::Task<std::optional<AutoGenerateStudioDialogResult>>
showAutoGenerateStudioDialog(QWidget* context, StudioMakers makers,
                             std::function<void(const AIStudio&)> onStudioCreated, std::function<void()> onFinished);

} // namespace mofan
