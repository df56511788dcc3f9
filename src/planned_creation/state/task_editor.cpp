/*
 * Drives the dialog that creates or edits one planned task. The state holds the draft and the
 * chosen options; an edit copies it, changes the copy and emits it. The constructor restores what
 * the draft carries, then start() launches three coroutines for the options, the virtual human and
 * the feature switches. A task with an empty id is new and is filled from the key-value store;
 * another keeps its stored values. Because the dialog can close during a wait, the coroutines
 * check for that before they touch the state again. Saving, deleting and closing all end in
 * finish().
 */
#include "planned_creation/state/task_editor.h"

#include "planned_creation/services/creation_options_service.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/state/template_list_wait.h"
#include "core/clock/clock.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "creation_options/models/entry_lookup.h"
#include "instant_creation/input/state/creation_input_settings.h"
#include "instant_creation/topics/models/remembered_choice_keys.h"
#include "records/broadcast.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace mofan {

namespace {

// The editor's lines go to the console only, like the rest of planned
// creation's diagnostics.
void printTaskEditorLine(const QString& line)
{
    // Without noquote() the quotation marks inside the logged JSON would be escaped.
    qDebug().noquote() << QStringLiteral("[TaskEditor] ") + line;
}

// A stored id that names a choice: set and not "0".
bool namesTaskEditorChoice(const Nullable<QString>& id)
{
    return id && !id->isEmpty() && *id != QLatin1String("0");
}

QString taskEditorIdText(const Nullable<QString>& id)
{
    return id ? *id : QStringLiteral("null");
}

QString taskEditorChoiceLine(const QString& prefix, const TaskDraft& draft)
{
    return prefix + QStringLiteral("一级领域ID=") + taskEditorIdText(draft.domainId) + QStringLiteral(", 二级领域ID=")
           + taskEditorIdText(draft.subDomainId) + QStringLiteral(", 赛道ID=") + taskEditorIdText(draft.trackId)
           + QStringLiteral(", 模板ID=") + taskEditorIdText(draft.templateId);
}

// The entry of a taxonomy level with the id, else the level's first entry;
// an empty level ends the restore.
template <class Entry>
Entry taskEditorEntryOrFirst(const QList<Entry>& entries, const QString& id, const char* level)
{
    std::optional<Entry> entry = entryWithIdOrFirst(entries, id);
    // Throwing, instead of returning an empty entry, lets the catch in restoreCreationChoices stop
    // at this level; the levels above it are already in the draft and stay.
    if (!entry)
        throw std::runtime_error(std::string("no ") + level + " to choose from");
    return *entry;
}

// The pointer leads into draft.accounts, so it is good only while that draft lives and its list is
// unchanged. An id without an account gives null, which callers must test.
const PlatformEntity* taskEditorAccount(const TaskDraft& draft, const QString& id)
{
    for (const PlatformEntity& account : draft.accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

// A remembered selection: a JSON object text.
Json rememberedObject(const QString& key, const QString& text)
{
    Json value = parseJsonText(text.toUtf8());
    // Valid JSON such as [1] is refused too. The error carries the storage key, passes through
    // loadRememberedOptionSelections and is reported by loadCreationOptions.
    if (!value.is_object())
        throw JsonReadError(key.toStdString(), "is not the text of an object");
    return value;
}

// A choice clears every choice below it: domain, sub-domain, track, template.
void clearTaskDraftTemplate(TaskDraft& draft)
{
    draft.template_ = {};
    draft.templateId = {};
}

void clearTaskDraftTrack(TaskDraft& draft)
{
    draft.track = {};
    draft.trackId = {};
    clearTaskDraftTemplate(draft);
}

void clearTaskDraftSubDomain(TaskDraft& draft)
{
    draft.subDomain = {};
    draft.subDomainId = {};
    clearTaskDraftTrack(draft);
}

// Each clear function empties the object and the id of its own level and calls the one below, so
// this one resets all eight fields. A select method sets its own level and calls the clear
// function of the next level down; a new level has to be linked into this chain.
void clearTaskDraftDomain(TaskDraft& draft)
{
    draft.domain = {};
    draft.domainId = {};
    clearTaskDraftSubDomain(draft);
}

} // namespace

// The base class is initialized before the members, so the state gets its copy of initialDraft
// before the parameter is moved into initialDraft_. That member keeps the draft as it was handed
// in; its id later tells a new task from an existing one.
TaskEditor::TaskEditor(TaskDraft initialDraft, QList<VirtualHuman> virtualHumans, TaskEditorHost host,
                       std::shared_ptr<KeyValueStore> store, std::shared_ptr<AIArticleTemplateBloc> templates,
                       std::shared_ptr<ToastPresenter> toasts)
    : Cubit(TaskEditorState{initialDraft}),
      initialDraft_(std::move(initialDraft)),
      virtualHumans_(std::move(virtualHumans)),
      host_(std::move(host)),
      store_(std::move(store)),
      templates_(std::move(templates)),
      toasts_(std::move(toasts))
{
    restoreDraftOptions();
}

// The three coroutines run side by side and may finish in any order. They fill different parts of
// the state, and each takes a fresh copy of it after a wait, so that one does not write back old
// values over the work of another.
void TaskEditor::start()
{
    runDetached(loadCreationOptions());
    runDetached(initDraftVirtualHuman());
    runDetached(initDraftFeatureStates());
}

void TaskEditor::onClosed()
{
    Cubit::onClosed();
    // Whatever waits for templates ends now, changing nothing.
    auto waits = std::exchange(templateWaits_, {});
    // The list was taken out of the member first because a waitForTemplateList that resumes erases
    // its entry from templateWaits_; doing that to the list being walked would break this loop.
    for (const std::shared_ptr<TemplateListWait>& wait : waits)
        wait->cancel();
}

// Makes the chosen options and the draft's configs equal from the start. Stored configs that are
// not a JSON object become {}, so later code can go through them by key.
void TaskEditor::restoreDraftOptions()
{
    TaskEditorState next = state();
    next.chosenOptions = next.draft.creationConfigs.is_object() ? next.draft.creationConfigs : Json::object();
    next.chosenCategories = next.draft.creationCategories;
    next.draft.creationConfigs = next.chosenOptions;
    emit(next);
    if (!next.draft.id.isEmpty())
        printTaskEditorLine(QStringLiteral("恢复任务配置: ") + toString(next.chosenOptions) + QStringLiteral(", ")
                            + toString(next.chosenCategories));
}

// The change works on a copy, and one emit follows however many fields it sets, so listeners do
// not see a half-changed draft. After closing it does nothing, which is why callers test
// isClosed() only before they log.
void TaskEditor::updateDraft(const std::function<void(TaskDraft&)>& change)
{
    if (isClosed())
        return;
    TaskEditorState next = state();
    change(next.draft);
    emit(std::move(next));
}

// isBusy keeps submitTask and deleteTask from starting while a save or deletion is under way.
void TaskEditor::setBusy(bool busy)
{
    if (isClosed())
        return;
    TaskEditorState next = state();
    next.isBusy = busy;
    emit(std::move(next));
}

// Logs the draft as the task it would become. It reads the current state, so it has to be called
// after the change has been emitted.
void TaskEditor::logInteraction(const QString& what) const
{
    printTaskEditorLine(QStringLiteral("界面交互: ") + what + QStringLiteral(" - ")
                        + jsonToText(taskFromDraft(state().draft).toJson()));
}

// Uses the presenter handed to the constructor if there is one, else the free function.
void TaskEditor::showError(const QString& message) const
{
    if (toasts_)
        toasts_->showErrorToast(message);
    else
        presentErrorToast(message);
}

// The single way out of the dialog. A draft as result means it was saved; null means the editor
// was closed or the task deleted. A call on an editor already closed returns at once, so the host
// is not told twice.
void TaskEditor::finish(const Nullable<TaskDraft>& result)
{
    if (isClosed())
        return;
    // Closing or the host's callback may release the last other owner; self keeps the editor alive
    // until this method returns.
    auto self = keepAlive();
    // Nothing changes once the dialog is going.
    runDetached(close());
    if (host_.closeDialog)
        host_.closeDialog(result);
}

void TaskEditor::setTitle(const QString& title)
{
    updateDraft([&](TaskDraft& draft) { draft.title = title; });
}

void TaskEditor::setScheduledTime(const QDateTime& time)
{
    updateDraft([&](TaskDraft& draft) { draft.scheduledTime = time; });
}

// The domains belong to the virtual human, so the old choices are cleared in the same change. For
// a new task restoreCreationChoices then loads what was remembered for this human. For an existing
// task it finds the ids just cleared and restores nothing, so the user chooses afresh.
void TaskEditor::selectVirtualHuman(const VirtualHuman& human)
{
    if (isClosed())
        return;
    updateDraft([&](TaskDraft& draft) {
        draft.virtualHuman = human;
        clearTaskDraftDomain(draft);
    });
    logInteraction(QStringLiteral("切换虚拟人"));
    runDetached(restoreCreationChoices(human));
}

void TaskEditor::togglePublishTarget(const QString& accountId)
{
    // An empty id stands for the publish switch itself; the selected accounts stay as they are.
    if (accountId.isEmpty()) {
        updateDraft([](TaskDraft& draft) { draft.shouldPublish = !draft.shouldPublish; });
        return;
    }
    updateDraft([&](TaskDraft& draft) {
        QStringList ids = draft.targetAccountIds;
        if (ids.contains(accountId))
            ids.removeAll(accountId);
        else
            ids.append(accountId);
        // The platforms are worked out again from all selected accounts, not adjusted for the
        // toggled one. With two valid accounts selected on the same platform, removing one keeps
        // the platform because the other still names it.
        QStringList platforms;
        for (const QString& id : ids) {
            const PlatformEntity* account = taskEditorAccount(draft, id);
            // An account that is unknown or has an invalid login stays selected but adds no
            // platform.
            if (account && !account->isInvalid && !platforms.contains(account->platform))
                platforms.append(account->platform);
        }
        draft.targetAccountIds = ids;
        draft.targetPlatformIds = platforms;
    });
}

// The object and its id change together, and null clears both. The levels below are cleared even
// when the same domain is chosen again, since nothing compares it with the old one.
void TaskEditor::selectDomain(const Nullable<CreationDomain>& domain)
{
    updateDraft([&](TaskDraft& draft) {
        draft.domain = domain;
        draft.domainId = domain ? Nullable<QString>(domain->id) : Nullable<QString>();
        clearTaskDraftSubDomain(draft);
    });
    if (!isClosed())
        logInteraction(QStringLiteral("切换领域"));
}

// The domain stays; track and template go, because a track is looked up within its sub-domain.
void TaskEditor::selectSubDomain(const Nullable<CreationSubDomain>& subDomain)
{
    updateDraft([&](TaskDraft& draft) {
        draft.subDomain = subDomain;
        draft.subDomainId = subDomain ? Nullable<QString>(subDomain->id) : Nullable<QString>();
        clearTaskDraftTrack(draft);
    });
    if (!isClosed())
        logInteraction(QStringLiteral("切换二级领域"));
}

// Only the template lies below a track, so domain and sub-domain are untouched.
void TaskEditor::selectTrack(const Nullable<CreationTrack>& track)
{
    updateDraft([&](TaskDraft& draft) {
        draft.track = track;
        draft.trackId = track ? Nullable<QString>(track->id) : Nullable<QString>();
        clearTaskDraftTemplate(draft);
    });
    if (!isClosed())
        logInteraction(QStringLiteral("切换赛道"));
}

// Works as a toggle: with template 5 chosen, choosing 5 again clears it, while choosing 6 replaces
// it. Null clears as well. The comparison is by id, so another object for the same template counts
// as the same.
void TaskEditor::selectTemplate(const Ref<ArticleTemplate>& articleTemplate)
{
    updateDraft([&](TaskDraft& draft) {
        const bool again = articleTemplate && draft.template_ && draft.template_->id == articleTemplate->id;
        if (!articleTemplate || again) {
            clearTaskDraftTemplate(draft);
        } else {
            draft.template_ = articleTemplate;
            draft.templateId = articleTemplate->id;
        }
    });
    if (!isClosed())
        logInteraction(QStringLiteral("切换模板"));
}

void TaskEditor::setCreationConfigs(const Json& configs)
{
    if (isClosed())
        return;
    // The chosen options and the draft's configs change in one emit, so the form and the task to
    // be saved cannot differ in between.
    TaskEditorState next = state();
    next.chosenOptions = configs.is_object() ? configs : Json::object();
    next.draft.creationConfigs = next.chosenOptions;
    emit(std::move(next));
    logInteraction(QStringLiteral("切换配置"));
}

void TaskEditor::setCreationCategories(const CreationCategories& categories)
{
    if (isClosed())
        return;
    TaskEditorState next = state();
    next.chosenCategories = categories;
    // The categories are held twice like the options, and both copies have to be set together.
    next.draft.creationCategories = categories;
    emit(std::move(next));
    logInteraction(QStringLiteral("切换分类"));
}

void TaskEditor::setWebSearchEnabled(bool enabled)
{
    updateDraft([&](TaskDraft& draft) { draft.webSearchEnabled = enabled; });
    if (!isClosed())
        logInteraction(QStringLiteral("切换联网搜索"));
}

// The settings are stored even when enabled is false. Only they are logged, not the whole draft.
void TaskEditor::setImageGeneration(bool enabled, const Json& settings)
{
    updateDraft([&](TaskDraft& draft) {
        draft.imageGenerationEnabled = enabled;
        draft.imageGenerationSettings = settings;
    });
    if (!isClosed())
        printTaskEditorLine(QStringLiteral("界面交互: 更新图片生成设置 - ") + toString(settings));
}

// Shows at most one toast. The title and account checks only note a message, and the time check
// comes before it is shown: a task with no title and a time long past reports the time alone.
bool TaskEditor::validateTaskDraft()
{
    // A reference into the state, valid here because nothing is emitted before the method returns.
    const TaskDraft& draft = state().draft;
    QString message;
    if (draft.title.trimmed().isEmpty()) {
        message = kTitleMissing;
    } else if (draft.shouldPublish && draft.targetAccountIds.isEmpty()) {
        message = kNoAccount;
    } else if (draft.shouldPublish && !draft.imageGenerationEnabled.valueOr(false)) {
        // Only a known account with a valid login is published to.
        for (const QString& id : draft.targetAccountIds) {
            const PlatformEntity* account = taskEditorAccount(draft, id);
            if (account && !account->isInvalid && account->platform == kXiaohongshuPlatform) {
                message = kXiaohongshuNeedsImages;
                break;
            }
        }
    }
    // The comparison below is strict, so a time exactly kPastToleranceMs before now still passes.
    const qint64 earliestMs = Clock::instance().nowMs() - kPastToleranceMs;
    if (draft.scheduledTime.toMSecsSinceEpoch() < earliestMs) {
        showError(kTimePassed);
        return false;
    }
    if (!message.isEmpty()) {
        showError(message);
        return false;
    }
    return true;
}

QCoro::Task<> TaskEditor::submitTask()
{
    auto self = keepAlive();
    // The order matters: a closed or busy editor ignores the call silently, and validation, which
    // may show a toast, runs only after those two tests.
    if (isClosed() || state().isBusy || !validateTaskDraft())
        co_return;
    setBusy(true);
    // A copy, so the draft handed to finish() is the one that was saved, whatever the state
    // becomes during the wait.
    const TaskDraft draft = state().draft;
    bool saved = false;
    QString failure;
    bool failed = false;
    // The exception is only noted here and reported after the closed check, so a dialog that has
    // gone shows no error.
    try {
        QCoro::Task<bool> saving = host_.save(draft);
        saved = co_await std::move(saving);
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    if (isClosed())
        co_return;
    if (failed) {
        showError(kSaveFailedPrefix + failure);
    } else if (saved) {
        finish(draft);
        co_return;
    }
    // Reached after an exception or when save gave false: the dialog stays open and can be used
    // again. False alone shows no message here.
    setBusy(false);
}

QCoro::Task<> TaskEditor::deleteTask()
{
    auto self = keepAlive();
    // A host without a remove function offers no deletion, so the call ends here.
    if (isClosed() || state().isBusy || !host_.remove)
        co_return;
    const DeleteTaskQuestion question{QStringLiteral("删除任务"), QStringLiteral("确定要删除这个任务吗？此操作不可撤销。"),
                                      QStringLiteral("取消"), QStringLiteral("删除")};
    // Stays false when the host has no confirmDeletion: without a question answered with yes,
    // nothing is deleted.
    bool confirmed = false;
    if (host_.confirmDeletion) {
        QCoro::Task<bool> asking = host_.confirmDeletion(question);
        confirmed = co_await std::move(asking);
    }
    if (!confirmed || isClosed())
        co_return;
    setBusy(true);
    const TaskDraft draft = state().draft;
    bool deleted = false;
    QString failure;
    bool failed = false;
    try {
        QCoro::Task<bool> deleting = host_.remove(draft);
        deleted = co_await std::move(deleting);
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    // If the dialog closed during the deletion, its outcome is not reported here.
    if (isClosed())
        co_return;
    if (failed) {
        showError(kDeleteFailedPrefix + failure);
    } else if (deleted) {
        // Null, as with closeEditor(): there is no draft left to hand back.
        finish(Nullable<TaskDraft>());
        co_return;
    }
    setBusy(false);
}

void TaskEditor::closeEditor()
{
    finish(Nullable<TaskDraft>());
}

QCoro::Task<> TaskEditor::loadRememberedOptionSelections()
{
    auto self = keepAlive();
    // An existing task brings its own options; remembered ones would overwrite them.
    if (!initialDraft_.id.isEmpty())
        co_return;
    const QString optionsKey = CreationInputSettings::kSelectedOptionsKey;
    const QString categoriesKey = CreationInputSettings::kSelectedCategoriesKey;
    const Result<QString> optionsRead = co_await store_->read(optionsKey);
    const Result<QString> categoriesRead = co_await store_->read(categoriesKey);
    if (isClosed())
        co_return;
    // The state is copied only after both reads, so changes made during the waits are kept.
    TaskEditorState next = state();
    if (optionsRead.isRight() && !optionsRead.value().isEmpty())
        next.chosenOptions = rememberedObject(optionsKey, optionsRead.value());
    if (categoriesRead.isRight() && !categoriesRead.value().isEmpty()) {
        const Json object = rememberedObject(categoriesKey, categoriesRead.value());
        CreationCategories categories;
        for (const auto& [key, value] : object.items()) {
            // The throw comes before the emit, so one bad category leaves both the options and the
            // categories as they were.
            if (!value.is_string())
                throw JsonReadError(categoriesKey.toStdString(), "holds a category that is not a text");
            categories.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        }
        next.chosenCategories = std::move(categories);
    }
    // The draft is not updated yet; loadCreationOptions does that once it has dropped what is no
    // longer offered.
    emit(std::move(next));
}

QCoro::Task<> TaskEditor::loadCreationOptions()
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    TaskEditorState loading = state();
    // Each way out with the editor still open must clear this flag again: the refusal, the success
    // and the failure below the catch.
    loading.isLoadingOptions = true;
    emit(std::move(loading));
    QString failure;
    try {
        // Has to finish before the options are filtered, or the remembered choices would arrive
        // after the filter and skip it.
        co_await loadRememberedOptionSelections();
        if (isClosed())
            co_return;
        const Result<QList<CreationConfigField>> loaded = co_await fetchCreationOptions();
        if (isClosed())
            co_return;
        // A refused reply keeps the chosen options unfiltered and gets its own message; exceptions
        // get the one with the cause.
        if (loaded.isLeft()) {
            showError(kOptionsRefused);
            TaskEditorState refused = state();
            refused.isLoadingOptions = false;
            emit(std::move(refused));
            co_return;
        }
        TaskEditorState next = state();
        next.options = loaded.value();
        // A remembered value of an option no longer offered goes; its
        // category may stay, it does nothing without the value.
        Json kept = Json::object();
        // With {"a":1,"b":2} chosen and only b offered, {"b":2} remains. This holds for an
        // existing task too, whose stored options are filtered in the same way.
        for (const auto& [key, value] : next.chosenOptions.items()) {
            const QString name = QString::fromStdString(key);
            const bool offered = std::any_of(next.options.cbegin(), next.options.cend(),
                                             [&](const CreationConfigField& option) { return option.key == name; });
            if (offered)
                kept[key] = value;
        }
        next.chosenOptions = std::move(kept);
        next.isLoadingOptions = false;
        // From here on the draft carries the filtered choices, even before the defaults are added.
        next.draft.creationConfigs = next.chosenOptions;
        next.draft.creationCategories = next.chosenCategories;
        emit(next);
        printTaskEditorLine(QStringLiteral("初始化任务配置: ") + toString(next.chosenOptions) + QStringLiteral(", ")
                            + toString(next.chosenCategories));
        // Taken anew because listeners may have changed the state during the emit. The defaults
        // come after the filter, in an emit of their own, and both chosen copies go back into the
        // draft.
        TaskEditorState filled = state();
        applyConfigDefaults(filled.options, filled.chosenOptions, filled.chosenCategories);
        filled.draft.creationConfigs = filled.chosenOptions;
        filled.draft.creationCategories = filled.chosenCategories;
        emit(std::move(filled));
        co_return;
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    // An error after closing is dropped: there is no form left to show it.
    if (isClosed())
        co_return;
    TaskEditorState failed = state();
    failed.isLoadingOptions = false;
    emit(std::move(failed));
    showError(kOptionsFailedPrefix + failure);
}

// Settles the virtual human first and only then restores the creation choices, which are stored
// per human. An existing task keeps its human; a new one takes the remembered human, else the
// first in the list.
QCoro::Task<> TaskEditor::initDraftVirtualHuman()
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    if (!initialDraft_.id.isEmpty()) {
        const Nullable<VirtualHuman>& human = state().draft.virtualHuman;
        printTaskEditorLine(QStringLiteral("恢复任务虚拟人: - ") + (human ? human->name : QStringLiteral("null")));
    } else {
        const QString key = QString::fromLatin1(kLastChooseVirtualHumanKey);
        const Result<QString> remembered = co_await store_->read(key);
        if (isClosed())
            co_return;
        if (remembered.isLeft()) {
            // With a failed read and an empty list the draft is left alone.
            if (!virtualHumans_.isEmpty()) {
                const VirtualHuman first = virtualHumans_.first();
                updateDraft([&](TaskDraft& draft) { draft.virtualHuman = first; });
            }
            printTaskEditorLine(QStringLiteral("初始化虚拟人: 使用默认值 - ")
                                + (virtualHumans_.isEmpty() ? QStringLiteral("null") : virtualHumans_.first().name));
        } else {
            Nullable<VirtualHuman> chosen;
            for (const VirtualHuman& human : virtualHumans_) {
                if (human.id == remembered.value()) {
                    chosen = human;
                    break;
                }
            }
            // The remembered human may no longer be in the list, so the first one steps in. If the
            // list is empty, chosen stays null and the draft's human is cleared.
            if (!chosen && !virtualHumans_.isEmpty())
                chosen = virtualHumans_.first();
            updateDraft([&](TaskDraft& draft) { draft.virtualHuman = chosen; });
            printTaskEditorLine(QStringLiteral("初始化虚拟人: 从缓存加载 - ")
                                + (chosen ? chosen->name : QStringLiteral("null")));
        }
    }
    // Read back from the state, so both branches above lead to the same restore. Without a human
    // there is nothing to look choices up in.
    const Nullable<VirtualHuman> human = state().draft.virtualHuman;
    if (human)
        runDetached(restoreCreationChoices(*human));
}

// For a new task the three settings are read one after another and applied as they come. A failed
// read leaves its own field unchanged and does not stop the next.
QCoro::Task<> TaskEditor::initDraftFeatureStates()
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    if (!initialDraft_.id.isEmpty()) {
        const TaskDraft& draft = state().draft;
        printTaskEditorLine(QStringLiteral("恢复任务功能状态: 联网搜索=") + toString(draft.webSearchEnabled)
                            + QStringLiteral(", 图片生成=") + toString(draft.imageGenerationEnabled)
                            + QStringLiteral(", 图片生成设置=") + toString(draft.imageGenerationSettings));
        co_return;
    }
    const QString webSearchKey = CreationInputSettings::kWebSearchKey;
    const Result<QString> webSearch = co_await store_->read(webSearchKey);
    if (isClosed())
        co_return;
    if (webSearch.isRight()) {
        // Only the exact text "true" switches it on; an empty or other text means off.
        const bool on = webSearch.value() == QLatin1String("true");
        updateDraft([&](TaskDraft& draft) { draft.webSearchEnabled = on; });
    }
    const QString imageKey = CreationInputSettings::kImageGenerationKey;
    const Result<QString> imageGeneration = co_await store_->read(imageKey);
    if (isClosed())
        co_return;
    if (imageGeneration.isRight()) {
        const bool on = imageGeneration.value() == QLatin1String("true");
        updateDraft([&](TaskDraft& draft) { draft.imageGenerationEnabled = on; });
    }
    const QString settingsKey = CreationInputSettings::kImageSettingsKey;
    const Result<QString> imageSettings = co_await store_->read(settingsKey);
    if (isClosed())
        co_return;
    if (imageSettings.isRight()) {
        const std::optional<Json> decoded = parseJson(imageSettings.value().toUtf8());
        // Text that is not a JSON object ends the method here, without the closing log line; the
        // two switches set above stay.
        if (!decoded || !decoded->is_object())
            co_return;
        const Json settings = *decoded;
        updateDraft([&](TaskDraft& draft) { draft.imageGenerationSettings = settings; });
    }
    const TaskDraft& draft = state().draft;
    printTaskEditorLine(QStringLiteral("初始化任务功能状态: 联网搜索=") + toString(draft.webSearchEnabled)
                        + QStringLiteral(", 图片生成=") + toString(draft.imageGenerationEnabled)
                        + QStringLiteral("，图片生成设置=") + toString(draft.imageGenerationSettings));
}

// Gives null when the editor is closed or has no template bloc, and callers also take null as the
// sign to stop after a cancelled wait.
QCoro::Task<Nullable<TemplateList>> TaskEditor::waitForTemplateList()
{
    auto self = keepAlive();
    if (isClosed() || !templates_)
        co_return Nullable<TemplateList>();
    auto wait = std::make_shared<TemplateListWait>(templates_);
    OneShot<Nullable<TemplateList>> lists = wait->lists();
    // Registered before suspending, so that onClosed() can reach the wait and end it.
    templateWaits_.push_back(wait);
    const Nullable<TemplateList> found = co_await lists;
    // The list is meant to hold pending waits only. After onClosed() has emptied it, this finds
    // nothing to erase.
    std::erase(templateWaits_, wait);
    Nullable<TemplateList> result = found;
    co_return result;
}

// Restores domain, sub-domain, track and template from the top down, since each of the first three
// is looked up in the entry above it. The human is taken by value: the coroutine runs detached and
// may outlive the caller's object.
QCoro::Task<> TaskEditor::restoreCreationChoices(VirtualHuman human)
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    // Each run takes a ticket, so a run that waited while the user switched to another human can
    // tell that it is outdated and stop before it writes the old human's choices.
    const RequestOrder::Ticket run = restores_.take();
    if (!state().draft.id.isEmpty()) {
        try {
            if (namesTaskEditorChoice(state().draft.domainId)) {
                // The id is written back with the entry: if the stored domain 9 is gone and the
                // list starts with 1, the draft now holds domain 1 and its id.
                const CreationDomain domain = taskEditorEntryOrFirst(human.domains, *state().draft.domainId, "domain");
                updateDraft([&](TaskDraft& draft) {
                    draft.domain = domain;
                    draft.domainId = domain.id;
                });
            }
            if (namesTaskEditorChoice(state().draft.subDomainId)) {
                // A sub-domain can only be found through its domain, so the restore ends here; the
                // template is not tried either.
                if (!state().draft.domain)
                    throw std::runtime_error("a sub-domain is stored without a domain");
                const CreationSubDomain subDomain = taskEditorEntryOrFirst(
                    state().draft.domain->subDomains, *state().draft.subDomainId, "sub-domain");
                updateDraft([&](TaskDraft& draft) {
                    draft.subDomain = subDomain;
                    draft.subDomainId = subDomain.id;
                });
            }
            if (namesTaskEditorChoice(state().draft.trackId)) {
                if (!state().draft.subDomain)
                    throw std::runtime_error("a track is stored without a sub-domain");
                const CreationTrack track =
                    taskEditorEntryOrFirst(state().draft.subDomain->tracks, *state().draft.trackId, "track");
                updateDraft([&](TaskDraft& draft) {
                    draft.track = track;
                    draft.trackId = track.id;
                });
            }
            // The template comes from the separate template list, so it needs no track.
            if (namesTaskEditorChoice(state().draft.templateId)) {
                // The only wait in the branch for existing tasks, hence the only place there that
                // checks the ticket.
                const Nullable<TemplateList> templates = co_await waitForTemplateList();
                if (!isCurrentRestore(run) || !templates)
                    co_return;
                const Ref<ArticleTemplate> chosen = templateWithIdOrFirst(*templates, *state().draft.templateId);
                updateDraft([&](TaskDraft& draft) {
                    draft.template_ = chosen;
                    draft.templateId = chosen->id;
                });
            }
            printTaskEditorLine(taskEditorChoiceLine(QStringLiteral("恢复任务创作领域: "), state().draft));
        } catch (const std::exception& error) {
            // Logged only, without a toast. Levels restored before the error were emitted one by
            // one and remain.
            printTaskEditorLine(QStringLiteral("恢复任务创作领域失败: ") + QString::fromUtf8(error.what()));
        }
        co_return;
    }

    try {
        // The keys contain the human's id, so each human has remembered choices of its own.
        const QString domainKey = lastDomainKey(human.id);
        const Result<QString> domainId = co_await store_->read(domainKey);
        if (!isCurrentRestore(run))
            co_return;
        // A failed read or an empty text skips this level without an error.
        if (domainId.isRight() && !domainId.value().isEmpty()) {
            const CreationDomain domain = taskEditorEntryOrFirst(human.domains, domainId.value(), "domain");
            updateDraft([&](TaskDraft& draft) {
                draft.domain = domain;
                draft.domainId = domain.id;
            });
        }
        const QString subDomainKey = lastSubDomainKey(human.id);
        const Result<QString> subDomainId = co_await store_->read(subDomainKey);
        if (!isCurrentRestore(run))
            co_return;
        // Looked up in the domain the draft holds now; without one a remembered sub-domain is
        // passed over, where the branch for existing tasks throws.
        if (subDomainId.isRight() && state().draft.domain && !subDomainId.value().isEmpty()) {
            const CreationSubDomain subDomain =
                taskEditorEntryOrFirst(state().draft.domain->subDomains, subDomainId.value(), "sub-domain");
            updateDraft([&](TaskDraft& draft) {
                draft.subDomain = subDomain;
                draft.subDomainId = subDomain.id;
            });
        }
        const QString trackKey = lastTrackKey(human.id);
        const Result<QString> trackId = co_await store_->read(trackKey);
        if (!isCurrentRestore(run))
            co_return;
        // The same rule one level down: no sub-domain, no track.
        if (trackId.isRight() && state().draft.subDomain && !trackId.value().isEmpty()) {
            const CreationTrack track = taskEditorEntryOrFirst(state().draft.subDomain->tracks, trackId.value(), "track");
            updateDraft([&](TaskDraft& draft) {
                draft.track = track;
                draft.trackId = track.id;
            });
        }
        const QString templateKey = lastTemplateKey(human.id);
        const Result<QString> templateId = co_await store_->read(templateKey);
        if (!isCurrentRestore(run))
            co_return;
        // A template asks only for a domain, so it is restored even if sub-domain and track were
        // skipped.
        if (templateId.isRight() && state().draft.domain && !templateId.value().isEmpty()) {
            const QString wanted = templateId.value();
            const Nullable<TemplateList> templates = co_await waitForTemplateList();
            // Two reasons to stop: a newer restore has taken over, or the wait ended without a
            // list.
            if (!isCurrentRestore(run) || !templates)
                co_return;
            const Ref<ArticleTemplate> chosen = templateWithIdOrFirst(*templates, wanted);
            updateDraft([&](TaskDraft& draft) {
                draft.template_ = chosen;
                // chosen is used without a test, so templateWithIdOrFirst must not return an empty
                // reference.
                draft.templateId = chosen->id;
            });
        }
        printTaskEditorLine(taskEditorChoiceLine(QStringLiteral("初始化任务创作领域: "), state().draft));
    } catch (const std::exception&) {
        // What was chosen before stays; nothing to tell.
    }
}

} // namespace mofan
