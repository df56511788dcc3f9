/*
 * Compares two texts and shows the result in diff panes that fill a themed frame, ready to be
 * inspected or grabbed. Texts are turned into a line diff directly, without the page or its
 * controller, and then take the same path as a result the caller already has. Each call replaces
 * the previous frame along with its panes, so pointers into the old view must not be kept.
 */
#pragma once
// Diff panes over the line diff of two texts, in a themed frame, shown
// offscreen.
#include "file_compare/models/line_diff.h"
#include "file_compare/views/diff_panes_view.h"
#include "file_compare/views/diff_row_list.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <memory>

namespace mofan::test {

class DiffPanesEnv : public ::testing::Test {
protected:
    void makePanes(const QString& left, const QString& right, Brightness brightness = Brightness::light,
                   QSize size = QSize(1100, 640), const QString& leftName = QStringLiteral("草稿 1.md"),
                   const QString& rightName = QStringLiteral("草稿 2.md"))
    {
        makePanesOf(std::make_shared<const LineDiffResult>(computeLineDiffNow(left, right)), brightness, size,
                    leftName, rightName);
    }

    // Takes a finished result, so a caller can keep its own reference to the tables the panes
    // show.
    void makePanesOf(std::shared_ptr<const LineDiffResult> result, Brightness brightness = Brightness::light,
                     QSize size = QSize(1100, 640), const QString& leftName = QStringLiteral("草稿 1.md"),
                     const QString& rightName = QStringLiteral("草稿 2.md"))
    {
        // Cleared first because the old view is destroyed together with the frame replaced on the
        // next line.
        view = nullptr;
        frame = std::make_unique<ThemedFrame>();
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        frame->resize(size);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new DiffPanesView(std::move(result), leftName, rightName);
        layout->addWidget(view);
        showActive(frame.get());
        // Lets queued layout and paint work run, so callers find the panes with their final
        // geometry.
        QCoreApplication::processEvents();
    }

    // Lines "行 1" ... "行 n", each ending in "\n".
    static QString numberedLines(int n, const QString& prefix = QStringLiteral("行 "))
    {
        QString text;
        for (int i = 1; i <= n; ++i)
            text += prefix + QString::number(i) + u'\n';
        return text;
    }

    std::unique_ptr<ThemedFrame> frame;
    // Owned by the frame through its layout, so it is not deleted here.
    DiffPanesView* view = nullptr;
};

} // namespace mofan::test
