#pragma once
// A text the user can select and copy with the pointer, in the theme's text
// colour at the given size and weight. Wrapped to the width, or on one line
// cut with an ellipsis where it does not fit (the whole text stays the
// widget's text and its tooltip).
#include <QLabel>

#include <optional>

namespace mofan {

class SelectableText : public QLabel {
    Q_OBJECT
public:
    struct Params {
        QString text {};
        double fontSize = 14;
        std::optional<int> fontWeight {};
        bool singleLine = false;
    };

    explicit SelectableText(Params params, QWidget* parent = nullptr);

    // The whole text (QLabel::text() is what is shown).
    QString fullText() const { return params_.text; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    void refit();

    Params params_;
};

} // namespace mofan
