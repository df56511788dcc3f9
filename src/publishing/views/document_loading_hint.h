#pragma once
// What the publish work area shows while the chosen document is on its way
// and no other is open: a turning spinner over "加载中..." in the hint
// colour, centred where NoViewChosenHint stands.
#include <QWidget>

namespace mofan {

class GeneralText;
class LoadingSpinner;

class DocumentLoadingHint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 32;

    explicit DocumentLoadingHint(QWidget* parent = nullptr);
    LoadingSpinner* spinner() const { return spinner_; }
    GeneralText* text() const { return text_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    LoadingSpinner* spinner_ = nullptr;
    GeneralText* text_ = nullptr;
};

} // namespace mofan
