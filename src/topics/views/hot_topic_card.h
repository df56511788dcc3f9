#pragma once
// One source on the hot overview: its logo, title and caption, its items
// ranked in a list that scrolls inside the card, and a footer with how long
// ago the batch was gathered and a "more" button. A tap on an item or on
// "more" runs the card's action (the source's list page, not the item).
#include "topics/models/hot_source_summary.h"

#include <QWidget>

#include <functional>

namespace mofan {

class GeneralText;

class HotTopicCard : public QWidget {
    Q_OBJECT
public:
    HotTopicCard(HotSourceSummary summary, std::function<void()> onTap, QWidget* parent = nullptr);

    const HotSourceSummary& summary() const { return summary_; }
    // Re-reads the app clock for the age text.
    void refreshAge();
    // The age text as shown; empty when the card shows none.
    QString ageText() const;
    QStringList itemTitles() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    HotSourceSummary summary_;
    std::function<void()> onTap_;
    GeneralText* age_ = nullptr;
    GeneralText* type_ = nullptr;
    QList<GeneralText*> titles_;
};

} // namespace mofan
