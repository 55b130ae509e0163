// The program's whole run, from a cleared screen to its exit.
#pragma once

void run();
