#pragma once
// The untyped body of GeneralInputDropdown: a read-only field showing the
// chosen option's label and a list of options that opens 10 px under it,
// exactly as tall as its options (40 px each) plus 11 px. The options and the
// selection are taken at creation; later only the user changes them.
#include "kit/inputs/input_decoration.h"
#include "kit/theme/text_style.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace mofan {

class AnchoredPanelEntry;
class ClockAnimation;
class GeneralButton;
class GeneralInput;
class SvgIcon;
class TextController;

class GeneralInputDropdownBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListOffset = 10;
    static constexpr int kListExtraHeight = 11;
    static constexpr qint64 kArrowMs = 100;

    struct Look {
        QString placeholder {};
        std::optional<TextStyle> placeholderStyle {};
        std::optional<InputBorder> enabledBorder {};
        std::optional<InputBorder> focusedBorder {};
    };

    ~GeneralInputDropdownBase() override;

    // The key of the chosen option, or none.
    std::optional<QString> selectedKey() const { return selectedKey_; }
    // The index of the first option whose key is the selected key, or -1.
    int selectedIndex() const;
    QString fieldText() const;
    bool isListOpen() const;
    bool showsClearButton() const;
    // The arrow's turn now (0 closed, 0.5 open).
    double arrowTurns() const;

    void toggleList();
    void openList();
    void closeList();
    // Chooses the option at `index` (-1: none).
    void handleSelectItem(int index, bool keepOpen = false, bool notify = true, bool rebuild = true);

    // While the list is open: its panel and its entries in option order.
    QWidget* listPanel() const;
    QList<GeneralButton*> listItems() const;
    // The background of an option's list entry.
    QColor itemColor(int index) const;
    GeneralInput* input() const { return input_; }
    QWidget* clearButton() const;

protected:
    struct Choice {
        QString key;
        QString label;
    };
    GeneralInputDropdownBase(QList<Choice> choices, std::optional<QString> value, Look look, QWidget* parent);
    // Tells the caller of a choice (-1: cleared).
    virtual void notifyChanged(int index) = 0;

private:
    void refreshTrailing();
    QWidget* buildList();

    QList<Choice> choices_;
    std::optional<QString> selectedKey_;
    TextController* text_ = nullptr;
    GeneralInput* input_ = nullptr;
    QWidget* trailing_ = nullptr;
    SvgIcon* expandIcon_ = nullptr;
    SvgIcon* clearIcon_ = nullptr;
    std::unique_ptr<ClockAnimation> arrow_;
    QPointer<AnchoredPanelEntry> entry_;
    QList<QPointer<GeneralButton>> items_;
};

} // namespace mofan
