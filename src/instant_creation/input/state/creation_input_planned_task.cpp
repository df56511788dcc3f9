// The automatic mode of CreationInputChoices: a planned task's run chooses its
// virtual human, taxonomy and template from the task and submits the task's
// title by itself, logging every step so that a run can be followed in the
// log. Nothing remembered is read or written.
#include "instant_creation/input/state/creation_input_choices.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/state/template_list_wait.h"
#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "core/logging/log.h"
#include "creation_options/models/entry_lookup.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "records/broadcast.h"
#include "records/one_shot.h"

#include <QTimer>

#include <utility>

namespace mofan {

namespace {

// Completes on the next turn of the event loop, after what is waiting now
// (the frame the last state change asked for).
QCoro::Task<> plannedTaskNextTurn()
{
    OneShot<> turn;
    // Copies of a one-shot share one completion: the timer completes this copy, and the coroutine
    // awaiting the original resumes.
    OneShot<> completer = turn;
    QTimer::singleShot(0, [completer]() mutable { completer.complete(); });
    co_await turn;
}

// Counts code points, not UTF-16 units, so a character stored as a surrogate pair counts once and
// is never cut in half. With the limit of 20, a topic of 20 characters is returned unchanged, and
// one of 25 becomes its first 20 characters followed by "...".
QString plannedTaskTopicForLog(const QString& topic)
{
    const QList<uint> points = topic.toUcs4();
    if (points.size() <= CreationInputChoices::kPlannedTopicLogLength)
        return topic;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                             CreationInputChoices::kPlannedTopicLogLength)
           + QStringLiteral("...");
}

QString plannedTaskFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The presets mark a level that was not given with an empty id; the template events take none for
// it instead.
Nullable<QString> plannedTaskIdOrNone(const QString& id)
{
    return id.isEmpty() ? Nullable<QString>() : Nullable<QString>(id);
}

} // namespace

// One run's wait for the template lists. A state with both lists loaded, the time-out and
// endPlannedTemplateWait all end it through finish, which lets the awaiting coroutine go on.
struct CreationInputChoices::PlannedTemplateWait {
    // Waiters resume from the event loop: the signal may be given inside the
    // template holder's emit.
    OneShot<> done = OneShot<>::resumingFromEventLoop();
    TimerHandle timeout;
    Subscription listening;

    void finish()
    {
        // The timer and the subscription go first, so neither is left active for a wait that has
        // completed.
        timeout.cancel();
        listening = {};
        done.complete();
    }
};

void CreationInputChoices::startPlannedTask(QString topic, PlannedTaskPresets presets)
{
    // Having a value here is what switches the automatic mode on, as isAutomaticMode tests nothing
    // else. The run itself starts with the list of virtual humans.
    planned_ = PlannedTask{std::move(topic), std::move(presets)};
}

void CreationInputChoices::endPlannedTemplateWait()
{
    // The member is emptied before the wait is finished, so the holder no longer refers to a wait
    // that is ending.
    if (const std::shared_ptr<PlannedTemplateWait> wait = std::exchange(plannedWait_, nullptr))
        wait->finish();
}

QCoro::Task<> CreationInputChoices::initPlannedTaskVirtualHuman(QList<VirtualHuman> virtualHumans,
                                                                QString presetVirtualHumanId)
{
    // Holds this object for as long as the coroutine is suspended, even if the page lets go of it
    // meanwhile.
    auto self = keepAlive();
    logDebug(kUninitialisedPrefix + QStringLiteral("自动执行模式"));
    if (virtualHumans.isEmpty()) {
        logDebug(kUninitialisedPrefix + QStringLiteral("错误: 无可用虚拟人"));
        co_return;
    }
    VirtualHuman chosen = virtualHumans.first();
    if (!presetVirtualHumanId.isEmpty()) {
        // The lookup can be dereferenced because an empty list has already returned above.
        chosen = *entryWithIdOrFirst(virtualHumans, presetVirtualHumanId);
        // The lookup falls back to the first entry without saying so, hence the comparison of ids.
        // With virtual humans a and b and the preset c, it yields a, and the log reports the
        // default.
        const QString how = chosen.id == presetVirtualHumanId ? QStringLiteral("找到匹配") : QStringLiteral("使用默认");
        logDebug(kUninitialisedPrefix + how + QStringLiteral("虚拟人: ") + chosen.name + QLatin1Char('(') + chosen.id
                 + QLatin1Char(')'));
    } else {
        logDebug(kUninitialisedPrefix + QStringLiteral("未指定虚拟人，使用第一个: ") + chosen.name);
    }
    co_await selectCreationVirtualHuman(chosen, true);
    // The page may have closed during the await, so this is tested after each suspension before
    // the next step begins.
    if (isClosed())
        co_return;
    co_await plannedTaskNextTurn();
    if (isClosed())
        co_return;
    co_await autoSubmitPlannedTask();
}

