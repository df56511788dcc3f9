/*
 * Runs the multi-line description input of four publish forms and the searches behind its
 * suggestions. A text change restarts one timer per suggested kind; when a timer fires, searchNow
 * reads the word before the caret and runSearch starts the platform's search coroutine. Its answer
 * passes back through runSearch, which drops it if the field is gone or a newer request exists,
 * and otherwise stores it through setCandidates. lastSavedText_ ties the parts together: a text
 * equal to it is neither searched nor sent. The subclasses only choose the form key, default size
 * and searches, which they must register in their constructors.
 */
#include "publishing/forms/publish_content_field.h"

#include "accounts/services/cookie_store.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/focus/focus_node.h"
#include "kit/i18n/count_units.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "publishing/forms/publish_field_parts.h"
#include "publishing/services/platform_searches.h"
#include "publishing/state/publish_ii_bloc.h"
#include "records/json_read.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace mofan {

namespace {

constexpr int kContentFieldLabelGap = spaceStep::kXs;
// Counts QString positions and includes the trigger, so the longest query is 19 characters. With
// the caret at 25 the window covers 5 to 24: a trigger at 5 is found, one at 4 is not.
constexpr int kContentQueryReach = 20;
const char* const kContentFieldLabelKey = "platform.publish.general.description";

// No account gives an empty text, which cookieHeader and cookieValue answer with "" without asking
// the store.
QString storedCookieOf(const Nullable<PlatformEntity>& account)
{
    return account ? account->cookie.value() : QString();
}

// Each search below is a free coroutine holding its own copies: the field
// that started it may be gone when it ends.

QCoro::Task<std::optional<QList<Json>>> douyinTopicSearch(QString query, QString text, PublishSearchAccount account)
{
    // The parameter is there only to match CandidateSearch, so that the function itself can be
    // handed to suggest.
    Q_UNUSED(text)
    const QString header = co_await account.cookieHeader();
    try {
        const DouyinChallengeSearchResult found = co_await searchDouyinTopics(header, query);
        const CountUnits units = translatedCountUnits();
        QList<Json> candidates;
        for (const DouyinChallenge& challenge : found.challenges)
            candidates << douyinTopicCandidate(challenge, units);
        // No matches give an empty list, which clears the shown candidates; the std::nullopt
        // below, reached after a logged error, leaves them in place.
        co_return candidates;
    } catch (const std::exception& error) {
        logError(QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<Json>>> douyinPersonSearch(QString query, QString text, PublishSearchAccount account)
{
    Q_UNUSED(text)
    const QString header = co_await account.cookieHeader();
    // The cookie header is read before the try, so an error from there is not logged here but
    // travels on to runSearch.
    try {
        const DouyinUserSearchResult found = co_await searchDouyinUsers(header, query);
        QList<Json> candidates;
        for (const DouyinUser& user : found.users)
            candidates << douyinPersonCandidate(user);
        co_return candidates;
    } catch (const std::exception& error) {
        logError(QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<Json>>> kuaishouTopicSearch(QString query, QString text, PublishSearchAccount account)
{
    Q_UNUSED(text)
    const QString header = co_await account.cookieHeader();
    const QString apiPhName = QString::fromLatin1(kKuaishouApiPhCookie);
    // The tag search needs this cookie's value on its own as well as the whole header; it is ""
    // when the account has no such cookie.
    const QString apiPh = co_await account.cookieValue(apiPhName);
    try {
        const QList<KuaishouTagResult> tags = co_await searchKuaishouTopics(header, apiPh, query);
        QList<Json> candidates;
        for (const KuaishouTagResult& tag : tags)
            candidates << kuaishouTopicCandidate(tag);
        co_return candidates;
    } catch (const std::exception& error) {
        logError(QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<Json>>> kuaishouFriendSearch(QString query, QString text, PublishSearchAccount account)
{
    // The typed word does not narrow the result: every friend returned becomes a candidate. The
    // word still matters in searchNow, which starts no search without one.
    Q_UNUSED(query)
    Q_UNUSED(text)
    const QString header = co_await account.cookieHeader();
    const QString apiPhName = QString::fromLatin1(kKuaishouApiPhCookie);
    const QString apiPh = co_await account.cookieValue(apiPhName);
    try {
        const QList<KuaishouUser> friends = co_await loadKuaishouFriends(header, apiPh);
        // Unlike the topic search above, an empty answer keeps the earlier candidates instead of
        // clearing them.
        if (friends.isEmpty())
            co_return std::nullopt;
        QList<Json> candidates;
        for (const KuaishouUser& user : friends)
            candidates << user.toJson();
        co_return candidates;
    } catch (const std::exception& error) {
        logError(QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

// Catches nothing itself: an error from the cookie store or the request reaches runSearch, which
// rethrows it after correcting its count.
QCoro::Task<std::optional<QList<Json>>> channelsPersonSearch(ViewEntity document, ViewShipinhaoEntity record,
                                                             QString query, PublishSearchAccount account)
{
    const QString header = co_await account.cookieHeader();
    const Json data = co_await loadChannelsPersonCandidates(std::move(document), std::move(record), header, query);
    QList<Json> candidates = channelsPersonCandidates(data);
    // The answer's own "list" decides, not the candidates built from it, so a filled list replaces
    // the old candidates even if none could be built.
    if (readList(data, "list").empty())
        co_return std::nullopt;
    co_return candidates;
}

QCoro::Task<std::optional<QList<Json>>> xhsPersonSearch(ViewEntity document, ViewXhsEntity record, QString query,
                                                        PublishSearchAccount account)
{
    const QString header = co_await account.cookieHeader();
    // document and record are given away here, but query is copied because reading the reply below
    // needs it again.
    const HttpReply reply = co_await searchXhsUsers(std::move(document), std::move(record), header, query);
    if (reply.status != 200)
        co_return std::nullopt;
    co_return readXhsPersonCandidates(query, reply.body);
}

QCoro::Task<std::optional<QList<Json>>> xhsTopicSearch(ViewEntity document, ViewXhsEntity record, QString query,
                                                       QString text, PublishSearchAccount account)
{
    const QString header = co_await account.cookieHeader();
    // Besides the query, this search also takes the whole text as it stood when the timer fired,
    // not as it may read by now.
    const HttpReply reply = co_await searchXhsTopics(std::move(document), std::move(record), header, query, text);
    if (reply.status != 200)
        co_return std::nullopt;
    co_return readXhsTopicCandidates(query, reply.body, translatedCountUnits());
}

} // namespace

// Scans backwards from the caret, so the nearest trigger wins and whitespace met first ends the
// search. For "see #cats" with the caret at 9, the "#" is found at index 4 and the result is
// "cats"; with the caret at 5 it is " ". A typed word can never be " " itself, since a space stops
// the scan, so callers can tell the two apart.
QString topicQueryBeforeCaret(int caret, const QString& text, QChar trigger)
{
    if (caret < 0)
        return {};
    // A caret past the end of the text is treated as standing at its end.
    const int end = std::min<int>(caret, text.size());
    const int start = std::max(0, end - kContentQueryReach);
    const QStringView before = QStringView(text).mid(start, end - start);
    if (!before.contains(trigger))
        return {};
    for (qsizetype i = before.size() - 1; i >= 0; --i) {
        const QChar c = before[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            return {};
        if (c == trigger)
            return i == before.size() - 1 ? QStringLiteral(" ") : before.mid(i + 1).toString();
    }
    return {};
}

QString mentionQueryBeforeCaret(int caret, const QString& text)
{
    return topicQueryBeforeCaret(caret, text, QLatin1Char('@'));
}

// The coroutine reads members after it may have suspended, so the account must outlive the await.
// The searches ensure this by holding the account by value in their own frames.
QCoro::Task<QString> PublishSearchAccount::cookieHeader() const
{
    if (!cookies || storedCookie.isEmpty())
        co_return QString();
    const QString header = co_await cookies->buildCookieHeader(storedCookie);
    co_return header;
}

QCoro::Task<QString> PublishSearchAccount::cookieValue(QString name) const
{
    if (!cookies || storedCookie.isEmpty())
        co_return QString();
    const std::optional<QList<BrowserCookie>> list = co_await cookies->decryptCookieList(storedCookie);
    if (list) {
        for (const BrowserCookie& cookie : *list) {
            // The first cookie of that name decides. If its value is not a JSON string the result
            // is "", and later cookies of the same name are not tried.
            if (cookie.name == name)
                co_return cookie.value.is_string() ? jsonTextForm(cookie.value) : QString();
        }
    }
    co_return QString();
}

// The text seeds both the controller and lastSavedText_, so a freshly opened field has nothing to
// search or send until it is edited.
PublishContentField::PublishContentField(PublishRecord record, QString formKey, QString text,
                                         PublishContentFieldParams params, PublishContentFieldServices services,
                                         QSize ownSize, QWidget* parent)
    : QWidget(parent),
      record_(std::move(record)),
      formKey_(std::move(formKey)),
      params_(std::move(params)),
      services_(std::move(services)),
      lastSavedText_(text)
{
    setObjectName(params_.key.isEmpty() ? QStringLiteral("publishContentField") : params_.key);
    // Each dimension falls back separately: a Douyin field given only a width of 400 becomes 400
    // by 180.
    setFixedSize(params_.width.value_or(ownSize.width()), params_.height.value_or(ownSize.height()));
    controller_ = new TextController(text, this);
    focusNode_ = new FocusNode(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kContentFieldLabelGap);
    label_ = publishFieldLabel(QString(), params_.labelWidth);
    column->addWidget(label_, 0, Qt::AlignLeft);
    input_ = new AppTextField({.focusNode = focusNode_, .controller = controller_, .minLines = 3, .maxLines = 100});
    column->addWidget(input_, 1);

    connect(focusNode_, &FocusNode::focusChanged, this, &PublishContentField::onFocusChanged);
    applyTexts();
}

PublishContentField::~PublishContentField()
{
    // The timers stop with their handles; no change may start another meanwhile.
    disconnect(controller_, nullptr, this, nullptr);
    // QWidget deletes its children after this class's members are destroyed. A focus change during
    // that teardown would otherwise run onFocusChanged on a dead lastSavedText_ and services_.
    disconnect(focusNode_, nullptr, this, nullptr);
    topicSuggestion_.reset();
    personSuggestion_.reset();
}

QString PublishContentField::text() const
{
    return controller_->text();
}

bool PublishContentField::suggests(SuggestionKind kind) const
{
    return kind == SuggestionKind::topic ? topicSuggestion_.has_value() : personSuggestion_.has_value();
}

// Counts searches that are already superseded too, so this stays true until the last of them has
// ended, even if its answer will be dropped.
bool PublishContentField::isSearching(SuggestionKind kind) const
{
    const std::optional<Suggestion>& slot = kind == SuggestionKind::topic ? topicSuggestion_ : personSuggestion_;
    return slot && slot->underWay > 0;
}

// Null for a kind the subclass never registered, such as topics in the Channels field; callers
// that can meet such a kind must check.
PublishContentField::Suggestion* PublishContentField::suggestion(SuggestionKind kind)
{
    std::optional<Suggestion>& slot = kind == SuggestionKind::topic ? topicSuggestion_ : personSuggestion_;
    return slot ? &*slot : nullptr;
}

void PublishContentField::suggest(SuggestionKind kind, CandidateSearch search)
{
    std::optional<Suggestion>& slot = kind == SuggestionKind::topic ? topicSuggestion_ : personSuggestion_;
    // Taken before the slot is filled, since afterwards one slot is always set. It keeps the
    // controller connected once, so a change restarts the timers once and not once per kind.
    const bool first = !topicSuggestion_ && !personSuggestion_;
    slot.emplace(Suggestion{std::move(search), TimerHandle()});
    if (first)
        connect(controller_, &TextController::changed, this, &PublishContentField::restartTimers);
}

void PublishContentField::restartTimers()
{
    Clock& clock = services_.clock ? *services_.clock : Clock::instance();
    for (SuggestionKind kind : {SuggestionKind::topic, SuggestionKind::person}) {
        Suggestion* pending = suggestion(kind);
        if (!pending)
            continue;
        pending->timer.cancel();
        // Every change starts the wait anew: edits at 0, 400 and 900 ms lead to one search at 1900
        // ms. The lambda may hold a bare this because the destructor drops the handle and with it
        // the timer.
        pending->timer = clock.singleShot(kSearchDelayMs, [this, kind] { searchNow(kind); });
    }
}

// Runs only from a timer that restartTimers set for a registered kind, which is why pending is
// used below without a null check.
void PublishContentField::searchNow(SuggestionKind kind)
{
    const QString current = controller_->text();
    searchDue(current);
    // Leaving the field or inserting a choice within the delay makes the texts equal, so the timer
    // then ends here and the candidate lists stay as they are.
    if (current == lastSavedText_)
        return;
    const QChar trigger = kind == SuggestionKind::topic ? QLatin1Char('#') : QLatin1Char('@');
    const QString query = topicQueryBeforeCaret(controller_->cursorPosition(), current, trigger);
    Suggestion* pending = suggestion(kind);
    if (query.isEmpty()) {
        // Without this, a search still under way for the deleted word would refill the list that
        // is emptied next.
        pending->order.supersede();
        setCandidates(kind, {});
        return;
    }
    PublishSearchAccount account{services_.cookies, storedCookieOf(params_.account)};
    const RequestOrder::Ticket ticket = pending->order.take();
    // Raised before the start, because a QCoro task runs at once up to its first suspension and
    // the matching decrement may happen inside the call.
    ++pending->underWay;
    runDetached(runSearch(QPointer<PublishContentField>(this), kind, pending->search, query, current,
                          std::move(account), ticket));
}

// Static, with every argument by value, so that the frame stays valid when the field is deleted
// during the await. Only self leads back to the field, and it turns null by itself.
QCoro::Task<void> PublishContentField::runSearch(QPointer<PublishContentField> self, SuggestionKind kind,
                                                 CandidateSearch search, QString query, QString text,
                                                 PublishSearchAccount account, RequestOrder::Ticket ticket)
{
    std::optional<QList<Json>> found;
    std::exception_ptr error;
    try {
        found = co_await search(query, text, account);
    } catch (...) {
        error = std::current_exception();
    }
    // Looked up again after the await, never carried across it. No suspension follows, so self
    // stays valid down to setCandidates.
    Suggestion* pending = self ? self->suggestion(kind) : nullptr;
    // Lowered for failed and outdated searches as well, and before the rethrow, or isSearching
    // would stay true for good.
    if (pending)
        --pending->underWay;
    if (error)
        std::rethrow_exception(error);
    // A search asked since, for what is typed now, owns the candidates.
    if (!pending || !found || !pending->order.isLatest(ticket))
        co_return;
    self->setCandidates(kind, std::move(*found));
}

// The signal goes out even when an empty list replaces an empty one, so listeners may be called
// without a visible difference.
void PublishContentField::setCandidates(SuggestionKind kind, QList<Json> candidates)
{
    (kind == SuggestionKind::topic ? topicCandidates_ : personCandidates_) = std::move(candidates);
    Q_EMIT candidatesChanged();
}

void PublishContentField::onFocusChanged(bool focused)
{
    if (focused)
        return;
    const QString current = controller_->text();
    if (current == lastSavedText_)
        return;
    sendText(current);
}

void PublishContentField::insertSuggestion(SuggestionKind kind, const QString& word)
{
    const QChar trigger = kind == SuggestionKind::topic ? QLatin1Char('#') : QLatin1Char('@');
    const QString current = controller_->text();
    const int caret = std::clamp(controller_->cursorPosition(), 0, int(current.size()));
    const QString query = topicQueryBeforeCaret(caret, current, trigger);
    // " " stands for a trigger right before the caret.
    const int typed = query.isEmpty() || query == QLatin1String(" ") ? 0 : int(query.size());
    // Steps back over the typed word and its trigger. In "see #cats" with the caret at 9, typed is
    // 4 and start is 4, so "#cats" is replaced as a whole. Right after a bare "#" typed is 0 and
    // only the trigger goes; with no query nothing is removed.
    const int start = query.isEmpty() ? caret : caret - typed - 1;
    const QString inserted = trigger + word + QLatin1Char(' ');
    const QString next = current.left(start) + inserted + current.mid(caret);
    // Saved before the text changes, so the searches it restarts find nothing to do.
    lastSavedText_ = next;
    controller_->setText(next);
    controller_->setCursorPosition(start + int(inserted.size()));
    // Outdates the searches under way, whose answers would otherwise bring back suggestions for
    // the word just replaced.
    if (Suggestion* pending = suggestion(kind))
        pending->order.supersede();
    setCandidates(kind, {});
    sendText(next);
}

void PublishContentField::sendText(const QString& text)
{
    // Recorded even without a bloc, so the text then counts as saved although no update is sent.
    lastSavedText_ = text;
    if (!services_.bloc)
        return;
    PublishIIEventUpdateViewGeneric update{record_, {}};
    update.data.insert(formKey_, jsonText(text));
    services_.bloc->add(update);
}

// Called at construction and on each language change, which is why the constructor creates the
// label with an empty text.
void PublishContentField::applyTexts()
{
    label_->setText(i18n(kContentFieldLabelKey));
}

void PublishContentField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
}

// The record is copied into PublishRecord, not moved, because videoDesc is read from it in the
// same argument list and C++ does not fix the order of evaluation.
DouyinContentField::DouyinContentField(ViewDouyinEntity record, PublishContentFieldParams params,
                                       PublishContentFieldServices services, QWidget* parent)
    : PublishContentField(PublishRecord(record), QStringLiteral("videoDesc"), record.videoDesc, std::move(params),
                          std::move(services), QSize(360, 180), parent)
{
    suggest(SuggestionKind::topic, &douyinTopicSearch);
    suggest(SuggestionKind::person, &douyinPersonSearch);
}

KuaishouContentField::KuaishouContentField(ViewKuaishouEntity record, PublishContentFieldParams params,
                                           PublishContentFieldServices services, QWidget* parent)
    : PublishContentField(PublishRecord(record), QStringLiteral("videoDesc"), record.videoDesc, std::move(params),
                          std::move(services), QSize(360, 132), parent)
{
    suggest(SuggestionKind::topic, &kuaishouTopicSearch);
    suggest(SuggestionKind::person, &kuaishouFriendSearch);
}

ShipinhaoContentField::ShipinhaoContentField(ViewShipinhaoEntity record, PublishContentFieldParams params,
                                             PublishContentFieldServices services, QWidget* parent)
    : PublishContentField(PublishRecord(record), QStringLiteral("videoDesc"), record.videoDesc, std::move(params),
                          std::move(services), QSize(360, 180), parent)
{
    // Read through the accessor because params has already been moved into the base class.
    ViewEntity document = this->document();
    // A plain lambda that hands copies to a free coroutine. Were it a coroutine itself, its
    // captures would live in the closure and not in the coroutine's frame.
    suggest(SuggestionKind::person, [document, record](QString query, QString, PublishSearchAccount account) {
        return channelsPersonSearch(document, record, std::move(query), std::move(account));
    });
}

XhsContentField::XhsContentField(ViewXhsEntity record, PublishContentFieldParams params,
                                 PublishContentFieldServices services, QWidget* parent)
    : PublishContentField(PublishRecord(record), QStringLiteral("publishContent"), record.publishContent,
                          std::move(params), std::move(services), QSize(360, 260), parent)
{
    ViewEntity document = this->document();
    suggest(SuggestionKind::topic, [document, record](QString query, QString text, PublishSearchAccount account) {
        return xhsTopicSearch(document, record, std::move(query), std::move(text), std::move(account));
    });
    suggest(SuggestionKind::person, [document, record](QString query, QString, PublishSearchAccount account) {
        return xhsPersonSearch(document, record, std::move(query), std::move(account));
    });
}

// Runs before the comparison with the saved text, so unchanged texts are logged too. Both kinds
// have their own timer here, which gives two entries per pause.
void XhsContentField::searchDue(const QString& text)
{
    logDebug(QStringLiteral("PublishContentIIState: ") + text);
}

} // namespace mofan
