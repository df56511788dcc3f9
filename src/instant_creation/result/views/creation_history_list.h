#pragma once
// The history panel at the left of the instant-creation page, 200 wide in
// the panel colour: the new-creation button, then the user's creations
// grouped by day (a label and a divider over each day's rows) with
// "加载更多" under them while the server has older ones, or, without any
// creation, "尝试开启你的第一个创作吧~".
//
// It follows the page's history holder: made, it asks it once for the first
// page (a panel made again after being hidden asks for the next older one,
// which the holder appends), and rebuilds on every state. Only the entries
// that come into view are built, so a history of a thousand creations costs
// what the visible rows cost.
#include "instant_creation/result/models/creation_day_groups.h"

#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/broadcast.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QScrollArea;

namespace mofan {

class AIAgentBloc;
class CreationHistoryRow;
class NewCreationButton;
struct AIAgentState;

class CreationHistoryList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kPadding = spaceStep::kSm;
    static constexpr int kGroupHeaderHeight = 36;
    static constexpr int kGroupLabelSize = typeStep::kCaption;
    static constexpr int kEmptyTextSize = typeStep::kCaption;
    static inline const QString kEmptyText = QStringLiteral("尝试开启你的第一个创作吧~");
    static inline const QString kDeleteEntry = QStringLiteral("删除");

    explicit CreationHistoryList(std::shared_ptr<AIAgentBloc> agentBloc, QWidget* parent = nullptr);
    ~CreationHistoryList() override;

    NewCreationButton* newCreationButton() const { return newCreation_; }
    // The empty text while it shows, else "".
    QString emptyText() const;
    QScrollArea* scrollArea() const { return scroll_; }
    // "加载更多" once it is built; nullptr without more creations.
    QWidget* loadMoreButton() const;
    // Every day's label in order, built or not.
    QStringList groupLabels() const;
    // The creation ids under each label, in order.
    QList<QStringList> groupIds() const;
    // The rows built so far, in list order.
    QList<CreationHistoryRow*> rows() const;
    // The built row of a creation, or nullptr.
    CreationHistoryRow* row(const QString& id) const;
    int builtEntryCount() const;
    int entryCount() const { return int(entries_.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A day's label, a creation's row or the footer, at its place in the list.
    struct Entry {
        enum class Kind { header, row, footer };
        Kind kind = Kind::row;
        int top = 0;
        int height = 0;
        qsizetype group = 0;
        qsizetype index = 0; // the creation's place in its group
        QPointer<QWidget> built {};
    };

    void rebuild(const AIAgentState& state);
    void layOutContent();
    void buildVisibleEntries();
    QWidget* buildEntry(const Entry& entry);
    void discardEntries();
    void openMenu(const QString& id, QPoint globalPos);
    void applyEmptyTextColour();

    std::shared_ptr<AIAgentBloc> agentBloc_;
    Subscription subscription_;
    NewCreationButton* newCreation_ = nullptr;
    QLabel* empty_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QList<TDWIMAiRagCreation> creations_;
    QList<CreationDayGroup> groups_;
    QString openId_;
    bool hasOpen_ = false;
    bool hasMore_ = false;
    std::vector<Entry> entries_;
    int contentHeight_ = 0;
};

} // namespace mofan
