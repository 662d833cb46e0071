# The workbench on Qt 6 Widgets: every Qt folder of the application in one
# library (cbgui) that the thin executable cb and the GUI tests link.
# Sources are collected per folder; the workbench's Qt-free logic (the
# logic/ folders) is a library of its own that tests and fuzz targets link
# without Qt, and the executable's own folder app/cb stays out of the library.
# Qt Charts draws the flat charts of the chart windows and embedded charts.
find_package(Qt6 6.2 REQUIRED COMPONENTS Widgets PrintSupport Test Charts)
# Qt WebEngine shows the pages of the HTML view.
find_package(Qt6 6.2 REQUIRED COMPONENTS WebEngineWidgets)
# zlib unpacks the text of .docx documents (a zip package).
find_package(ZLIB REQUIRED)
# The window-text grabber asks the X11 display for the window under the
# pointer (xcb, which Qt's X11 platform uses too) and reads other programs'
# windows through the desktop's accessibility service (AT-SPI).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CB_XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(CB_ATSPI REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0)

set(CB_GUI_SOURCES)
foreach(dir IN ITEMS app panes editor windows draw)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  list(APPEND CB_GUI_SOURCES ${dir_sources})
endforeach()
list(FILTER CB_GUI_SOURCES EXCLUDE REGEX "/app/cb/|/(app|panes|editor|windows|draw)/logic/")

add_library(cb_gui STATIC ${CB_GUI_SOURCES})
set_target_properties(cb_gui PROPERTIES AUTOMOC ON)
target_link_libraries(cb_gui PUBLIC cb_applogic cbcore Qt6::Widgets Qt6::PrintSupport Qt6::Charts ZLIB::ZLIB)
target_link_libraries(cb_gui PUBLIC Qt6::WebEngineWidgets PkgConfig::CB_XCB PkgConfig::CB_ATSPI)
# Window families join the workbench from static installers that nothing
# else references (app/shell/WindowInstaller.h), so every object is linked.
add_library(cbgui INTERFACE)
target_link_libraries(cbgui INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,cb_gui>" cb_applogic cbcore
                      Qt6::Widgets Qt6::PrintSupport Qt6::Charts ZLIB::ZLIB Qt6::WebEngineWidgets
                      PkgConfig::CB_XCB PkgConfig::CB_ATSPI)

add_executable(cb "${CMAKE_SOURCE_DIR}/app/cb/main.cpp")
target_link_libraries(cb PRIVATE cbgui)

# Shell registration is installed with the program, never written at start.
include(GNUInstallDirs)
install(TARGETS cb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${CMAKE_SOURCE_DIR}/res/desktop/corbelline.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${CMAKE_SOURCE_DIR}/res/desktop/corbelline-mime.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
