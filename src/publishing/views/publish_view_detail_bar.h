#pragma once
// The bar under the progress of a publish run: one full-width button that
// leads to the publish history.
#include <QWidget>

namespace mofan {

class GeneralButton;

// Opens the publish history page.
void openPublishHistory();

class PublishViewDetailBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    explicit PublishViewDetailBar(QWidget* parent = nullptr);

    GeneralButton* button() const { return button_; }

private:
    GeneralButton* button_ = nullptr;
};

} // namespace mofan
