// The game's own wiring: the title as the first scene, the level scene and the play dialog behind
// the front end's doors (and behind the board host, so levels and maps open in the level scene),
// the tutorial's overlay and step hooks, and the event windows the map opens. Every entry of the
// program installs it at start-up, whether or not it runs the script harness.
#pragma once

namespace GameWiring {

/// Installs everything above once; later calls do nothing.
void install();

}  // namespace GameWiring
