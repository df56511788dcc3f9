#pragma once
// The panel of a created article, "内容创作": a skeleton until the first piece
// of text has come (finished or not); then, while the creation runs (or has
// finished without its call record), the text typing out as it streams in,
// "Error: " and the error while the stream reports one, or "抱歉，获取数据失败~"
// without a stream; once it has finished with its call record, the finished
// text in the editable output. That output is kept by a key made of the
// creation's and the call record's ids: the page drawing the panel again with
// the same creation, record and text keeps it with the user's edits, another
// creation or record replaces it.
#include "instant_creation/output/views/output_view_services.h"
#include "instant_creation/output/views/streaming_output_views.h"

#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "records/broadcast.h"
#include "records/live_event_stream.h"
#include "records/maybe.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace mofan {

class EditableLongTextOutput;
class SkeletonBoxes;
struct DocumentEditorPageOptions;

inline const QString kCreationContentTitle = QStringLiteral("内容创作");
inline const QString kCreationStreamErrorPrefix = QStringLiteral("Error: ");
inline const QString kCreationNoStreamText = QStringLiteral("抱歉，获取数据失败~");

using CreationOutputStream = LiveEventStream<TextChunkEvent>;

class CreationContentPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSkeletonHeight = 80;
    static constexpr int kKeptViewInset = 8;

    struct Params {
        // The text pieces received so far, in order.
        QList<TextChunkEvent> output;
        // Raised once the creation has finished; the panel draws again each
        // time it changes. None: never finished.
        std::shared_ptr<CompletedFlag> finished;
        // The pieces as they come (a new stream for every creation); none: no
        // stream.
        std::shared_ptr<CreationOutputStream> outputStream;
        // The creation's call record, once it has finished.
        Nullable<TDWIMAiCardCallRecord> callRecord;
        Nullable<TDWIMAiRagCreation> creation;
        // For the editable output.
        OutputViewServices services {};
        std::shared_ptr<const DocumentEditorPageOptions> editorOptions {};
    };

    enum class Face { skeleton, streaming, streamError, noStream, finished };

    explicit CreationContentPanel(Params params, QWidget* parent = nullptr);
    ~CreationContentPanel() override;

    // The page drew the panel again with these values.
    void setParams(Params params);

    Face face() const { return face_; }
    QString cacheKey() const { return cacheKey_; }
    bool updatedOnce() const { return updatedOnce_; }
    // The kept editable output, while there is one.
    EditableLongTextOutput* keptView() const { return kept_; }
    // The live view of the current stream, while there is one.
    LongTextStreamView* liveView() const { return live_; }
    QWidget* liveFrame() const { return liveFrame_; }
    // The centred text of the error and no-stream faces.
    QString noticeText() const;
    SkeletonBoxes* skeleton() const { return skeleton_; }

    // The creation's id, "-" and the call record's id, each "null" when missing.
    static QString cacheKeyFor(const Nullable<TDWIMAiRagCreation>& creation,
                               const Nullable<TDWIMAiCardCallRecord>& callRecord);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool isFinished() const;
    void listenToFinished();
    void followStream(const QList<TextChunkEvent>& earlier);
    void updatePreviewWidget();
    void dropKeptView();
    void redraw();
    void showOnly(QWidget* shown);

    Params params_;
    QString cacheKey_;
    bool updatedOnce_ = false;
    Face face_ = Face::skeleton;
    std::optional<QString> streamError_;
    Subscription finishedChanges_;
    Subscription streamErrors_;

    QVBoxLayout* body_ = nullptr;
    SkeletonBoxes* skeleton_ = nullptr;
    QLabel* notice_ = nullptr;
    LongTextStreamView* live_ = nullptr;
    StreamingOutputFrame* liveFrame_ = nullptr;
    QWidget* keptHolder_ = nullptr;
    EditableLongTextOutput* kept_ = nullptr;
    QString keptKey_;
};

} // namespace mofan
