/*
 * Holds what a creation is asked for with, from the virtual human down to the template, and turns
 * it into one CreationRequest at submit. Outside a planned task, selecting a virtual human clears
 * the levels below and restores their stored ids top down, since a sub-domain is looked up inside
 * the chosen domain and a track inside the chosen sub-domain. Choosing a level changes the state
 * and the input controller before the first suspension and writes the store last. The restore
 * suspends between its steps, so it carries a selection ticket and stops once a newer selection
 * outdates it.
 */
#include "instant_creation/input/state/creation_input_choices.h"

#include "instant_creation/input/state/creation_input_settings.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/state/template_list_wait.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "creation_options/models/entry_lookup.h"
#include "instant_creation/engine/services/creation_request.h"
#include "instant_creation/topics/models/remembered_choice_keys.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "records/json.h"

#include <utility>

namespace mofan {

namespace {

// A level that is not chosen gives a null id, which the request and the controller receive as it
// is and which rememberChoice takes as the order to forget.
template <class Record>
Nullable<QString> choiceIdOf(const Nullable<Record>& record)
{
    return record ? Nullable<QString>(record->id) : Nullable<QString>();
}

template <class Record>
Nullable<QString> choiceNameOf(const Nullable<Record>& record)
{
    return record ? Nullable<QString>(record->name) : Nullable<QString>();
}

// A remembered id: a stored text that is not empty.
std::optional<QString> rememberedId(const Result<QString>& read)
{
    // A failed read counts as nothing remembered. So does an empty text, which is what
    // chooseTemplate stores when the template is put away.
    if (read.isLeft() || read.value().isEmpty())
        return std::nullopt;
    return read.value();
}

// Built outside the submit's steps so that the request is one value.
CreationRequest creationRequestOf(const QString& topic, const CreationInputChoicesState& choices,
                                  const CreationInputSettingsState& settings, Json options,
                                  const Nullable<QString>& path)
{
    CreationRequest request;
    request.topic = topic;
    request.creationMode = settings.proMode ? QStringLiteral("pro") : QStringLiteral("normal");
    request.enableImageGeneration = settings.imageGenerationEnabled;
    request.roleId = choiceIdOf(choices.selectedVirtualHuman);
    if (choices.selectedTemplate)
        request.templateId = choices.selectedTemplate->id;
    // The chosen memories travel as one text, a line break between them: "a" and "b" become
    // "a\nb".
    if (choices.memorySelection)
        request.memories = choices.memorySelection->contents.join(QLatin1Char('\n'));
    request.domainAndSubDomainAndTrack = path;
    request.domainId = choiceIdOf(choices.selectedDomain);
    request.subDomainId = choiceIdOf(choices.selectedSubDomain);
    request.trackId = choiceIdOf(choices.selectedTrack);
    request.options = std::move(options);
    return request;
}

} // namespace

// templates and onSubmit may be empty, as chooseTemplate and submitCreation test them before use;
// store, controller and settings are used untested and must be given.
CreationInputChoices::CreationInputChoices(std::shared_ptr<KeyValueStore> store,
                                           std::shared_ptr<CreationInputController> controller,
                                           std::shared_ptr<AIArticleTemplateBloc> templates,
                                           std::shared_ptr<CreationInputSettings> settings, OnSubmit onSubmit)
    : Cubit(CreationInputChoicesState{}),
      store_(std::move(store)),
      controller_(std::move(controller)),
      templates_(std::move(templates)),
      settings_(std::move(settings)),
      onSubmit_(std::move(onSubmit))
{
}

CreationInputChoices::~CreationInputChoices() = default;

// Cancels both template waits. If a restore still resumes after this, isCurrentSelection turns it
// away.
void CreationInputChoices::onClosed()
{
    Cubit::onClosed();
    endTemplateWait();
    endPlannedTemplateWait();
}

QString CreationInputChoices::logPrefix() const
{
    const Nullable<VirtualHuman>& human = state().selectedVirtualHuman;
    return human ? plannedTaskLogPrefix(human->id) : kUninitialisedPrefix;
}

// Edits a copy and emits it once, so fields that belong together, such as a new domain and the
// cleared levels below it, change in one step.
void CreationInputChoices::changeState(const std::function<void(CreationInputChoicesState&)>& change)
{
    CreationInputChoicesState next = state();
    change(next);
    emit(std::move(next));
}

void CreationInputChoices::endTemplateWait()
{
    // The member is emptied before cancel() runs, so code resumed by the cancel no longer finds
    // its wait there, and a second call does nothing.
    if (const std::shared_ptr<TemplateListWait> wait = std::exchange(templateWait_, nullptr))
        wait->cancel();
}

// To be asked after a suspension and before the state is touched: while the coroutine slept, the
// holder may have closed or another virtual human may have been selected.
bool CreationInputChoices::isCurrentSelection(RequestOrder::Ticket selection) const
{
    return !isClosed() && selections_.isLatest(selection);
}

QCoro::Task<> CreationInputChoices::initVirtualHumans(QList<VirtualHuman> virtualHumans, QString presetVirtualHumanId)
{
    // A coroutine member holds only a plain this; the reference kept here lets the holder outlive
    // the suspensions below.
    auto self = keepAlive();
    logDebug(kUninitialisedPrefix + QStringLiteral("初始化虚拟人数据: ") + QString::number(virtualHumans.size())
             + QStringLiteral("个"));
    // Comes before the test for an empty list, so the planned path is handed an empty list too.
    if (planned_) {
        co_await initPlannedTaskVirtualHuman(std::move(virtualHumans), std::move(presetVirtualHumanId));
        co_return;
    }
    logDebug(kUninitialisedPrefix + QStringLiteral("正常模式"));
    if (virtualHumans.isEmpty())
        co_return;
    // The preset id wins, and the store is read only without one. A failed read leaves the id
    // empty, and the lookup below then has only its fallback.
    QString wanted = presetVirtualHumanId;
    if (wanted.isEmpty()) {
        const QString lastKey = QString::fromLatin1(kLastChooseVirtualHumanKey);
        const Result<QString> last = co_await store_->read(lastKey);
        if (isClosed())
            co_return;
        if (last.isRight())
            wanted = last.value();
    }
    // The dereference relies on the list not being empty, which was tested above.
    const std::optional<VirtualHuman> chosen = entryWithIdOrFirst(virtualHumans, wanted);
    co_await selectCreationVirtualHuman(*chosen, false);
}

QCoro::Task<> CreationInputChoices::selectCreationVirtualHuman(VirtualHuman virtualHuman, bool fromPlannedTask)
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    const QString id = virtualHuman.id;
    logDebug(plannedTaskLogPrefix(id) + QStringLiteral("选择虚拟人: ") + virtualHuman.name);
    endTemplateWait();
    endPlannedTemplateWait();
    // The new ticket outdates a restore already running for the virtual human chosen before; it
    // stops at its next check.
    selection_ = selections_.take();
    // The levels belong to the previous virtual human and are cleared together, while the memory
    // fields stay as they are.
    changeState([&](CreationInputChoicesState& next) {
        next.selectedVirtualHuman = virtualHuman;
        next.selectedDomain = {};
        next.selectedSubDomain = {};
        next.selectedTrack = {};
        next.selectedTemplate = {};
    });
    controller_->setVirtualHuman(id, virtualHuman.name);
    if (fromPlannedTask) {
        // The planned task's run applies the task's own taxonomy and template.
        logDebug(kPlannedTaskLogOpening + id + QStringLiteral(" 通过计划创作方式初始化"));
        co_await applyPlannedTaskTaxonomy(std::move(virtualHuman));
        co_return;
    }
    logDebug(kPlannedTaskLogOpening + id + QStringLiteral(" 通过页面选择初始化"));
    const QString lastKey = QString::fromLatin1(kLastChooseVirtualHumanKey);
    // Reached only for a choice outside a planned task, so a task's virtual human does not replace
    // the one remembered for the next opening.
    co_await store_->write(lastKey, id);
    co_await restoreRememberedChoices(std::move(virtualHuman));
}

