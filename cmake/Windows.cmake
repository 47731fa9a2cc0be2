# The Windows build: both programs as GUI programs with their icon and
# version, and a folder beside them that runs as it is (DLLs, Qt plugins,
# Qt's Hungarian texts), which the tests under Wine and the package use.

set(KELVORA_ICON ${CMAKE_SOURCE_DIR}/src/app/win/Kelvora.ico)

# The version a program's resource carries: the one its own about box or
# caption shows.
function(kelvora_windows_program target version description)
  string(REPLACE "." "," RC_VERSION_COMMAS ${version})
  set(RC_VERSION ${version})
  set(RC_NAME ${target})
  set(RC_DESCRIPTION ${description})
  configure_file(${CMAKE_SOURCE_DIR}/src/app/win/program.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(target STREQUAL "Kelvora")
    # The package's name carries the program's version.
    file(WRITE ${CMAKE_BINARY_DIR}/version.txt ${version})
  endif()
endfunction()

# Where the pieces come from: Qt's prefix, the C libraries' prefix (from
# their pkg-config files) and the compiler's own runtime.
set(_qt_bin ${QT6_INSTALL_PREFIX}/bin)
set(_qt_plugins ${QT6_INSTALL_PREFIX}/plugins)
set(_deps_bin ${SQLITE3_PREFIX}/bin)
set(KELVORA_RUNTIME_DLLS)
foreach(m Core Gui Widgets Sql Network PrintSupport Test)
  list(APPEND KELVORA_RUNTIME_DLLS ${_qt_bin}/Qt6${m}.dll)
endforeach()
file(GLOB _deps_dlls ${_deps_bin}/*.dll)
list(APPEND KELVORA_RUNTIME_DLLS ${_deps_dlls})
# PostgreSQL's pg_dump and psql (scripts/win64/pgtools.sh): a server store's
# archive and restore; found beside the program.
set(KELVORA_WIN64_PGTOOLS "" CACHE PATH "folder of pg_dump.exe and psql.exe for Windows")
if(KELVORA_WIN64_PGTOOLS)
  list(APPEND KELVORA_RUNTIME_DLLS ${KELVORA_WIN64_PGTOOLS}/pg_dump.exe ${KELVORA_WIN64_PGTOOLS}/psql.exe)
endif()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE _p OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_p}" OR NOT EXISTS "${_p}")
    # libwinpthread lies with the target's libraries, not the compiler's.
    find_file(_p_found ${dll} PATHS /usr/x86_64-w64-mingw32/lib NO_CMAKE_FIND_ROOT_PATH NO_CACHE REQUIRED)
    set(_p ${_p_found})
    unset(_p_found)
  endif()
  list(APPEND KELVORA_RUNTIME_DLLS ${_p})
endforeach()

set(KELVORA_PLUGINS
  platforms/qwindows.dll platforms/qoffscreen.dll
  sqldrivers/qsqlite.dll sqldrivers/qsqlpsql.dll
  styles/qwindowsvistastyle.dll
  imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll
  tls/qschannelbackend.dll)

find_file(KELVORA_QTBASE_HU qtbase_hu.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(_copy_commands)
foreach(p ${KELVORA_PLUGINS})
  get_filename_component(_dir ${p} DIRECTORY)
  list(APPEND _copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${_dir}
       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_qt_plugins}/${p} ${CMAKE_BINARY_DIR}/${_dir}/)
endforeach()
add_custom_target(kelvora_windows_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KELVORA_RUNTIME_DLLS} ${CMAKE_BINARY_DIR}/
  ${_copy_commands}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KELVORA_QTBASE_HU} ${CMAKE_BINARY_DIR}/translations/
  VERBATIM)

# The test programs lie one folder down: their qt.conf finds the plugins and
# translations of the folder above.
file(WRITE ${CMAKE_BINARY_DIR}/tests/qt.conf "[Paths]\nPrefix=..\nPlugins=.\nTranslations=translations\n")
