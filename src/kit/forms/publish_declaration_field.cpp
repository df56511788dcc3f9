#include "kit/forms/publish_declaration_field.h"

#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kDeclarationFieldLabelFontSize = typeStep::kSubtitle;
constexpr double kEntryFontSize = typeStep::kBody;
constexpr int kDropdownHeight = 32;
constexpr int kDeclarationFieldLabelGap = spaceStep::kXs;
} // namespace

PublishDeclarationField::PublishDeclarationField(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kDeclarationFieldLabelGap);
    label_ = new GeneralText({.text = params_.label,
                              .fontSize = kDeclarationFieldLabelFontSize,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    label_->setFixedWidth(params_.labelWidth);
    column->addWidget(label_, 0, Qt::AlignLeft);

    dropdown_ = new QComboBox;
    dropdown_->setFrame(false); // no underline or box, as the forms want
    // Sized to its texts, it shrank to its arrow while they were empty.
    dropdown_->setFixedWidth(params_.width);
    dropdown_->setMinimumHeight(kDropdownHeight);
    dropdown_->setPlaceholderText(params_.placeholder);
    QFont font = dropdown_->font();
    font.setPixelSize(int(kEntryFontSize));
    dropdown_->setFont(font);
    setOptions(params_.options);
    connect(dropdown_, &QComboBox::activated, this, [this](int index) {
        const QString chosen = dropdown_->itemData(index).toString();
        setValue(params_.value); // the caller sets the new value
        if (params_.onChanged)
            params_.onChanged(chosen);
    });
    column->addWidget(dropdown_, 0, Qt::AlignLeft);
}

void PublishDeclarationField::setOptions(OrderedMap<QString, QString> options)
{
    params_.options = std::move(options);
    {
        const QSignalBlocker quiet(dropdown_);
        dropdown_->clear();
        for (const auto& [value, text] : params_.options)
            dropdown_->addItem(text, value);
    }
    setValue(params_.value);
}

void PublishDeclarationField::setValue(const QString& value)
{
    params_.value = value;
    const QSignalBlocker quiet(dropdown_);
    const int index = dropdown_->findData(value);
    // An entry without its text shows the placeholder instead of nothing.
    dropdown_->setCurrentIndex(index >= 0 && dropdown_->itemText(index).isEmpty() ? -1 : index);
}

} // namespace mofan
