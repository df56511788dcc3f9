#pragma once
// A finished long-text output in a card: the reasoning of a reasoning model,
// the text with the pictures generated for its placeholders, and the result
// action bar. It waits for the image cache first (a spinner meanwhile); the
// creation's pictures still to come are then polled until they are done,
// after which the points balance and the open creation are reloaded. Its
// settled height goes to the page's listener.
#include "instant_creation/output/views/output_view_services.h"

#include "instant_creation/engine/models/image_info.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"
#include "instant_creation/engine/services/creation_output.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "records/maybe.h"

#include <QList>
#include <QMargins>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace mofan {

class ImageStatusPoller;
class LongTextHeightReporter;
class OutputPartsList;
class OutputThinkingPanel;
class ResultActionBar;

class LongTextOutput : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultMargin = 16;

    struct Params {
        QList<TextChunkEvent> textChunks;
        TDWIMAiCardCallRecord record;
        QMargins margin {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
        Nullable<TDWIMAiRagCreation> creation; // none in the agents market
        OutputViewServices services;
    };

    explicit LongTextOutput(Params params, QWidget* parent = nullptr);
    ~LongTextOutput() override;

    bool isReady() const { return ready_; }
    const CreationOutput& content() const { return content_; }
    const ImageInfoMap& statuses() const { return statuses_; }
    bool isMarkdown() const { return markdown_; }
    bool isThinkingExpanded() const { return thinkingExpanded_; }
    const ImageStatusPoller& poller() const { return *poller_; }

    // Null until ready; the panel only for a reasoning model's reasoning.
    OutputThinkingPanel* thinkingPanel() const { return thinking_; }
    OutputPartsList* partsList() const { return parts_; }
    ResultActionBar* actionBar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> start();
    void buildCard();
    void loadImageStatuses();
    void startPolling();
    void flipMarkdown();
    void flipThinking();

    Params params_;
    CreationOutput content_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ImageStatusPoller> poller_;
    ImageInfoMap statuses_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    bool ready_ = false;
    bool markdown_ = true;
    bool thinkingExpanded_ = true;
    QVBoxLayout* outer_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* card_ = nullptr;
    OutputThinkingPanel* thinking_ = nullptr;
    OutputPartsList* parts_ = nullptr;
    ResultActionBar* bar_ = nullptr;
    LongTextHeightReporter* height_ = nullptr;
};

} // namespace mofan
