#pragma once
// The sources of a creation beside its result: the header "来源" and a row of
// cards that scrolls sideways, one SourceCard for each of the first eight
// sources in their order and, when there are more than three, a last card of
// the same size, "查看更多 " and the number of sources, that asks for the
// full list (the page opens its list of all resources). Without sources only
// the header shows.
#include "instant_creation/engine/models/search_context.h"

#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;
class QScrollBar;

namespace mofan {

class GeneralText;

// One source: its title in at most three lines, then its position from 1,
// " - " and its address's host on one line cut with an ellipsis, and a link
// mark. A tap opens the address in the browser; only http and https
// addresses are handed to the system (others print "无法打开链接: ").
class SourceCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 112;
    static constexpr int kPadding = spaceStep::kMd;
    static constexpr int kRadius = 10;
    static constexpr int kTitleSize = typeStep::kBody;
    static constexpr int kTitleLines = 3;
    static constexpr int kPositionSize = typeStep::kCaption;
    static constexpr int kLinkIconSize = 14;

    // `position` counts from 1.
    SourceCard(SearchContext source, int position, QWidget* parent = nullptr);

    const SearchContext& source() const { return source_; }
    int position() const { return position_; }
    GeneralText* titleText() const { return title_; }
    GeneralText* positionText() const { return positionLine_; }

protected:
    void tap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    SearchContext source_;
    int position_;
    GeneralText* title_ = nullptr;
    GeneralText* positionLine_ = nullptr;
};

// The last card of the row: "查看更多 " and the number of all sources.
class MoreSourcesCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kTextSize = typeStep::kBody;
    static inline const QString kPrefix = QStringLiteral("查看更多 ");

    MoreSourcesCard(qsizetype count, std::function<void()> onShowAll, QWidget* parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralText* text_ = nullptr;
};

class SourceCardList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCards = 8;
    // More sources than this bring the more-card.
    static constexpr int kCardsBeforeMore = 3;
    static constexpr int kHeaderGap = spaceStep::kMd;
    static constexpr int kCardGap = spaceStep::kMd;
    static constexpr int kScrollbarGap = spaceStep::kXs;
    static inline const QString kHeaderText = QStringLiteral("来源");

    SourceCardList(QList<SearchContext> sources, std::function<void()> onShowAll, QWidget* parent = nullptr);
    ~SourceCardList() override;

    // Shows another list in place (the sources of a creation arrive while it
    // runs).
    void setSources(QList<SearchContext> sources);

    const QList<SearchContext>& sources() const { return sources_; }
    const QList<SourceCard*>& cards() const { return cards_; }
    // Null without a more-card.
    MoreSourcesCard* moreCard() const { return more_; }
    QScrollArea* cardRow() const { return scroll_; }

private:
    void rebuild();

    QList<SearchContext> sources_;
    std::function<void()> onShowAll_;
    QWidget* rowArea_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QScrollBar* scrollbar_ = nullptr;
    QList<SourceCard*> cards_;
    MoreSourcesCard* more_ = nullptr;
};

} // namespace mofan
