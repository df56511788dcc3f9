#pragma once
// One stored run of an agent card, shown from its call record: the events
// in raw_response become the content view of the card's render mode
// ("workflow": the run's outputs with like buttons, "longtext": the long-text
// output, "completion": the answer with its action bar). Data problems show
// as a short text in place of the content. The content is built once per
// record and raw_response and kept while the same record is shown again; a
// delete control fades in over its bottom right while the pointer is over
// the view.
#include "instant_creation/output/models/response_record.h"
#include "instant_creation/output/views/output_view_services.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "records/json_fwd.h"
#include "records/maybe.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace mofan {

class AnimatedLikeButton;
class ClockAnimation;
class OutputThinkingPanel;
class ResultActionBar;
class TooltipIconButton;
struct OutputActionHost;

inline const QString kResponseNotArrayText = QStringLiteral("数据格式错误: 响应非列表");
inline const QString kResponseUnreadableText = QStringLiteral("数据解析错误");
inline const QString kResponseEmptyText = QStringLiteral("无内容");
inline const QString kUnknownRenderModeText = QStringLiteral("未知渲染类型");
inline const QString kContentBuildFailedText = QStringLiteral("内容渲染错误");

// Holds the content of a record in a scrolled list: the content keeps its
// state (toggles, like state, measured height) however the list scrolls.
class KeepAliveView : public QWidget {
    Q_OBJECT
public:
    explicit KeepAliveView(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};

// The outputs of a workflow run: every text (in arrays and objects, in their
// order; keys are not shown) as a selectable row with its copy button,
// other values as nothing; under them like and dislike of the record.
class WorkflowOutputView : public QWidget {
    Q_OBJECT
public:
    WorkflowOutputView(const WorkflowFinishedEvent& finished, const TDWIMAiCardCallRecord& record,
                       OutputActionServices services, QWidget* parent = nullptr);

    qint64 likeState() const;
    // The text rows, in order.
    QStringList outputTexts() const;
    QList<TooltipIconButton*> copyButtons() const;
    AnimatedLikeButton* likeButton() const { return like_; }
    AnimatedLikeButton* dislikeButton() const { return dislike_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addOutput(QVBoxLayout* column, const Json& value);

    std::shared_ptr<OutputActionHost> host_;
    AnimatedLikeButton* like_ = nullptr;
    AnimatedLikeButton* dislike_ = nullptr;
};

// A completion run's answer: the answers of its messages joined, the
// reasoning apart in a panel that folds, the answer as Markdown or raw text,
// and the result action bar.
class CompletionRecordView : public QWidget {
    Q_OBJECT
public:
    CompletionRecordView(const QList<MessageEvent>& messages, const TDWIMAiCardCallRecord& record,
                         OutputActionServices services, QWidget* parent = nullptr);

    const QString& answerText() const { return answerText_; }
    const Nullable<QString>& thinkingText() const { return thinkingText_; }
    bool showsMarkdown() const { return showMarkdown_; }
    bool isThinkingExpanded() const { return thinkingExpanded_; }
    OutputThinkingPanel* thinkingPanel() const { return thinking_; }
    QWidget* answerView() const { return answer_; }
    ResultActionBar* actionBar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeAnswer();

    QString answerText_;
    Nullable<QString> thinkingText_;
    bool showMarkdown_ = true;
    bool thinkingExpanded_ = true;
    QVBoxLayout* column_ = nullptr;
    OutputThinkingPanel* thinking_ = nullptr;
    QWidget* answer_ = nullptr;
    ResultActionBar* bar_ = nullptr;
};

class AIResponseView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kDeleteFadeMs = 200;

    struct Params {
        TDWIMAiCardCallRecord record;
        // The card's render mode: "workflow", "longtext" or "completion".
        Nullable<QString> renderMode;
        std::function<void()> onDelete {};
        OutputViewServices services;
    };

    explicit AIResponseView(Params params, QWidget* parent = nullptr);
    ~AIResponseView() override;

    // The view is given a record again: a new id starts afresh, a new
    // raw_response builds the content again, the same record keeps it.
    void setRecord(const TDWIMAiCardCallRecord& record);
    const TDWIMAiCardCallRecord& record() const { return params_.record; }

    // The KeepAliveView around the content, or null.
    KeepAliveView* content() const { return content_; }
    // The text shown instead of a content view, or empty.
    QString contentText() const;
    const std::optional<ResponseRecordEvents>& events() const { return events_; }
    bool isHovered() const { return hovered_; }
    TooltipIconButton* deleteButton() const { return delete_; }
    double deleteOpacity() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void parseResponseRecord();
    void buildResponseContent();
    QWidget* buildContentView();
    void placeContent(QWidget* view);
    void placeDeleteButton();

    Params params_;
    bool hovered_ = false;
    KeepAliveView* content_ = nullptr;
    std::optional<QString> parsedRaw_;
    std::optional<ResponseRecordEvents> events_;
    QVBoxLayout* column_ = nullptr;
    TooltipIconButton* delete_ = nullptr;
    std::unique_ptr<ClockAnimation> fade_;
};

} // namespace mofan
