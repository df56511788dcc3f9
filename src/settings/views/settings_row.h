#pragma once
// One row of a settings page: the title with its description under it, the
// row's own controls, and, when the row can be reset, a restore button.
#include <QList>
#include <QWidget>

#include <functional>

namespace mofan {

class GeneralText;
class TooltipIconButton;

class SettingsRow : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString title {};
        QString description {};
        QList<QWidget*> trailing {};
        std::function<void()> onReset {}; // no restore button when empty
    };

    explicit SettingsRow(Params params, QWidget* parent = nullptr);

    GeneralText* title() const { return title_; }
    GeneralText* description() const { return description_; }
    // Null without onReset.
    TooltipIconButton* resetButton() const { return reset_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    GeneralText* title_ = nullptr;
    GeneralText* description_ = nullptr;
    TooltipIconButton* reset_ = nullptr;
};

} // namespace mofan