// Reads the stored ids in the order domain, sub-domain, track, template. The order matters:
// choosing a level clears those below it, so a lower level restored first would be lost again.
QCoro::Task<> CreationInputChoices::restoreRememberedChoices(VirtualHuman virtualHuman)
{
    auto self = keepAlive();
    const RequestOrder::Ticket selection = selection_;
    const QString id = virtualHuman.id;

    const QString domainKey = lastDomainKey(id);
    const Result<QString> domainRead = co_await store_->read(domainKey);
    if (!isCurrentSelection(selection))
        co_return;
    if (const std::optional<QString> domainId = rememberedId(domainRead)) {
        // A QCoro task runs at once up to its first suspension, so the domain is already in the
        // state when this call returns and the sub-domain step can look inside it. Writing the id
        // back touches the domain's key alone, so the lower ids are still there to be read.
        if (std::optional<CreationDomain> domain = entryWithIdOrFirst(virtualHuman.domains, *domainId))
            runDetached(chooseDomain(std::move(*domain)));
    }

    const QString subDomainKey = lastSubDomainKey(id);
    const Result<QString> subDomainRead = co_await store_->read(subDomainKey);
    if (!isCurrentSelection(selection))
        co_return;
    const std::optional<QString> subDomainId = rememberedId(subDomainRead);
    // Without a chosen domain there is no list to search, and the track step below is skipped in
    // turn, as no sub-domain is set.
    if (subDomainId && state().selectedDomain) {
        if (std::optional<CreationSubDomain> subDomain =
                entryWithIdOrFirst(state().selectedDomain->subDomains, *subDomainId))
            runDetached(chooseSubDomain(std::move(*subDomain)));
    }

    const QString trackKey = lastTrackKey(id);
    const Result<QString> trackRead = co_await store_->read(trackKey);
    if (!isCurrentSelection(selection))
        co_return;
    const std::optional<QString> trackId = rememberedId(trackRead);
    if (trackId && state().selectedSubDomain) {
        if (std::optional<CreationTrack> track = entryWithIdOrFirst(state().selectedSubDomain->tracks, *trackId))
            runDetached(chooseTrack(std::move(*track)));
    }

    const QString templateKey = lastTemplateKey(id);
    const Result<QString> templateRead = co_await store_->read(templateKey);
    const std::optional<QString> templateId = rememberedId(templateRead);
    // A template needs a domain but neither a sub-domain nor a track.
    if (!isCurrentSelection(selection) || !templateId || !state().selectedDomain)
        co_return;
    endTemplateWait();
    const auto wait = std::make_shared<TemplateListWait>(templates_);
    // The member lets a later choice cancel the wait; the local pointer keeps the wait alive for
    // the co_await when the member is dropped.
    templateWait_ = wait;
    OneShot<Nullable<TemplateList>> lists = wait->lists();
    const Nullable<TemplateList> found = co_await lists;
    // Cleared only if it is still this wait, since a newer restore may have put its own there
    // meanwhile.
    if (templateWait_ == wait)
        templateWait_.reset();
    if (!found || found->isEmpty() || !isCurrentSelection(selection))
        co_return;
    const Ref<ArticleTemplate> chosen = templateWithIdOrFirst(*found, *templateId);
    // Set directly and not through chooseTemplate, which would also write the store and post a
    // select event to the template holder.
    changeState([&](CreationInputChoicesState& next) { next.selectedTemplate = chosen; });
}

