#pragma once
// VB's DoEvents: lets the message loop handle what is waiting, then returns.
namespace vb {

// Processes every pending event (input, paint, timers that are due, posted events), then
// the deferred deletes (QObject::deleteLater) that may run now: those posted at this level
// of the message loop or in a handler run from it. An object whose deletion was deferred
// before a modal loop was entered stays until that loop has returned, as Qt guarantees, so
// code that is still running on an object it released is not pulled from under it.
void DoEvents();

}  // namespace vb
