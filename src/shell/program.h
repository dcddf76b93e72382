// The program's own entry: derives masa, then runs shell passes until "Kraj" is chosen.
#pragma once

void program_main();