// The common start of the choose methods: gives the id under which the choice is remembered, or
// nothing when the holder is closed or no virtual human is selected. A pending template wait is
// ended, as its result could otherwise land on top of the new choice.
std::optional<QString> CreationInputChoices::beginChoice()
{
    if (isClosed() || !state().selectedVirtualHuman)
        return std::nullopt;
    endTemplateWait();
    endPlannedTemplateWait();
    return state().selectedVirtualHuman->id;
}

// A null domain clears the choice. The lower levels are emptied in the state and the controller
// alike, because they belong to the domain before.
QCoro::Task<> CreationInputChoices::chooseDomain(Nullable<CreationDomain> domain)
{
    auto self = keepAlive();
    const std::optional<QString> human = beginChoice();
    if (!human)
        co_return;
    changeState([&](CreationInputChoicesState& next) {
        next.selectedDomain = domain;
        next.selectedSubDomain = {};
        next.selectedTrack = {};
        next.selectedTemplate = {};
    });
    controller_->setDomain(choiceIdOf(domain), choiceNameOf(domain));
    controller_->setSubDomain({}, {});
    controller_->setTrack({}, {});
    const Nullable<QString> chosenId = choiceIdOf(domain);
    co_await rememberChoice(*human, Level::domain, chosenId);
}

