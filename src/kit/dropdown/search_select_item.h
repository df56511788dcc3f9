#pragma once
// One result row of a SearchSelectField list: the label on one line, bold
// when it contains the typed text (ignoring case) or when it is the selected
// item; the selected item also gets a tinted background and a check mark.
// The row highlights under the pointer and reports a click.
#include "kit/dropdown/dropdown_item_model.h"

#include <QAbstractButton>
#include <functional>

namespace mofan {

class GeneralText;
class SvgIcon;

class SearchSelectItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    SearchSelectItem(DropdownItemModel item, const QString& query, bool selected, std::function<void()> onTap,
                     QWidget* parent = nullptr);

    // Whether a label is shown bold for the typed text.
    static bool matches(const QString& label, const QString& query);

    const DropdownItemModel& item() const { return item_; }
    bool isBold() const { return bold_; }
    bool isSelected() const { return selected_; }
    bool isHovered() const { return underMouse(); }
    GeneralText* label() const { return label_; }
    bool showsCheckMark() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    DropdownItemModel item_;
    bool bold_;
    bool selected_;
    GeneralText* label_ = nullptr;
    SvgIcon* check_ = nullptr;
};

} // namespace mofan
