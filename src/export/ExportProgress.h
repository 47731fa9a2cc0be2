#pragma once

#include <functional>

// Called after each record an export has handled, with the records done and
// the total. Returning false stops the export before the next record. The
// windows pass a function that moves their progress bar and lets the user
// interface process its events, so a long export keeps the window alive.
using ExportProgress = std::function<bool(int done, int total)>;
