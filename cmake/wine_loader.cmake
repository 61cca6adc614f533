# wine_loader.cmake: the Wine that starts the 64-bit exe as Explorer would,
# alone on its console. Where Wine's 32-bit half is installed, "wine" is its
# 32-bit loader, which starts a 64-bit exe through start.exe, and start.exe
# stays attached to the console; Wine's 64-bit loader starts it itself.
# WINELOADER makes the programs Wine starts in turn (cmd, an exe cmd
# starts) use the same loader.
include_guard(GLOBAL)
find_program(ITERSOLVE_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine /usr/lib/x86_64-linux-gnu/wine
             NO_DEFAULT_PATH)
find_program(ITERSOLVE_WINE NAMES wine64 wine)
set(ITERSOLVE_WINE_COMMAND env WINELOADER=${ITERSOLVE_WINE} ${ITERSOLVE_WINE})
