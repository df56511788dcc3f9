#pragma once
// The rows and controls of the task filter panel: a section's title
// (FilterSectionTitle), an option (FilterOptionRow: its mark, label, count
// chip and selected tint; its text in the property "text"), the clear-filters
// button (FilterClearButton, inert and at half opacity while nothing is set),
// the "更多筛选" header with its turning arrow (FilterMoreHeader), the search
// box (FilterSearchBox: Enter reports the text as typed, its clear control
// reports "" and drops the focus) and "创建任务" (FilterCreateButton).
#include "kit/hover/tap_area.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace mofan {

class LoadingSpinner;
class SvgIcon;
struct StudioTaskPalette;

// An icon in the accent blue.
class FilterAccentIcon : public QWidget {
public:
    FilterAccentIcon(int codePoint, int size, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    SvgIcon* icon_ = nullptr;
};

class FilterSectionTitle : public QWidget {
public:
    FilterSectionTitle(int codePoint, const QString& title, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolour();
    SvgIcon* icon_ = nullptr;
    QWidget* text_ = nullptr;
};

class FilterOptionRow : public TapArea {
    Q_OBJECT
public:
    enum class Dot { colour, faint, fadesUnselected, accentWhenSelected, none };
    using ColourOf = std::function<QColor(const StudioTaskPalette&)>;

    struct Params {
        QString label {};
        // A dot in markColor, or with icon set an icon (in c when selected, grey otherwise).
        QColor markColor {};
        Dot dot = Dot::colour;
        int icon = 0;
        // The option colour c: the tint and label of a selected row.
        ColourOf optionColor {};
        bool hasCount = false;
        int trailingIcon = 0;
        bool tappable = true;
        // A small grey spinner at the end (or in front with spinnerFirst).
        bool spinner = false;
        bool spinnerFirst = false;
        bool elide = false;
    };
    static ColourOf accentOption();

    FilterOptionRow(Params params, std::function<void()> onTap, QWidget* parent);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setCount(long long count);
    long long count() const { return count_; }
    const QString& label() const { return params_.label; }
    bool isTappable() const { return params_.tappable; }
    bool hasSpinner() const { return spinner_ != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recolour();
    QColor optionColour() const;

    Params params_;
    bool selected_ = false;
    long long count_ = 0;
    SvgIcon* icon_ = nullptr;
    SvgIcon* trailing_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
};

class FilterClearButton : public TapArea {
    Q_OBJECT
public:
    FilterClearButton(std::function<void()> onTap, QWidget* parent);
    void setActive(bool active);
    bool isActive() const { return active_; }
    // What it is drawn at: 1, or 0.5 while inert.
    double drawnOpacity() const { return active_ ? 1.0 : 0.5; }

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();
    bool active_ = false;
    SvgIcon* icon_ = nullptr;
};

class FilterMoreHeader : public TapArea {
    Q_OBJECT
public:
    FilterMoreHeader(std::function<void()> onTap, QWidget* parent);
    void setOpen(bool open);
    void setTurns(double turns);
    double turns() const { return turns_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();
    SvgIcon* icon_ = nullptr;
    SvgIcon* arrow_ = nullptr;
    double turns_ = 0;
};

class FilterSearchBox : public QWidget {
    Q_OBJECT
public:
    FilterSearchBox(const QString& text, std::function<void(const QString&)> onSubmit,
                    std::function<void(bool focused)> onFocus, QWidget* parent);

    QString text() const;
    // From the page: replaces what the box holds, reporting nothing.
    void setText(const QString& text);
    QLineEdit* editor() const { return editor_; }
    // The clear control, shown while the box holds text.
    QWidget* clearControl() const { return clear_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();
    void clearText();

    std::function<void(const QString&)> onSubmit_;
    std::function<void(bool)> onFocus_;
    QLineEdit* editor_ = nullptr;
    SvgIcon* searchIcon_ = nullptr;
    TapArea* clear_ = nullptr;
    SvgIcon* clearIcon_ = nullptr;
    bool focused_ = false;
};

class FilterCreateButton : public TapArea {
    Q_OBJECT
public:
    FilterCreateButton(std::function<void()> onTap, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SvgIcon* icon_ = nullptr;
};

} // namespace mofan
