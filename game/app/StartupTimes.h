// Start-up timing for the budget bench (--startup-times): a window run prints when its first frame
// was shown and when the title became interactive (its loading done, its buttons in place), then
// ends. Times are wall-clock seconds since the epoch, so the launcher can take off the moment it
// started the process; the milestones noted on the way (the sound device ready) print the same way.
#pragma once

namespace StartupTimes {

/// Watches the run from now on; call before the first frame.
void begin();
/// The window has shown a frame: the first one is printed; once the title is interactive (or the
/// first scene is not the title at all) the run is asked to end.
void framePresented();
/// Prints "startup WHAT-at=SECONDS" the first time WHAT is noted while watching.
void note(const char* what);

}  // namespace StartupTimes
