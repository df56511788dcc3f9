#pragma once
// The card at the top of the instant-creation input page: the chosen
// virtual human's avatar (which opens the topic assistant, with a hint
// bubble for the first 5 seconds) beside the topic field, and under them the
// switches of memory, web search and image generation with their badges,
// the points estimate and the send button. While the topic assistant is
// open its header stands above the card and its panel under it.
//
// The page owns the topic field's text and focus and keeps the switches'
// authoritative values; the card keeps its own copies, tells the page every
// change through the callbacks and takes the page's new values in setInputs.
// It owns the memory documents' holder of the chosen virtual human (made when
// first needed), the image settings dialog it opens and the hint's timer.
#include "ai_editing/image/stored_image_settings.h"
#include "virtual_humans/models/memory_selection.h"
#include "virtual_humans/models/virtual_human.h"

#include "core/clock/timer_handle.h"
#include "records/broadcast.h"
#include "records/json_fwd.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace mofan {

class AnchoredPanelEntry;
class AppTextField;
class CreationFeatureChip;
class CreationInputAvatar;
class CreationInputController;
class CreationSendButton;
class FocusNode;
class GeneralText;
class ImageGenerationSettingsDialog;
class ImageSettingsDialogSlot;
class KeyValueStore;
class MemoryDocumentsBloc;
class TextController;
class TopicAssistantHeader;
class TopicAssistantPanel;

// What the page hands the card at every build.
struct CreationInputPanelInputs {
    TextController* topicTextController = nullptr; // stays with the page
    FocusNode* topicFocusNode = nullptr;           // stays with the page
    bool isTopicFieldFocused = false;
    std::optional<VirtualHuman> virtualHuman;
    std::int64_t estimatedPoints = 0;
    bool hasTopicText = false;
    bool webSearchEnabled = false;
    // Image generation on or off (`enabled`) and its settings; an absent
    // value is filled from the stored settings when the card starts, unless
    // it reads none.
    ImageSettingsValues imageSettings;
    bool readsStoredImageSettings = true;
};

struct CreationInputPanelCallbacks {
    std::function<void()> onSubmit;
    std::function<void(const QString& topic, bool on)> onMemoryToggled;
    std::function<void(const QString& topic, bool on)> onWebSearchToggled;
    // The enabled flag and the settings' JSON form (ImageGenerationSettings::toJson).
    std::function<void(bool enabled, const Json& settings)> onImageGenerationChanged;
    std::function<void(const MemorySelection& selection)> onMemorySelectionChanged;
};

class CreationInputPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDefaultHint = QStringLiteral("请输入创作主题");
    static inline const QString kMemoryLabel = QStringLiteral("启用记忆");
    static inline const QString kWebSearchLabel = QStringLiteral("联网搜索");
    static inline const QString kImageLabel = QStringLiteral("图片生成");
    static constexpr int kTopicMaxLength = 500;
    static constexpr int kTopicMaxLines = 10;
    static constexpr int kTopicFontSize = 16;
    static constexpr qint64 kHintShownMs = 5000;
    static constexpr int kAssistantFullHeight = 580;
    static constexpr int kAssistantFullFromWindowHeight = 888;

    // The assistant panel's height in a window this high: 580 from 888 up,
    // less what the window lacks of 888 below.
    static int assistantPanelHeight(int windowHeight);
    // "5段", "主图", "每段", "3张"; empty for no badge.
    static QString memoryBadge(const MemorySelection& selection);
    static QString imageBadge(const ImageSettingsValues& settings);

    CreationInputPanel(CreationInputPanelInputs inputs, CreationInputPanelCallbacks callbacks,
                       std::shared_ptr<CreationInputController> controller, std::shared_ptr<KeyValueStore> store,
                       QWidget* parent = nullptr);
    ~CreationInputPanel() override;

    // The page built the card again: changed switches and image settings
    // are taken over; another virtual human gets a memory holder of its own
    // and an empty selection, which the page is told.
    void setInputs(CreationInputPanelInputs inputs);
    const CreationInputPanelInputs& inputs() const { return inputs_; }

    // What the card holds now.
    bool isMemoryOn() const;
    bool isWebSearchOn() const { return webSearchOn_; }
    const ImageSettingsValues& imageSettings() const { return imageSettings_; }
    const MemorySelection& memorySelection() const { return memorySelection_; }
    const std::shared_ptr<MemoryDocumentsBloc>& memoryBloc() const { return memoryBloc_; }
    bool isHintBubbleShown() const { return hintShown_; }

    // What the user does.
    QCoro::Task<> openMemorySelection();
    void openImageSettings();
    void submit();

    // What the user sees (null when not shown).
    CreationInputAvatar* avatar() const;
    QWidget* hintBubble() const;
    AppTextField* topicField() const { return field_; }
    CreationFeatureChip* memoryChip() const;
    CreationFeatureChip* webSearchChip() const { return webSearchChip_; }
    CreationFeatureChip* imageChip() const { return imageChip_; }
    GeneralText* estimateLabel() const;
    CreationSendButton* sendButton() const { return send_; }
    TopicAssistantHeader* assistantHeader() const { return header_; }
    TopicAssistantPanel* assistantPanel() const { return assistant_; }
    ImageGenerationSettingsDialog* imageDialog() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCard();
    void bindTopicField();
    void refresh();
    void refreshAssistant();
    void refreshHintBubble();
    void placeHintBubble();
    void startHint();
    void recreateMemoryBloc();
    void toggleWebSearch();
    void toggleTopicAssistant();
    void changeImageSettings(const ImageGenerationSettings& settings);
    void confirmMemorySelection(const MemorySelection& selection);
    void loadStoredImageSettingsIfNeeded();
    static QCoro::Task<> applyStoredImageSettings(QPointer<CreationInputPanel> panel,
                                                  std::shared_ptr<KeyValueStore> store, ImageSettingsValues current);
    bool isAssistantOpen() const;
    QString topicText() const;
    int windowHeight() const;

    CreationInputPanelInputs inputs_;
    CreationInputPanelCallbacks callbacks_;
    std::shared_ptr<CreationInputController> controller_;
    std::shared_ptr<KeyValueStore> store_;
    Subscription controllerSubscription_;

    bool webSearchOn_ = false;
    ImageSettingsValues imageSettings_;
    MemorySelection memorySelection_;
    std::shared_ptr<MemoryDocumentsBloc> memoryBloc_;
    bool hintShown_ = false;
    bool hintUsed_ = false;
    bool started_ = false;
    TimerHandle hintTimer_;
    std::unique_ptr<ImageSettingsDialogSlot> imageDialog_;
    QPointer<AnchoredPanelEntry> hintEntry_;
    QList<QPointer<QWidget>> watchedAncestors_;

    QVBoxLayout* column_ = nullptr;
    TopicAssistantHeader* header_ = nullptr;
    QWidget* card_ = nullptr;
    CreationInputAvatar* avatar_ = nullptr;
    QVBoxLayout* fieldBox_ = nullptr;
    AppTextField* field_ = nullptr;
    QPointer<TextController> boundText_;
    CreationFeatureChip* memoryChip_ = nullptr;
    CreationFeatureChip* webSearchChip_ = nullptr;
    CreationFeatureChip* imageChip_ = nullptr;
    QWidget* estimate_ = nullptr;
    GeneralText* estimateText_ = nullptr;
    CreationSendButton* send_ = nullptr;
    TopicAssistantPanel* assistant_ = nullptr;
};

} // namespace mofan
