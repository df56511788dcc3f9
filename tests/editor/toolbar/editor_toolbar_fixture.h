/*
 * Puts the toolbar above an editor page in one frame and drives it with simulated mouse clicks. A
 * test calls openBar first: it opens the page at the given width and selection, stacks toolbar and
 * page, and ties the toolbar's title and export callbacks to the fixture's own members. The press
 * helpers then look a control up by id and click it, and whatever an export hands over lands in
 * exports as text.
 */
#pragma once
// The article editor under its fixed toolbar, in a column of a themed frame
// of a given width, as the creation page places them; exports are recorded.
#include "editor/editor_page_fixture.h"

#include "editor/toolbar/editor_toolbar.h"
#include "editor/toolbar/toolbar_controls.h"
#include "kit/hover/ai_button_hover_area.h"
#include "kit/menu/export_menu_button.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace mofan::test {

struct RecordedToolbarExport {
    std::string document;
    ToolbarExportKind kind;
    QString title;
};

class EditorToolbarTest : public EditorPageTest {
protected:
    void openBar(const std::string& blocks, int width = 1200, std::optional<Selection> selection = std::nullopt,
                 DocumentEditorPageOptions options = {})
    {
        openPage(blocks, std::move(options), {width, 480}, std::move(selection));
        auto* column = new QVBoxLayout(frame.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        EditorToolbarOptions bar;
        // Read each time the toolbar asks, so a test that changes title after openBar sees the new
        // value in its next export.
        bar.title = [this] { return title; };
        bar.exportDocument = [this](EditorDocument document, ToolbarExportKind kind, QString shownTitle) {
            exports.push_back({writeEditorDocument(document).dump(), kind, std::move(shownTitle)});
        };
        toolbar = new EditorToolbar(*page, std::move(bar), frame.get());
        column->addWidget(toolbar);
        column->addWidget(page, 1);
        frame->resize(width, 480);
        QApplication::processEvents();
    }

    void setWidth(int width)
    {
        frame->resize(width, 480);
        QApplication::processEvents();
    }

    ToolbarIconButton* entry(const char* id) const { return toolbar->entryButton(QString::fromLatin1(id)); }
    // A click on the entry's box, as the pointer gives it.
    void pressEntry(const char* id) const
    {
        ToolbarIconButton* button = entry(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button->button(), Qt::LeftButton);
        // Carries out pending deleteLater calls now, since processEvents alone can leave them
        // waiting, so such widgets are gone before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void pressToggle() const { QTest::mouseClick(toolbar->toggleButton()->button(), Qt::LeftButton); }
    void pressAi(const char* id) const
    {
        ToolbarAiButton* button = toolbar->aiButton(QString::fromLatin1(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button->area(), Qt::LeftButton);
    }

    EditorToolbar* toolbar = nullptr;
    QString title = QStringLiteral("墨帆的文章");
    std::vector<RecordedToolbarExport> exports;
};

} // namespace mofan::test
