#pragma once
// VB's DoEvents: lets the message loop handle what is waiting, then returns.
namespace vb {

// Processes every pending event: input, paint, timers that are due, posted events, and the
// deferred deletes (QObject::deleteLater) that may run now: those asked for by the code that
// calls DoEvents (the handler it runs in, or code it called), and those of handlers that
// have returned. An object whose deletion an outer handler asked for before a modal loop
// started (a modal form shown from that handler) stays until that handler has returned, as
// Qt guarantees, so code still running on an object it released is not pulled from under it.
void DoEvents();

}  // namespace vb
