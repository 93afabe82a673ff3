# The Debian package (CPack): `cmake --build --preset release --target package` writes
# build/release/hayride_<version>_<arch>.deb, holding what `cmake --install` puts under /usr: the
# three binaries, share/hayride/assets, the desktop entry and its icons. Its dependencies are the
# libraries the binaries link (dpkg-shlibdeps, from dpkg-dev) and what they open at run time: the
# fonts, and Mesa's EGL and GL drivers, which draw in software where there is no GPU.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hayride)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The hayride developers")
set(CPACK_PACKAGE_CONTACT "The hayride developers <hayride@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade harvest game for phones and the desktop")
set(CPACK_PACKAGE_DESCRIPTION "Steer a harvester with an on-screen joystick (on the desktop the mouse \
is your finger), cut crops into hay bales that stack on carts behind you, sell them at the station, \
buy upgrades, clear the field and move on to the next of five levels. Includes hayride-sim, the \
headless runner, and hayride-save, the save-file and backup tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # hayride_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
include(CPack)
