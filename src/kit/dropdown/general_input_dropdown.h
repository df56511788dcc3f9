#pragma once
// The application's single-choice select field over options of any value
// type. onChanged hears every choice the user makes (with the option's
// value) and clearing (with none); creating the field never calls it.
//
//   GeneralInputDropdown<QString> status({
//       .options = {{"1", "1", "已失效"}, {"2", "2", "登录成功"}},
//       .placeholder = "请选择类型",
//       .onChanged = [](std::optional<QString> v) { ... }});
#include "kit/dropdown/dropdown_option.h"
#include "kit/dropdown/general_input_dropdown_base.h"

#include <functional>
#include <vector>

namespace mofan {

template <class T>
class GeneralInputDropdown : public GeneralInputDropdownBase {
public:
    struct Params {
        std::vector<DropdownOption<T>> options {};
        std::optional<QString> value {}; // key of the option chosen at creation
        std::function<void(std::optional<T>)> onChanged {};
        QString placeholder {};
        std::optional<TextStyle> placeholderStyle {};
        std::optional<InputBorder> enabledBorder {};
        std::optional<InputBorder> focusedBorder {};
    };

    explicit GeneralInputDropdown(Params params, QWidget* parent = nullptr)
        : GeneralInputDropdownBase(choicesOf(params.options), params.value,
                                   {params.placeholder, params.placeholderStyle, params.enabledBorder,
                                    params.focusedBorder},
                                   parent),
          options_(std::move(params.options)), onChanged_(std::move(params.onChanged))
    {
    }

    const std::vector<DropdownOption<T>>& options() const { return options_; }
    // The first option whose key is the selected key, or none.
    std::optional<DropdownOption<T>> findSelectedItem() const
    {
        const int index = selectedIndex();
        if (index < 0)
            return std::nullopt;
        return options_[std::size_t(index)];
    }

protected:
    void notifyChanged(int index) override
    {
        if (!onChanged_)
            return;
        if (index < 0)
            onChanged_(std::nullopt);
        else
            onChanged_(options_[std::size_t(index)].value);
    }

private:
    static QList<Choice> choicesOf(const std::vector<DropdownOption<T>>& options)
    {
        QList<Choice> choices;
        for (const auto& option : options)
            choices.append({option.key, option.label});
        return choices;
    }

    std::vector<DropdownOption<T>> options_;
    std::function<void(std::optional<T>)> onChanged_;
};

} // namespace mofan
