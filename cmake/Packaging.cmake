# Installation layout and the Debian package. Include it from the top-level
# CMakeLists before the subdirectories: they take the application id from here,
# and the folder that defines the program calls morvane_install_program().
include_guard(GLOBAL)
include(GNUInstallDirs)

# Reverse-DNS id shared by the desktop entry, the AppStream metadata and the icons.
set(MORVANE_APP_ID "io.github.morvane.morvane")

# Installs the program's executable where the desktop entry's Exec= finds it.
function(morvane_install_program target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "morvane_install_program: no target named ${target}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endfunction()

set(CPACK_PACKAGE_NAME "morvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Morvane")
set(CPACK_PACKAGE_CONTACT "Morvane <noreply@morvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weight and cost of round wire and rod stock")
set(CPACK_PACKAGE_DESCRIPTION
  "Morvane works out the weight of one piece of round wire or rod, the total\n"
  "weight of all pieces and their cost, from the diameter, the length, the\n"
  "material or its density, the number of pieces and the price per jin.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# A RelWithDebInfo build would otherwise ship its debug information.
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
  # dpkg-shlibdeps derives the Qt, C++ runtime and libc dependencies from the binary.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What the binary does not name: the X11 platform plugin is only recommended by
  # libqt6gui6, the Chinese texts need a font that covers them, and Qt's own
  # texts (menus, standard buttons) come in the user's language from Qt's catalogues.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
endif()

include(CPack)
