#pragma once
// What the tests of the knowledge cards and detail dialogs share: a themed
// window on a fake clock, artifacts made from a data object, the texts a
// widget shows and the links handed to the system's browser.
#include "studio_tasks/models/task_records.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mofan::test {

// Stands in for the system's browser: the last address it was handed.
class KnowledgeOpenedLinks {
public:
    KnowledgeOpenedLinks()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &receiver_, "setSource");
    }
    ~KnowledgeOpenedLinks()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QString last() const { return receiver_.source().toString(); }

private:
    QTextBrowser receiver_;
};

class KnowledgeViewEnv : public WithFakeClock {
protected:
    explicit KnowledgeViewEnv(Brightness brightness = Brightness::light)
    {
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        window_.resize(1000, 800);
        column_ = new QVBoxLayout(&window_);
        column_->setAlignment(Qt::AlignTop);
        palette_ = StudioTaskPalette::of(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
    }
    ~KnowledgeViewEnv() override { processPendingEvents(); }

    static KnowledgeArtifact artifactOf(const char* type, Json data, const char* name = "产出")
    {
        return KnowledgeArtifact::fromJson(
            Json{{"id", "a1"}, {"type", type}, {"name", name}, {"data", std::move(data)},
                 {"created_at", "2024-01-01T00:00:00Z"}, {"updated_at", "2024-01-01T00:00:00Z"}});
    }

    template <class W> W* host(W* widget)
    {
        column_->addWidget(widget);
        showActive(&window_);
        processPendingEvents();
        return widget;
    }

    // Every text the widget's labels hold, in full.
    static QStringList textsOf(const QWidget* widget)
    {
        QStringList texts;
        for (const QLabel* label : widget->findChildren<QLabel*>()) {
            if (const auto* text = qobject_cast<const KnowledgeText*>(label))
                texts << text->fullText();
            else
                texts << label->text();
        }
        return texts;
    }

    ThemedFrame window_;
    QVBoxLayout* column_ = nullptr;
    StudioTaskPalette palette_;
};

} // namespace mofan::test
