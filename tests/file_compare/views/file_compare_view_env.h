/*
 * Gives the tests of the file selection panel a fixture that builds the panel, drives it with real
 * Qt events and records what it reports. A test calls makePanel() first, since the helpers for
 * rows and drops go through the panel it stores. Clicks and drops then change the slots, and the
 * panel's callback appends each reported pair to the shared list of reports. Those reports are
 * deferred, so a test runs endFrame() before it reads them.
 */
#pragma once
// A selection panel in a themed frame, shown offscreen, with the calls of its
// onFilesSelected recorded as "left,right" texts (names, "none" for empty).
#include "file_compare/models/diff_file_info.h"
#include "file_compare/views/file_list_section.h"
#include "file_compare/views/file_selection_panel.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QDropEvent>
#include <QStringList>
#include <QVBoxLayout>

#include <memory>

namespace mofan::test {

// The time is counted back from the current Clock, so the default of 5 is 300 seconds ago and 60 *
// 24 * 2 is two days ago. Each call makes a new record, even for a name used before.
inline Ref<DiffFileInfo> diffFile(const QString& name, qint64 minutesAgo = 5)
{
    return makeRef<DiffFileInfo>(DiffFileInfo {name, QStringLiteral("# ") + name, QStringLiteral("markdown"),
                                               Clock::instance().now().addSecs(-60 * minutesAgo)});
}

// An empty slot is written as "none", so a file only on the left gives "A,none".
inline QString diffPairText(const Ref<DiffFileInfo>& left, const Ref<DiffFileInfo>& right)
{
    return (left ? left->name : QStringLiteral("none")) + u',' + (right ? right->name : QStringLiteral("none"));
}

class SelectionPanelEnv : public WithFakeClock {
protected:
    // May be called repeatedly in one test. The new frame replaces the old one and destroys it
    // with its panel, so row and slot pointers from before are no longer valid. The reports are
    // kept, and a test that loops over cases clears them itself.
    void makePanel(QList<Ref<DiffFileInfo>> files, Ref<DiffFileInfo> left = {}, Ref<DiffFileInfo> right = {},
                   Brightness brightness = Brightness::light)
    {
        frame = std::make_unique<ThemedFrame>();
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        frame->resize(FileSelectionPanel::kWidth, 1100);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new FileSelectionPanel(
            std::move(files), std::move(left), std::move(right),
            [this](const Ref<DiffFileInfo>& l, const Ref<DiffFileInfo>& r) { reports << diffPairText(l, r); });
        layout->addWidget(panel);
        showActive(frame.get());
    }

    // Returns the first row with this name, or null if there is none. A second file of the same
    // name has to be reached through rows().
    FileListRow* row(const QString& name) const
    {
        for (FileListRow* row : panel->fileList()->rows())
            if (row->file()->name == name)
                return row;
        return nullptr;
    }

    // Lets the frame end: deferred reports run.
    static void endFrame() { QCoreApplication::processEvents(); }

    // A row dragged over the slot and dropped on it, as Qt delivers it.
    void dragOver(FileSlotView* slot, QMimeData* data) const
    {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slot, &enter);
        QDragMoveEvent move(QPoint(30, 30), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slot, &move);
    }
    // Goes through enter and move first, because a drop without them is not a sequence that Qt
    // produces.
    void drop(FileSlotView* slot, QMimeData* data) const
    {
        dragOver(slot, data);
        QDropEvent dropEvent(QPointF(30, 30), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slot, &dropEvent);
    }
    void dropRow(const QString& name, FileSlotSide side) const
    {
        // The test owns the data and frees it once the drop has been delivered. The named row must
        // exist.
        std::unique_ptr<QMimeData> data(row(name)->dragMimeData());
        drop(panel->slotView(side), data.get());
    }

    std::unique_ptr<ThemedFrame> frame;
    // Owned by the frame through its layout, so it must not be used after the frame is replaced.
    FileSelectionPanel* panel = nullptr;
    QStringList reports;
};

} // namespace mofan::test
