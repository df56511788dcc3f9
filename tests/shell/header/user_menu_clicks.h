#pragma once
// Opening the header's user menu of a main frame and clicking one of its
// entries, as a user does.
#include "shell/header/app_header.h"
#include "shell/header/user_area.h"
#include "shell/header/user_menu_entry.h"
#include "shell/header/user_menu_panel.h"
#include "shell/main_frame/main_frame.h"
#include "support/async.h"

#include <QTest>

#include <gtest/gtest.h>

namespace mofan::test {

// `name` is the entry's key ("settings", "help", "logout").
inline void clickUserMenuEntry(MainFrame& frame, const char* name)
{
    UserArea* area = frame.header()->userArea();
    area->toggleMenu();
    processPendingEvents();
    UserMenuEntry* entry = area->menuPanel()->entry(name);
    ASSERT_TRUE(entry) << name;
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    processPendingEvents();
}

} // namespace mofan::test
