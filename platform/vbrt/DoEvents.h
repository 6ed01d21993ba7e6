#pragma once
// VB's DoEvents: lets the message loop handle what is waiting, then returns.
namespace vb {

// Processes every pending event: input, paint, timers that are due, posted events, and the
// deferred deletes (QObject::deleteLater) that may run now: those asked for by the code that
// calls DoEvents (the handler it runs in, or code it called), and those of handlers that
// have returned. An object whose deletion an outer handler asked for before a modal loop
// started (a modal form shown from that handler) stays until that handler has returned, as
// Qt guarantees, so code still running on an object it released is not pulled from under it.
//
// On Qt's own Unix event dispatcher, when nothing but posted events can be waiting (the
// dispatcher was not woken since it last looked, so no window-system input came in; no
// timer is due; no socket notifier to poll), only the posted events run and the
// dispatcher's poll, a system call, is skipped: the yield after each match of a search
// then costs little more than a look at the dispatcher.
void DoEvents();

// Makes the QApplication created after this call run on Qt's own Unix event dispatcher
// instead of the GLib one, unless QT_NO_GLIB is already set (set but empty keeps GLib).
// The yield is cheapest there (see above).
void UseUnixEventDispatcher();

}  // namespace vb