QCoro::Task<> CreationInputChoices::chooseSubDomain(Nullable<CreationSubDomain> subDomain)
{
    auto self = keepAlive();
    const std::optional<QString> human = beginChoice();
    if (!human)
        co_return;
    changeState([&](CreationInputChoicesState& next) {
        next.selectedSubDomain = subDomain;
        next.selectedTrack = {};
        next.selectedTemplate = {};
    });
    controller_->setSubDomain(choiceIdOf(subDomain), choiceNameOf(subDomain));
    controller_->setTrack({}, {});
    const Nullable<QString> chosenId = choiceIdOf(subDomain);
    co_await rememberChoice(*human, Level::subDomain, chosenId);
}

QCoro::Task<> CreationInputChoices::chooseTrack(Nullable<CreationTrack> track)
{
    auto self = keepAlive();
    const std::optional<QString> human = beginChoice();
    if (!human)
        co_return;
    changeState([&](CreationInputChoicesState& next) {
        next.selectedTrack = track;
        next.selectedTemplate = {};
    });
    controller_->setTrack(choiceIdOf(track), choiceNameOf(track));
    const Nullable<QString> chosenId = choiceIdOf(track);
    co_await rememberChoice(*human, Level::track, chosenId);
}

// Works as a toggle: choosing the template that is already selected, compared by id, puts it away.
// A null template returns before beginChoice, so pending waits go on.
QCoro::Task<> CreationInputChoices::chooseTemplate(Ref<ArticleTemplate> articleTemplate)
{
    auto self = keepAlive();
    const std::optional<QString> human = articleTemplate ? beginChoice() : std::nullopt;
    if (!human)
        co_return;
    const QString key = lastTemplateKey(*human);
    const Ref<ArticleTemplate> chosen = state().selectedTemplate;
    if (chosen && chosen->id == articleTemplate->id) {
        changeState([](CreationInputChoicesState& next) { next.selectedTemplate = {}; });
        const QString none;
        // Stores an empty text instead of removing the key; rememberedId reads it as no template.
        co_await store_->write(key, none);
        co_return;
    }
    if (templates_) {
        AIArticleTemplateEventSelectTemplate select;
        select.template_ = articleTemplate;
        templates_->add(std::move(select));
    }
    changeState([&](CreationInputChoicesState& next) { next.selectedTemplate = articleTemplate; });
    const QString value = articleTemplate->id;
    co_await store_->write(key, value);
}

QCoro::Task<> CreationInputChoices::rememberChoice(QString virtualHumanId, Level level, Nullable<QString> choiceId)
{
    // This coroutine takes no keepAlive of its own, so it holds the store itself across the writes
    // and removals.
    const std::shared_ptr<KeyValueStore> store = store_;
    const QString domainKey = lastDomainKey(virtualHumanId);
    const QString subDomainKey = lastSubDomainKey(virtualHumanId);
    const QString trackKey = lastTrackKey(virtualHumanId);
    // Writes the key of this level alone; the stored ids of the levels below remain.
    if (choiceId) {
        const QString key = level == Level::domain ? domainKey : level == Level::subDomain ? subDomainKey : trackKey;
        const QString value = *choiceId;
        co_await store->write(key, value);
        co_return;
    }
    // None forgets the level and every level below it, with the template,
    // top down.
    QStringList keys;
    // For example, none at the sub-domain removes the sub-domain, track and template keys and
    // keeps the domain's; none at the track removes the last two.
    if (level == Level::domain)
        keys << domainKey;
    if (level != Level::track)
        keys << subDomainKey;
    keys << trackKey << lastTemplateKey(virtualHumanId);
    for (const QString& key : keys)
        co_await store->remove(key);
}