// Walks down from the domain, looking up each level only in the entry found above it. A missing
// domain ends everything, the template included; a missing sub-domain or track ends only the
// levels, and the template is still loaded.
QCoro::Task<> CreationInputChoices::applyPlannedTaskTaxonomy(VirtualHuman virtualHuman)
{
    auto self = keepAlive();
    const RequestOrder::Ticket selection = selection_;
    const QString prefix = plannedTaskLogPrefix(virtualHuman.id);
    // A copy, so the ids stay the same across the await below. Without a planned task the presets
    // are empty and the domain check ends the method.
    const PlannedTaskPresets presets = planned_ ? planned_->presets : PlannedTaskPresets();
    logDebug(prefix + QStringLiteral("应用领域设置开始"));
    if (presets.domainId.isEmpty()) {
        logDebug(prefix + QStringLiteral("未提供领域ID"));
        co_return;
    }
    const std::optional<CreationDomain> domain = entryWithId(virtualHuman.domains, presets.domainId);
    if (!domain) {
        logDebug(prefix + QStringLiteral("未找到领域ID: ") + presets.domainId);
        co_return;
    }
    if (!isCurrentSelection(selection))
        co_return;
    logDebug(prefix + QStringLiteral("设置领域: ") + domain->name);
    changeState([&](CreationInputChoicesState& next) { next.selectedDomain = *domain; });
    controller_->setDomain(domain->id, domain->name);
    if (!presets.subDomainId.isEmpty()) {
        // Only this domain's own sub-domains are searched, so an id that exists under another
        // domain counts as not found.
        if (const std::optional<CreationSubDomain> subDomain = entryWithId(domain->subDomains, presets.subDomainId)) {
            logDebug(prefix + QStringLiteral("设置子领域: ") + subDomain->name);
            changeState([&](CreationInputChoicesState& next) { next.selectedSubDomain = *subDomain; });
            controller_->setSubDomain(subDomain->id, subDomain->name);
            if (!presets.trackId.isEmpty()) {
                if (const std::optional<CreationTrack> track = entryWithId(subDomain->tracks, presets.trackId)) {
                    logDebug(prefix + QStringLiteral("设置赛道: ") + track->name);
                    changeState([&](CreationInputChoicesState& next) { next.selectedTrack = *track; });
                    controller_->setTrack(track->id, track->name);
                } else {
                    logDebug(prefix + QStringLiteral("未找到赛道ID: ") + presets.trackId);
                }
            }
        } else {
            logDebug(prefix + QStringLiteral("未找到子领域ID: ") + presets.subDomainId);
        }
    }
    if (!presets.templateId.isEmpty()) {
        logDebug(prefix + QStringLiteral("加载模板: ") + presets.templateId);
        co_await loadPlannedTaskTemplate(virtualHuman.id, presets.templateId);
    } else {
        logDebug(prefix + QStringLiteral("未提供模板ID"));
    }
    logDebug(prefix + QStringLiteral("领域设置完成"));
}

