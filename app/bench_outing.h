#pragma once
// The real desktop through a whole outing, played by the benchmark itself.

namespace bench {

// Plays an outing on the SDL host at scale 2 with every form shown once and a
// fight of about `fightSeconds`; prints the CPU and frame times of the fight
// and the peak memory. `xServer` is the pid of the X server to charge its CPU
// to the fight as well (0: none). Returns the exit status.
int desktopOuting(int fightSeconds, int xServer);

} // namespace bench
