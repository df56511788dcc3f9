#pragma once
// "创作的起点": the input side of the instant-creation page. Under the title
// stand the input card (topic, switches, estimate, send) and a bordered row
// of three columns: the virtual humans to write with (a list, or folded to
// their avatars), the middle column with the creation options, the "创作领域"
// picker and, once a domain is chosen, the template picker, and the creation
// preview. Until the virtual humans have arrived the page shows only a
// spinner. Submitting hands the topic and every choice to onSubmit.
//
// The page owns the topic field's text and focus, its settings
// (CreationInputSettings: configuration, options, switches, list state) and
// its choices (CreationInputChoices: virtual human, taxonomy, template,
// memory), and closes both when it goes. The virtual humans, the template
// holder and the shared creation input controller are the creation page's.
//
// Normally the page starts from the user's remembered settings and choices.
// In automatic mode (a planned task's run, `isAutomaticMode`) it starts from
// the task's presets instead, reads no stored setting but the list state,
// writes none, chooses the task's virtual human, taxonomy and template and
// submits the task's title by itself (CreationInputChoices).
#include "instant_creation/input/state/creation_input_choices.h"

#include "records/broadcast.h"
#include "records/maybe.h"
#include "records/ref.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace mofan {

class AIArticleTemplateBloc;
class BackToTopButton;
class CircleIconButton;
class ClockAnimation;
class CreationInputController;
class CreationInputPanel;
class CreationInputSettings;
class CreationOptionsPanel;
class CreationPreviewPanel;
class FocusNode;
class GeneralText;
class KeyValueStore;
class PointsBloc;
class TapArea;
class TaxonomyPicker;
class TemplatePickerPanel;
class TextController;
class VirtualHumanChoiceList;
class VirtualHumanListBloc;
struct AIVirtualHumanState;

class CreationInputPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("创作的起点");
    static inline const QString kListTitle = QStringLiteral("选择虚拟人");
    static inline const QString kChooseDomainFirst = QStringLiteral("请先选择创作领域");
    static constexpr int kMargin = 24;
    static constexpr int kListExpandedWidth = 200;
    static constexpr int kListCollapsedWidth = 66;
    // Below this the middle column folds the list; from the wide width on it
    // opens it again.
    static constexpr int kNarrowColumnWidth = 300;
    static constexpr int kWideColumnWidth = 480;
    // The preview stands beside the middle column while this much is left to
    // the column; in a narrower row it moves under the two columns.
    static constexpr int kPreviewBesideMinColumnWidth = 320;
    // The list's arrow shows only on a page at least this wide.
    static constexpr int kToggleMinPageWidth = 300;
    static constexpr int kNearBottomDistance = 100;
    static constexpr int kBackToTopRight = 16;
    static constexpr int kBackToTopBottom = 24;
    static constexpr qint64 kFadeInMs = 500;
    static constexpr qint64 kScrollToTopMs = 500;

    struct Params {
        // Put into the topic field at start (the route's "title").
        QString initialTopic {};
        // The virtual human to start with; the remembered one when empty (in
        // automatic mode the first).
        QString presetVirtualHumanId {};
        // A planned task's unattended run, with the task's presets.
        bool isAutomaticMode = false;
        PlannedTaskPresets presets {};
        CreationInputChoices::OnSubmit onSubmit {};
        std::shared_ptr<VirtualHumanListBloc> virtualHumans {};
        std::shared_ptr<AIArticleTemplateBloc> templates {};
        std::shared_ptr<CreationInputController> controller {};
        std::shared_ptr<KeyValueStore> store {};
        // The points balance, for the template editor.
        std::shared_ptr<PointsBloc> points {};
    };

    explicit CreationInputPage(Params params, QWidget* parent = nullptr);
    ~CreationInputPage() override;

    // What the page does (the choices' operations, told to the page's holders).
    QCoro::Task<> selectCreationVirtualHuman(VirtualHuman virtualHuman, bool fromPlannedTask = false);
    QCoro::Task<> restoreRememberedChoices(VirtualHuman virtualHuman);
    QCoro::Task<> chooseDomain(Nullable<CreationDomain> domain);
    QCoro::Task<> chooseSubDomain(Nullable<CreationSubDomain> subDomain);
    QCoro::Task<> chooseTrack(Nullable<CreationTrack> track);
    QCoro::Task<> chooseTemplate(Ref<ArticleTemplate> articleTemplate);
    QCoro::Task<> saveCreationSelections();
    void submitCreation(const QString& topic);
    // The list's arrow.
    void toggleVirtualHumanList();
    // The back-to-top button: the middle column to its top in 500 ms.
    void scrollMiddleColumnToTop();

    const std::shared_ptr<CreationInputSettings>& settings() const { return settings_; }
    const std::shared_ptr<CreationInputChoices>& choices() const { return choices_; }
    // The page's copy of the virtual humans, taken once they first arrived.
    const QList<VirtualHuman>& virtualHumans() const { return virtualHumans_; }
    const QHash<QString, bool>& hoveredVirtualHumans() const { return hoveredVirtualHumans_; }
    bool isListAutoCollapsed() const { return isListAutoCollapsed_; }
    bool isNearBottom() const { return isNearBottom_; }
    bool isTopicFieldFocused() const { return isTopicFieldFocused_; }
    bool hasTopicText() const { return hasTopicText_; }
    double contentOpacity() const { return contentOpacity_; }
    TextController* topicTextController() const { return topicText_; }
    FocusNode* topicFocusNode() const { return topicFocus_; }

    // What is shown; nullptr while not.
    QWidget* spinner() const;
    QWidget* content() const;
    CreationInputPanel* inputPanel() const;
    // The list of rows while expanded, of avatars while folded.
    VirtualHumanChoiceList* virtualHumanList() const;
    QWidget* listColumn() const;
    TapArea* listToggle() const;
    GeneralText* listTitle() const;
    QScrollArea* middleColumn() const;
    CreationOptionsPanel* optionsPanel() const;
    TaxonomyPicker* taxonomyPicker() const;
    TemplatePickerPanel* templatePicker() const;
    GeneralText* templatePlaceholder() const;
    CreationPreviewPanel* previewPanel() const;
    // Whether the preview stands under the list and the middle column.
    bool isPreviewBelow() const { return previewBelow_; }
    BackToTopButton* backToTopButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startNormalMode();
    void applyPlannedTaskPresets();
    void onVirtualHumansState(const AIVirtualHumanState& state);
    void initVirtualHumans();
    // Runs `step` once after the events now waiting, however often asked
    // until then.
    void runOnceAfterEvents(bool& pending, void (CreationInputPage::*step)());
    void scheduleRefresh();
    void refresh();
    void buildContent();
    void refreshPanel();
    void refreshListColumn();
    void refreshMiddleColumn();
    void refreshTaxonomyPicker();
    void refreshTemplateSection();
    void refreshPreview();
    void scheduleNarrowLayout();
    void applyNarrowLayout();
    void recomputeNearBottom();
    void placeBackToTop();
    // The preview beside the columns or under them, by the row's width.
    void placePreview();
    void fadeContentIn();
    void setHovered(const QString& id, bool hovered);

    Params params_;
    std::shared_ptr<CreationInputSettings> settings_;
    std::shared_ptr<CreationInputChoices> choices_;
    TextController* topicText_ = nullptr;
    FocusNode* topicFocus_ = nullptr;
    Subscription humansSubscription_;
    Subscription settingsSubscription_;
    Subscription choicesSubscription_;

    QList<VirtualHuman> virtualHumans_;
    QHash<QString, bool> hoveredVirtualHumans_;
    bool isListAutoCollapsed_ = false;
    bool isNearBottom_ = false;
    bool isTopicFieldFocused_ = false;
    bool hasTopicText_ = false;
    double contentOpacity_ = 0;
    bool refreshPending_ = false;
    bool narrowLayoutPending_ = false;
    bool initPending_ = false;
    Nullable<QString> shownVirtualHumanId_;

    std::unique_ptr<ClockAnimation> fadeIn_;
    std::unique_ptr<ClockAnimation> scrollToTop_;
    int scrollFrom_ = 0;

    QVBoxLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QScrollArea* outer_ = nullptr;
    QWidget* content_ = nullptr;
    CreationInputPanel* panel_ = nullptr;
    QWidget* listColumn_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    GeneralText* listTitle_ = nullptr;
    CircleIconButton* listToggle_ = nullptr;
    QPointer<VirtualHumanChoiceList> list_;
    QScrollArea* middle_ = nullptr;
    QVBoxLayout* middleColumn_ = nullptr;
    CreationOptionsPanel* options_ = nullptr;
    QPointer<TaxonomyPicker> taxonomy_;
    QPointer<TemplatePickerPanel> templatePicker_;
    QPointer<QWidget> templatePlaceholder_;
    CreationPreviewPanel* preview_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* columns_ = nullptr;
    bool previewBelow_ = false;
    BackToTopButton* backToTop_ = nullptr;
};

} // namespace mofan
