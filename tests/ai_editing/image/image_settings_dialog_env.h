#pragma once
// What the image-generation settings dialog's tests share: a themed window
// with a fake clock, the dialog opened over it as an opener opens it, the
// changes it hands out, and taps as a user makes them.
#include "ai_editing/image/image_generation_settings_dialog.h"
#include "ai_editing/image/image_preview_panel.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mofan::test {

// Values as the planned-task editor hands them for a task without settings.
inline ImageSettingsValues imageDialogDefaults(bool enabled = true)
{
    ImageSettingsValues values;
    values.enabled = enabled;
    return values;
}

inline ImageSettingsValues imageDialogValues(bool enabled, const QString& mode, int count, bool useSr,
                                             ImageEngine engine, const QString& resolutionId)
{
    return ImageSettingsValues{enabled, mode, count, useSr, engine, resolutionId};
}

class ImageSettingsDialogEnv : public WithFakeClock {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(1000, 900);
        showActive(window_.get());
    }
    void TearDown() override
    {
        slot_.reset();
        window_.reset();
        processPendingEvents();
    }

    void setBrightness(Brightness brightness)
    {
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        settle();
    }

    // Opens the dialog the way its openers do and lets it grow fully.
    ImageGenerationSettingsDialog* open(const ImageSettingsValues& values, bool grow = true)
    {
        ImageGenerationSettingsDialog::Params params;
        params.initial = values;
        params.onChanged = [this](const ImageGenerationSettings& settings) { changes_.push_back(settings); };
        params.onClose = [this] { ++closes_; };
        dialog_ = slot_->open(window_.get(), std::move(params));
        settle();
        if (grow) {
            advance(ImageGenerationSettingsDialog::kOpeningMs);
            settle();
        }
        return dialog_;
    }

    void settle()
    {
        processPendingEvents();
        processPendingEvents();
    }

    // The shown widget of that type and name inside the dialog; null when
    // none is shown.
    template <class W = QWidget>
    W* shown(const QString& name) const
    {
        if (!dialog_)
            return nullptr;
        for (W* w : dialog_->findChildren<W*>(name))
            if (w->isVisibleTo(dialog_))
                return w;
        return nullptr;
    }

    ImageSettingsTile* tile(const QString& name) const { return shown<ImageSettingsTile>(name); }

    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void click(const QString& name) { click(shown(name)); }

    // A click that the window hands to whatever lies under the point.
    void clickWindowAt(QPoint at)
    {
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }

    QStringList sectionTitles() const
    {
        QStringList titles;
        for (GeneralText* text : dialog_->findChildren<GeneralText*>("imageSettingsSectionTitle"))
            if (text->isVisibleTo(dialog_))
                titles << text->text();
        return titles;
    }

    // The shown tiles whose names start with `prefix`, in order.
    std::vector<ImageSettingsTile*> tiles(const QString& prefix) const
    {
        std::vector<ImageSettingsTile*> found;
        for (ImageSettingsTile* t : dialog_->findChildren<ImageSettingsTile*>())
            if (t->isVisibleTo(dialog_) && t->objectName().startsWith(prefix))
                found.push_back(t);
        return found;
    }

    QStringList tileTitles(const QString& prefix, bool selectedOnly = false) const
    {
        QStringList titles;
        for (ImageSettingsTile* t : tiles(prefix))
            if (!selectedOnly || t->isSelected())
                titles << t->params().title;
        return titles;
    }

    ImagePreviewPanel* preview() const { return shown<ImagePreviewPanel>("imagePreviewPanel"); }

    std::unique_ptr<ThemedFrame> window_;
    std::unique_ptr<ImageSettingsDialogSlot> slot_ = std::make_unique<ImageSettingsDialogSlot>();
    QPointer<ImageGenerationSettingsDialog> dialog_;
    std::vector<ImageGenerationSettings> changes_;
    int closes_ = 0;
};

} // namespace mofan::test
