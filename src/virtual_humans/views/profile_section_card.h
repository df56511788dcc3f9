#pragma once
// One section of a virtual human's profile: a card with rounded corners, a
// thin border and a soft shadow, a header band with the title and the
// section's content under it. Colours follow the theme.
#include "kit/theme/spacing_steps.h"
#include <QWidget>

namespace mofan {

class ProfileSectionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideMargin = spaceStep::kLg;
    static constexpr int kVerticalMargin = spaceStep::kMd;

    ProfileSectionCard(const QString& title, QWidget* content, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect cardRect() const;

    QString title_;
    QWidget* header_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace mofan
