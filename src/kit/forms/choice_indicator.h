#pragma once
// The check box or radio button of a publish-form choice, in the theme's
// colours: outlined while off, filled with the primary colour while on.
#include <QAbstractButton>

namespace mofan {

class ChoiceIndicator : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { checkBox, radio };
    static constexpr int kSize = 18;

    explicit ChoiceIndicator(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

} // namespace mofan
