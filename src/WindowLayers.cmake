# The window's layers, each a library of its own folder: drawing (render), the hit and reward
# effects (effects), sound (audio), keys, pads and fingers (input), the HUD (hud) and the OS window
# that puts them together (platform). Their links to the other game libraries come from the
# layering table, as every game library's do. SDL2, OpenGL (through libepoxy), Dear ImGui,
# fontconfig and stb stay inside them: no game-logic library sees them.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET GLOBAL imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)

kerbside_library(kerbside_render render)
target_link_libraries(kerbside_render PRIVATE PkgConfig::EPOXY)

kerbside_library(kerbside_effects effects)

kerbside_library(kerbside_audio audio)
target_link_libraries(kerbside_audio PRIVATE PkgConfig::SDL2)

kerbside_library(kerbside_input input)
target_link_libraries(kerbside_input PRIVATE PkgConfig::SDL2)

kerbside_library(kerbside_hud hud)
target_link_libraries(kerbside_hud PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::FONTCONFIG)

kerbside_library(kerbside_platform platform)
target_link_libraries(kerbside_platform PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::STB ${CMAKE_DL_LIBS})
