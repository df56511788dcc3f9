#pragma once
// What the user has chosen on the instant-creation input page for the next
// creation: the virtual human, its domain, sub-domain and track, the
// template, and the memory passages; and the submit that hands them, with the
// page's settings, to the creation. The page owns one per visit and closes
// it when it goes; a submit after that is logged and dropped.
//
// A planned task's run (startPlannedTask) chooses instead from the task: its
// virtual human, taxonomy and template by id, nothing remembered read or
// written, and submits the task's title by itself 2 seconds after the choice
// (creation_input_planned_task.cpp), logging every step.
//
// Every choice is remembered per virtual human in the key-value store (the
// keys of instant_creation/topics) and told to the shared creation input
// controller; selecting a virtual human brings back its remembered choices.
// Each choice changes the state before its first store access, so a step
// started right after it sees the new choice. Store writes complete even
// when the page closed meanwhile.
#include "article_templates/models/article_template.h"
#include "creation_options/models/creation_domain.h"
#include "instant_creation/input/state/planned_task_presets.h"
#include "virtual_humans/models/memory_selection.h"
#include "virtual_humans/models/virtual_human.h"

#include "core/state/cubit.h"
#include "core/state/request_order.h"
#include "records/maybe.h"
#include "records/record.h"
#include "records/ref.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AIArticleTemplateBloc;
class CreationInputController;
class CreationInputSettings;
class KeyValueStore;
class TemplateListWait;
struct CreationRequest;

struct CreationInputChoicesState {
    Nullable<VirtualHuman> selectedVirtualHuman;
    Nullable<CreationDomain> selectedDomain;
    Nullable<CreationSubDomain> selectedSubDomain;
    Nullable<CreationTrack> selectedTrack;
    Ref<ArticleTemplate> selectedTemplate;
    // The card's memory switch.
    bool memoryEnabled = false;
    // None until the card has reported a selection.
    Nullable<MemorySelection> memorySelection;
};
MOFAN_RECORD(CreationInputChoicesState, selectedVirtualHuman, selectedDomain, selectedSubDomain, selectedTrack,
             selectedTemplate, memoryEnabled, memorySelection)

class CreationInputChoices : public Cubit<CreationInputChoicesState> {
public:
    using OnSubmit = std::function<void(const CreationRequest&)>;

    static inline const QString& kUninitialisedPrefix = kPlannedTaskUninitialisedPrefix;
    static constexpr qint64 kPlannedTemplateWaitMs = 5000;
    static constexpr qint64 kPlannedSubmitDelayMs = 2000;
    // The topic is logged up to this many characters, then "...".
    static constexpr int kPlannedTopicLogLength = 20;

    CreationInputChoices(std::shared_ptr<KeyValueStore> store, std::shared_ptr<CreationInputController> controller,
                         std::shared_ptr<AIArticleTemplateBloc> templates,
                         std::shared_ptr<CreationInputSettings> settings, OnSubmit onSubmit);
    ~CreationInputChoices() override;

    // "【计划任务创作:<id>】" for the chosen virtual human, else "【计划任务创作:未初始化】".
    QString logPrefix() const;

    // Puts the choices into a planned task's automatic mode, before the
    // virtual humans arrive: `topic` is what will be submitted, whatever the
    // field holds by then.
    void startPlannedTask(QString topic, PlannedTaskPresets presets);
    bool isAutomaticMode() const { return planned_.has_value(); }

    // The first list of virtual humans the page got: a given id (none found:
    // the first), else the one chosen last on this page (none stored or found:
    // the first), selected as by the user. In automatic mode the given id or
    // the first, selected for the planned task, then the automatic submit
    // after the next turn of the event loop.
    QCoro::Task<> initVirtualHumans(QList<VirtualHuman> virtualHumans, QString presetVirtualHumanId);

    // Chooses the virtual human with no taxonomy and no template yet and tells
    // the controller. By the user (or the page's start) it is stored as the
    // last one and its remembered choices come back; a planned task brings
    // its own choices instead.
    QCoro::Task<> selectCreationVirtualHuman(VirtualHuman virtualHuman, bool fromPlannedTask = false);

