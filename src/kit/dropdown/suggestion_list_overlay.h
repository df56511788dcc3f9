#pragma once
// Suggestions (people to mention, topics) under a form's input: the view
// itself is an empty area marking where the list goes; right after it is
// first shown it opens the list directly below itself, as wide as itself and
// 200 px high, while it has items: without items nothing is shown. A row's tap hands its JSON record to the caller and closes
// the list; a tap beside the list closes it, a tap on the area opens it again.
#include "core/clock/timer_handle.h"
#include "kit/dropdown/suggestion_list_row.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace mofan {

class AnchoredPanelEntry;

class SuggestionListOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListHeight = 200;

    struct Params {
        QList<Json> items {};
        QString titleKey {};
        QString valueKey {};    // may be empty
        QString valueSuffix {}; // may be empty
        QString avatarKey {};   // may be empty: no avatars
        std::function<void(const Json& item)> onSelected {};
    };

    explicit SuggestionListOverlay(Params params, QWidget* parent = nullptr);
    ~SuggestionListOverlay() override;

    // New results for the open (or next) list.
    void setItems(const QList<Json>& items);
    void openAnchoredOverlay();
    void removeDropdownOverlay();

    bool isOpen() const;
    QWidget* listPanel() const;
    QList<SuggestionListRow*> rows() const;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* buildList();

    Params params_;
    QPointer<AnchoredPanelEntry> entry_;
    QList<QPointer<SuggestionListRow>> rows_;
    TimerHandle firstOpen_;
    bool shownOnce_ = false;
    bool emptyClosed_ = false;
};

} // namespace mofan
