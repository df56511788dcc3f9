#pragma once
// The code block's language selector: a text button labelled with the
// block's language that opens the language list in a popover to its right,
// tops aligned. The list has one 32-high row per language, the stored one
// checked; a tap goes to onSelected with the popover's handle, so that the
// caller closes it.
#include "kit/hover/tap_area.h"
#include "kit/popover/popover_handle.h"

#include <QMargins>
#include <QWidget>

#include <functional>

namespace mofan {

class AnchoredPopover;
class GeneralText;
class SvgIcon;
class TextActionButton;

// One row of the language list.
class CodeLanguageRow : public TapArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr int kLabelWeight = 500;
    static constexpr int kCheckSize = 16;

    CodeLanguageRow(const QString& language, bool checked, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& language() const { return language_; }
    GeneralText* label() const { return label_; }
    // The check mark; nullptr on a row that is not the stored language.
    SvgIcon* check() const { return check_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString language_;
    GeneralText* label_ = nullptr;
    SvgIcon* check_ = nullptr;
};

class CodeLanguageSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 100;
    // Around the button's label.
    static constexpr QMargins kButtonPadding{10, 4, 10, 4};
    static constexpr QSize kMenuMaxSize{240, 600};

    // `languages` are the list's entries; `stored` gives the block's stored
    // language when the list opens (empty: none is checked).
    CodeLanguageSelector(QStringList languages, std::function<QString()> stored,
                         std::function<void(const QString&, PopoverHandle&)> onSelected, QWidget* parent = nullptr);
    ~CodeLanguageSelector() override;

    void setLabel(const QString& label);
    // The button's size for its label now, at most kMaxWidth wide.
    QSize buttonSize() const;
    TextActionButton* button() const { return button_; }
    AnchoredPopover* popover() const { return popover_; }
    PopoverHandle& handle() { return handle_; }
    // The rows of the open list; empty while it is closed.
    QList<CodeLanguageRow*> rows() const;

private:
    QWidget* buildList();

    QStringList languages_;
    std::function<QString()> stored_;
    std::function<void(const QString&, PopoverHandle&)> onSelected_;
    PopoverHandle handle_;
    TextActionButton* button_ = nullptr;
    AnchoredPopover* popover_ = nullptr;
};

} // namespace mofan
