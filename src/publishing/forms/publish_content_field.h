#pragma once
// The description field of the Douyin, Kuaishou, WeChat Channels and
// Xiaohongshu forms: a multi-line input that suggests topics after "#" and
// people after "@", asked of the platform with the record's first bound
// account. Each kind of suggestion searches 1 s after the last change, with
// the word between its trigger and the caret, and only while the text
// differs from the one last saved; only the latest search's answer lands, and
// none once the word is gone or a choice was inserted. Leaving the input with
// a changed text sends
// the record's update {form key: text} to the publish state holder. The form
// shows the candidate lists and inserts a choice.
#include "accounts/models/platform_entity.h"
#include "publishing/models/publish_record.h"
#include "records/json.h"
#include "records/maybe.h"
#include "workspace/models/view_entity.h"

#include "core/clock/timer_handle.h"
#include "core/state/request_order.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AppTextField;
class Clock;
class CookieStore;
class FocusNode;
class GeneralText;
class PublishIIBloc;
class TextController;

// The word typed after the trigger right before the caret: the text after
// the last trigger within the 20 characters before the caret, " " when the
// trigger is right before the caret, "" when a space, tab or line feed comes
// after the trigger, when there is no trigger there, or when the caret is
// below 0.
QString topicQueryBeforeCaret(int caret, const QString& text, QChar trigger = QLatin1Char('#'));
QString mentionQueryBeforeCaret(int caret, const QString& text);

// The account a field searches with: its stored cookie text and the store
// that reads it.
struct PublishSearchAccount {
    std::shared_ptr<CookieStore> cookies;
    QString storedCookie;

    // The Cookie header of the account; "" without cookies.
    QCoro::Task<QString> cookieHeader() const;
    // The value of one of the account's cookies; "" when it has none of that name.
    QCoro::Task<QString> cookieValue(QString name) const;
};

// What every description field is handed by its form.
struct PublishContentFieldServices {
    std::shared_ptr<PublishIIBloc> bloc;
    std::shared_ptr<CookieStore> cookies;
    std::shared_ptr<Clock> clock;
};

struct PublishContentFieldParams {
    // The form's key of the field; another record gives another key.
    QString key;
    ViewEntity document;
    // The record's first bound account; searches run without cookies when none.
    Nullable<PlatformEntity> account {};
    std::optional<int> width {};  // none: the field's own
    std::optional<int> height {}; // none: the field's own
    int labelWidth = 72;
};

class PublishContentField : public QWidget {
    Q_OBJECT
public:
    enum class SuggestionKind { topic, person };
    static constexpr qint64 kSearchDelayMs = 1000;

    ~PublishContentField() override;

    const PublishRecord& record() const { return record_; }
    const ViewEntity& document() const { return params_.document; }
    // The record's key the text is sent under ("videoDesc", "publishContent").
    const QString& formKey() const { return formKey_; }
    QString text() const;
    const QString& lastSavedText() const { return lastSavedText_; }
    const QList<Json>& topicCandidates() const { return topicCandidates_; }
    const QList<Json>& personCandidates() const { return personCandidates_; }
    bool suggests(SuggestionKind kind) const;
    // A search of the kind has been sent whose answer has not come.
    bool isSearching(SuggestionKind kind) const;

    // A chosen suggestion: the word typed after the kind's trigger ("#" for
    // topics, "@" for people) before the caret becomes the trigger, `word`
    // and a space (at the caret when no such word is there), with the caret
    // after it; the kind's candidates are emptied and the record's update
    // with the new text is sent at once.
    void insertSuggestion(SuggestionKind kind, const QString& word);

    TextController* controller() const { return controller_; }
    FocusNode* focusNode() const { return focusNode_; }
    AppTextField* input() const { return input_; }
    GeneralText* label() const { return label_; }

Q_SIGNALS:
    // A candidate list changed.
    void candidatesChanged();

protected:
    // The kind's search: the candidates that replace the kind's list, or
    // nothing to keep it. It may run on after the field is gone, so it holds
    // what it needs by value. An error escaping it goes to the uncaught-error
    // handler and leaves the list.
    using CandidateSearch =
        std::function<QCoro::Task<std::optional<QList<Json>>>(QString query, QString text, PublishSearchAccount account)>;

    PublishContentField(PublishRecord record, QString formKey, QString text, PublishContentFieldParams params,
                        PublishContentFieldServices services, QSize ownSize, QWidget* parent);
    // Suggests the kind with the search; call once per kind from the constructor.
    void suggest(SuggestionKind kind, CandidateSearch search);
    // Called when a debounced search falls due, before anything else.
    virtual void searchDue(const QString& text) { Q_UNUSED(text) }

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Suggestion {
        CandidateSearch search;
        TimerHandle timer;
        // Only the answer of the latest search lands; a text with nothing to
        // search, or a chosen suggestion, makes the ones under way stale.
        RequestOrder order {};
        int underWay = 0;
    };

    Suggestion* suggestion(SuggestionKind kind);
    void restartTimers();
    void searchNow(SuggestionKind kind);
    void setCandidates(SuggestionKind kind, QList<Json> candidates);
    void onFocusChanged(bool focused);
    void sendText(const QString& text);
    void applyTexts();
    static QCoro::Task<void> runSearch(QPointer<PublishContentField> self, SuggestionKind kind, CandidateSearch search,
                                       QString query, QString text, PublishSearchAccount account,
                                       RequestOrder::Ticket ticket);

    PublishRecord record_;
    QString formKey_;
    PublishContentFieldParams params_;
    PublishContentFieldServices services_;
    QString lastSavedText_;
    QList<Json> topicCandidates_;
    QList<Json> personCandidates_;
    std::optional<Suggestion> topicSuggestion_;
    std::optional<Suggestion> personSuggestion_;
    TextController* controller_ = nullptr;
    FocusNode* focusNode_ = nullptr;
    GeneralText* label_ = nullptr;
    AppTextField* input_ = nullptr;
};

// Douyin: topics from the Douyin topic search, people from the people search;
// a failed search is logged and keeps the candidates.
class DouyinContentField : public PublishContentField {
    Q_OBJECT
public:
    DouyinContentField(ViewDouyinEntity record, PublishContentFieldParams params, PublishContentFieldServices services,
                       QWidget* parent = nullptr);
};

// Kuaishou: topics from the tag search; people are the account's friends,
// whatever the query, replacing the candidates only when there are some.
class KuaishouContentField : public PublishContentField {
    Q_OBJECT
public:
    KuaishouContentField(ViewKuaishouEntity record, PublishContentFieldParams params,
                         PublishContentFieldServices services, QWidget* parent = nullptr);
};

// WeChat Channels: people only, from the assistant's account search; an empty
// or failed answer keeps the candidates.
class ShipinhaoContentField : public PublishContentField {
    Q_OBJECT
public:
    ShipinhaoContentField(ViewShipinhaoEntity record, PublishContentFieldParams params,
                          PublishContentFieldServices services, QWidget* parent = nullptr);
};

// Xiaohongshu: topics (suggested for the title and the whole text) and people
// from the creator interface; a status other than 200 keeps the candidates.
class XhsContentField : public PublishContentField {
    Q_OBJECT
public:
    XhsContentField(ViewXhsEntity record, PublishContentFieldParams params, PublishContentFieldServices services,
                    QWidget* parent = nullptr);

protected:
    void searchDue(const QString& text) override;
};

} // namespace mofan