// Registers a wait, asks for the lists, listens and suspends until the wait is finished. The
// result is left in the state's selectedTemplate; the caller is not told whether a template was
// found.
QCoro::Task<> CreationInputChoices::loadPlannedTaskTemplate(QString virtualHumanId, QString templateId)
{
    auto self = keepAlive();
    const QString prefix = plannedTaskLogPrefix(virtualHumanId);
    logDebug(prefix + QStringLiteral("加载模板开始"));
    if (!templateId.isEmpty() && templates_ && !isClosed()) {
        logDebug(prefix + QStringLiteral("模板ID: ") + templateId);
        const PlannedTaskPresets presets = planned_ ? planned_->presets : PlannedTaskPresets();
        // Taken before the wait, so that the listener can tell whether another virtual human was
        // selected while the lists loaded.
        const RequestOrder::Ticket selection = selection_;
        // An earlier wait is finished rather than just replaced, otherwise its coroutine would
        // stay suspended until its own lists or time-out came.
        endPlannedTemplateWait();
        const auto wait = std::make_shared<PlannedTemplateWait>();
        plannedWait_ = wait;
        // The timer and the listener are stored in the wait, so they refer to it weakly instead of
        // keeping their own owner alive.
        const std::weak_ptr<PlannedTemplateWait> weakWait = wait;
        wait->timeout = Clock::instance().singleShot(kPlannedTemplateWaitMs, [weakWait, prefix] {
            const std::shared_ptr<PlannedTemplateWait> held = weakWait.lock();
            if (!held || held->done.isCompleted())
                return;
            logDebug(prefix + QStringLiteral("模板加载超时，跳过等待"));
            held->finish();
        });

        AIArticleTemplateEventLoadUserTemplates user;
        user.domainId = presets.domainId;
        user.subDomainID = plannedTaskIdOrNone(presets.subDomainId);
        user.trackID = plannedTaskIdOrNone(presets.trackId);
        user.refresh = true;
        templates_->add(std::move(user));
        AIArticleTemplateEventLoadSystemTemplates system;
        system.domainId = presets.domainId;
        system.subDomainID = plannedTaskIdOrNone(presets.subDomainId);
        system.trackID = plannedTaskIdOrNone(presets.trackId);
        templates_->add(std::move(system));

        // The wait and this holder outlive the listening: the wait drops it.
        CreationInputChoices* choices = this;
        const auto onState = [choices, weakWait, prefix, templateId, selection](const AIArticleTemplateState& next) {
            const std::shared_ptr<PlannedTemplateWait> held = weakWait.lock();
            if (!held || held->done.isCompleted())
                return;
            const auto status = [](bool loading) { return loading ? QStringLiteral("加载中") : QStringLiteral("完成"); };
            logDebug(prefix + QStringLiteral("模板状态: 系统=") + status(next.isLoadingSystem) + QStringLiteral(", 用户=")
                     + status(next.isLoadingUser));
            // One finished list is not enough: with the system list complete and the user list
            // still loading, the listener keeps waiting.
            if (next.isLoadingSystem || next.isLoadingUser)
                return;
            // This order decides the fallback: without a match the first system template is taken,
            // or the first user template when there are no system ones.
            const TemplateList all = next.systemTemplates + next.userTemplates;
            if (!all.isEmpty()) {
                logDebug(prefix + QStringLiteral("获取到") + QString::number(all.size()) + QStringLiteral("个模板"));
                const Ref<ArticleTemplate> chosen = templateWithIdOrFirst(all, templateId);
                logDebug(prefix + QStringLiteral("设置模板: ") + chosen->name
                         + (chosen->id == templateId ? QString() : QStringLiteral("(未找到指定模板，使用第一个)")));
                // A template that arrives after another virtual human was selected is not applied,
                // but the wait still ends below.
                if (choices->isCurrentSelection(selection))
                    choices->changeState([&](CreationInputChoicesState& state) { state.selectedTemplate = chosen; });
            } else {
                logDebug(prefix + QStringLiteral("未找到任何模板"));
            }
            // Comes last because it ends this very subscription; by then the template is in the
            // state for the steps that resume.
            held->finish();
        };
        wait->listening = templates_->listen(onState);
        OneShot<> done = wait->done;
        co_await done;
        // A later call may have put its own wait here while this one was suspended, and that one
        // must stay.
        if (plannedWait_ == wait)
            plannedWait_.reset();
    }
    logDebug(prefix + QStringLiteral("模板加载完成"));
}

QCoro::Task<> CreationInputChoices::autoSubmitPlannedTask()
{
    auto self = keepAlive();
    // Topic and log prefix are read before the delay, so what happens on the page meanwhile does
    // not change them.
    const QString topic = planned_ ? planned_->topic : QString();
    const QString prefix = logPrefix();
    logDebug(prefix + QStringLiteral(" 准备自动执行"));
    const bool hasTopic = !topic.isEmpty();
    const bool hasVirtualHuman = state().selectedVirtualHuman.hasValue();
    if (!hasTopic || !hasVirtualHuman) {
        logDebug(prefix + QStringLiteral(" 自动执行条件不满足: 文本=") + plannedTaskFlag(hasTopic)
                 + QStringLiteral(", 虚拟人=") + plannedTaskFlag(hasVirtualHuman));
        co_return;
    }
    logDebug(prefix + QStringLiteral(" 延迟2秒后提交"));
    // Goes on when the page closes meanwhile: the submit then says so.
    const std::shared_ptr<Clock> clock = Clock::sharedInstance();
    co_await clock->delay(kPlannedSubmitDelayMs);
    logDebug(prefix + QStringLiteral(" 准备提交: ") + plannedTaskTopicForLog(topic));
    // The flag marks this as the automatic submit, which gives way if anything was submitted
    // during the delay.
    submitCreation(topic, true);
}

} // namespace mofan