    // The planned task's domain, sub-domain and track found by id among the
    // virtual human's (each level only under a found parent), set directly,
    // then its template; a level not found is logged and ends the levels
    // below it.
    QCoro::Task<> applyPlannedTaskTaxonomy(VirtualHuman virtualHuman);
    // Asks the template holder for both lists of the task's taxonomy and
    // takes the template with the id, else the first (system before user),
    // from the first state in which neither list loads; at most 5 seconds,
    // then the run goes on without one.
    QCoro::Task<> loadPlannedTaskTemplate(QString virtualHumanId, QString templateId);
    // With a topic and a virtual human, submits the topic 2 seconds later;
    // a page closed meanwhile only logs the cancelled submit.
    QCoro::Task<> autoSubmitPlannedTask();

    // The remembered domain, sub-domain and track of the virtual human, each
    // found again by id or else the first of its level (an empty level
    // chooses nothing there or below); then the remembered template, from the
    // first template lists that arrive. A deselected template ("") comes back
    // as none. The template is not told to the template holder nor stored
    // again. The wait for the lists has no time limit; another virtual human,
    // taxonomy choice or template chosen meanwhile ends it.
    QCoro::Task<> restoreRememberedChoices(VirtualHuman virtualHuman);

    // Each level clears the levels below it and the template, tells the
    // controller and remembers the choice; none forgets it and the levels
    // below. Nothing without a chosen virtual human.
    QCoro::Task<> chooseDomain(Nullable<CreationDomain> domain);
    QCoro::Task<> chooseSubDomain(Nullable<CreationSubDomain> subDomain);
    QCoro::Task<> chooseTrack(Nullable<CreationTrack> track);
    // The chosen template again deselects it (remembered as ""); another is
    // told to the template holder and remembered.
    QCoro::Task<> chooseTemplate(Ref<ArticleTemplate> articleTemplate);

    // What the input card reports.
    void setMemoryEnabled(bool enabled);
    void setMemorySelection(const MemorySelection& selection);

    // Hands the topic, the choices and the settings' options (with the image
    // settings merged in) to onSubmit, logging each step. An empty topic does
    // nothing; after the page closed only the cancellation is logged.
    // `automatic` names the planned task's submit in the log; it is cancelled
    // the same way once anything was submitted.
    void submitCreation(const QString& topic, bool automatic = false);

    // The "<domain>-<sub-domain>-<track>" of the choice, empty parts for the
    // levels not chosen; none without a domain.
    Nullable<QString> domainPath() const;

protected:
    void onClosed() override;

private:
    // Whether no other virtual human was selected since that selection.
    bool isCurrentSelection(RequestOrder::Ticket selection) const;
    void endTemplateWait();
    // The virtual human's id when a choice may be made now; ends a template
    // wait a restore left.
    std::optional<QString> beginChoice();
    enum class Level { domain, subDomain, track };
    // Stores the level's choice; none removes it and the levels below it with
    // the template, one after the other.
    QCoro::Task<> rememberChoice(QString virtualHumanId, Level level, Nullable<QString> choiceId);
    void changeState(const std::function<void(CreationInputChoicesState&)>& change);

    std::shared_ptr<KeyValueStore> store_;
    std::shared_ptr<CreationInputController> controller_;
    std::shared_ptr<AIArticleTemplateBloc> templates_;
    std::shared_ptr<CreationInputSettings> settings_;
    OnSubmit onSubmit_;
    std::shared_ptr<TemplateListWait> templateWait_;
    // The virtual human's selections; selection_ is the latest one's ticket,
    // which the steps of that selection check before they apply anything.
    RequestOrder selections_;
    RequestOrder::Ticket selection_ = selections_.take();
    bool hasSubmitted_ = false;

    QCoro::Task<> initPlannedTaskVirtualHuman(QList<VirtualHuman> virtualHumans, QString presetVirtualHumanId);

    struct PlannedTask {
        QString topic;
        PlannedTaskPresets presets;
    };
    std::optional<PlannedTask> planned_;
    // The planned task's template wait: its signal, time-out and listening.
    struct PlannedTemplateWait;
    std::shared_ptr<PlannedTemplateWait> plannedWait_;
    void endPlannedTemplateWait();
};

} // namespace mofan
