#pragma once
// How features move between pages. Every page of the shell is opened through
// the one navigation history, so the header's back and forward follow it.
//
// The sign-in screens are top-level pages outside that history: they replace
// the page they are on, stack one above it (to come back to) or leave it, on
// the router that shows them.
#include "shell/router/app_router.h"

class QWidget;

namespace mofan {

// Opens a page and records it in the navigation history.
void goToPage(const QString& path, const RouteExtra& extra = {});
// Opens a page on the shell's router and leaves the history as it is.
void goToPageOutsideHistory(const QString& path, const RouteExtra& extra = {});
// The page before the current one in the history; nothing at its start.
void goToPreviousPage();

// The top-level moves of `from`'s router; nothing while `from` is not shown
// by a router.
void replaceTopLevelPage(const QWidget* from, const QString& path, const RouteExtra& extra = {});
void stackTopLevelPage(const QWidget* from, const QString& path, const RouteExtra& extra = {});
// Back to the page below; nothing when there is none.
void leaveTopLevelPage(const QWidget* from);

} // namespace mofan
