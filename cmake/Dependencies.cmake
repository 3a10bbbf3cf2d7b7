# Every third-party library. The Debian packages that provide them are listed in scripts/packages/.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Network WebSockets Test)
find_package(Qt6Keychain REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt 9 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(Threads REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET
    libavcodec libavformat libavutil libavdevice libswscale libswresample)
pkg_check_modules(PortAudio REQUIRED IMPORTED_TARGET portaudio-2.0)
pkg_check_modules(QrCodeGen REQUIRED IMPORTED_TARGET qrcodegencpp)
pkg_check_modules(CAres REQUIRED IMPORTED_TARGET libcares)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# QtTest's definitions name each target's folder, which would keep the tests from sharing a precompiled header.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
# So would PortAudio's -pthread, which the C library no longer needs at compile time.
set_property(TARGET PkgConfig::PortAudio PROPERTY INTERFACE_COMPILE_OPTIONS "")