void CreationInputChoices::setMemoryEnabled(bool enabled)
{
    if (isClosed())
        return;
    changeState([&](CreationInputChoicesState& next) { next.memoryEnabled = enabled; });
}

void CreationInputChoices::setMemorySelection(const MemorySelection& selection)
{
    if (isClosed())
        return;
    changeState([&](CreationInputChoicesState& next) { next.memorySelection = selection; });
}

// Both dashes are kept when a lower level is missing, so the positions stay readable: domain "A"
// alone gives "A--", and with track "C" under sub-domain "B" it is "A-B-C". Null without a domain.
Nullable<QString> CreationInputChoices::domainPath() const
{
    const CreationInputChoicesState& choices = state();
    if (!choices.selectedDomain)
        return {};
    return choices.selectedDomain->name + QLatin1Char('-')
           + (choices.selectedSubDomain ? choices.selectedSubDomain->name : QString()) + QLatin1Char('-')
           + (choices.selectedTrack ? choices.selectedTrack->name : QString());
}

void CreationInputChoices::submitCreation(const QString& topic, bool automatic)
{
    if (topic.isEmpty())
        return;
    const QString prefix = logPrefix();
    logDebug(prefix + QStringLiteral(" 提交创作开始: ") + QString::number(topic.size()) + QStringLiteral("字"));

    const CreationInputSettingsState settings = settings_->state();
    Json options = settings.selectedOptions.is_object() ? settings.selectedOptions : Json::object();
    if (settings.imageGenerationSettings && settings.imageGenerationSettings->is_object()) {
        // An image setting replaces an option of the same key: {"x": 1, "y": 2} merged with {"y":
        // 3} gives {"x": 1, "y": 3}. This happens whether or not image generation is enabled, as
        // the request carries that flag separately.
        for (const auto& [key, value] : settings.imageGenerationSettings->items())
            options[key] = value;
        logDebug(prefix + QStringLiteral(" 已合并图片设置"));
    }
    const Nullable<QString> path = domainPath();
    if (path)
        logDebug(prefix + QStringLiteral(" 领域路径: ") + *path);
    // A planned task's own submit comes after the user may already have sent
    // one by hand: the creation then runs and the page counts as left, so
    // the task is not created twice.
    if (isClosed() || (automatic && hasSubmitted_)) {
        logDebug(prefix + QStringLiteral(" 组件已卸载，取消提交"));
        return;
    }
    const CreationInputChoicesState choices = state();
    const QString mode = settings.proMode ? QStringLiteral("pro") : QStringLiteral("normal");
    logDebug(prefix + (automatic ? QStringLiteral(" 自动执行提交(") : QStringLiteral(" 正常提交(")) + mode
             + QStringLiteral("): 模板=") + (choices.selectedTemplate ? choices.selectedTemplate->id : QStringLiteral("无"))
             + QStringLiteral(", 图片=")
             + (settings.imageGenerationEnabled ? QStringLiteral("true") : QStringLiteral("false")));
    const CreationRequest request = creationRequestOf(topic, choices, settings, std::move(options), path);
    // Set before the callback runs, so an automatic submit that comes during it or later is turned
    // away. Submits by hand do not look at the flag and can be repeated.
    hasSubmitted_ = true;
    if (onSubmit_)
        onSubmit_(request);
    logDebug(prefix + QStringLiteral(" 提交完成"));
}

} // namespace mofan
