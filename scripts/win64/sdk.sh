#!/usr/bin/env bash
# Builds the Windows libraries Kelvora links (Qt base, SQLite, zlib, libzip,
# libcurl with Schannel, libsodium, libpq, QScintilla) for 64-bit Windows
# with mingw-w64 (posix threads), from Debian's own source packages, and
# prints the folder they landed in.
#
#   scripts/win64/sdk.sh        build if needed; the last line is the folder
#
# The result is kept in a folder keyed by this script's content
# ($KELVORA_WIN64_CACHE, default ~/.cache/kelvora), so a second run takes
# seconds. A prebuilt archive beside the checkout (../shared/win64-sdk) is
# taken instead of building when it was made by exactly these steps: its
# recipe and archive must carry the checksums pinned below. Change a step
# and the pins no longer hold: the script builds from the sources.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
log() { echo "win64 sdk: $*" >&2; }
. "$here/common.sh"
out=$(cache_folder sdk "$0")

# The prebuilt archive these steps reproduce.
PREBUILT_RECIPE_SHA256=447c57bf6dfaf1bdba5fdf364d9b0566f7dbecd655670f98f3fa6a91cb9897db
PREBUILT_ARCHIVE_SHA256=9dbdb62c03adb8a30da47facf5efb3f3a1bb3e14c71af2600c3f80ed33aeffc7
prebuilt=${KELVORA_WIN64_PREBUILT:-$repo/../shared/win64-sdk}

done_if_ready "$out"
"$repo/scripts/install-deps.sh" mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix cmake ninja-build \
  qt6-base-dev-tools

rm -rf "$out.part"
mkdir -p "$out.part"

if [ -f "$prebuilt/kelvora-win64-sdk.tar.xz" ] && [ -f "$prebuilt/recipe.sh" ] \
  && [ "$(sha256sum < "$prebuilt/recipe.sh" | cut -d' ' -f1)" = "$PREBUILT_RECIPE_SHA256" ] \
  && [ "$(sha256sum < "$prebuilt/kelvora-win64-sdk.tar.xz" | cut -d' ' -f1)" = "$PREBUILT_ARCHIVE_SHA256" ]; then
  log "unpacking the prebuilt libraries of $prebuilt (made by these steps)"
  tar -C "$out.part" -xJf "$prebuilt/kelvora-win64-sdk.tar.xz"
  finish_folder "$out"
fi

# From the sources. The steps follow the recipe the prebuilt archive was
# made with; keep them in step with each other (see the pins above).
"$repo/scripts/install-deps.sh" autoconf automake libtool tcl pkg-config xz-utils bzip2 dpkg-dev
W=$out.part/work; mkdir -p "$W"; cd "$W"
H=x86_64-w64-mingw32; P=$out.part/deps; Q=$out.part/qt6; J=$(nproc)
mkdir -p "$P"/{bin,lib,include}
steps=9; n=0
step() { n=$((n + 1)); log "[$n/$steps] $*"; }

step "Debian source packages"
ensure_deb_src qt6-base
for s in qt6-base sqlite3 zlib libsodium libzip curl postgresql-15 qscintilla2; do
  apt-get source --download-only "$s" >/dev/null 2>&1 || { log "apt-get source $s failed"; exit 1; }
done

# The toolchain file of the folder: it finds the folder relative to itself.
TC=$out.part/mingw-toolchain.cmake
cat > "$TC" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
get_filename_component(_sdk "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${_sdk}/deps ${_sdk}/qt6)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
EOF

step "SQLite (amalgamation, FTS5, as a DLL)"
# configure misdetects the OS when cross-compiling: build the amalgamation
# with the host compiler and compile that with mingw.
tar xf sqlite3_*.orig.tar.xz && (cd sqlite3-*/ && mkdir -p bld && cd bld && ../configure --host=$H --disable-tcl >/dev/null \
  && make BCC="gcc -O2" BEXE="" sqlite3.c sqlite3.h >/dev/null \
  && $H-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 '-DSQLITE_API=__declspec(dllexport)' \
     -shared -o "$P/bin/sqlite3.dll" sqlite3.c -Wl,--out-implib,"$P/lib/libsqlite3.dll.a" && cp sqlite3.h ../src/sqlite3ext.h "$P/include/")

step "zlib (static)"
# The dfsg source has no win32/ folder; the static library is enough.
tar xf zlib_*.orig.tar.* && cmake -S zlib-*/ -B zlib-b -G Ninja -DCMAKE_TOOLCHAIN_FILE=$TC >/dev/null && ninja -C zlib-b zlibstatic >/dev/null \
  && cp zlib-b/libzlibstatic.a "$P/lib/libz.a" && cp zlib-*/zlib.h zlib-b/zconf.h "$P/include/"

step "libsodium"
# No configure in the source: autoreconf first.
tar xf libsodium_*.orig.tar.gz && (cd libsodium-*/ && autoreconf -fi >/dev/null 2>&1 && ./configure --host=$H --prefix=$P --disable-static >/dev/null && make -j$J >/dev/null && make install >/dev/null)

step "libzip (deflate only)"
tar xf libzip_*.orig.tar.* && cmake -S libzip-*/ -B zip-b -G Ninja -DCMAKE_TOOLCHAIN_FILE=$TC -DCMAKE_INSTALL_PREFIX=$P -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_BZIP2=OFF \
  -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DZLIB_INCLUDE_DIR=$P/include -DZLIB_LIBRARY=$P/lib/libz.a >/dev/null && ninja -C zip-b install >/dev/null

step "libcurl (static, Schannel)"
mkdir -p curlx && tar xzf curl_*.orig.tar.gz -C curlx && (cd curlx/curl-*/ && ./configure --host=$H --prefix=$P --with-schannel --without-openssl \
  --without-libpsl --without-brotli --without-zstd --without-libidn2 --without-nghttp2 --disable-ldap --with-zlib=$P >/dev/null \
  && make -j$J -C lib >/dev/null && make -C lib install >/dev/null && make -C include install >/dev/null)

step "libpq"
tar xjf postgresql-15_*.orig.tar.bz2 && (cd postgresql-15*/ && ./configure --host=$H --prefix=$P --without-readline --without-zlib --without-icu >/dev/null \
  && make -C src/interfaces/libpq -j$J >/dev/null && make -C src/interfaces/libpq install >/dev/null && make -C src/include install >/dev/null)

step "Qt base (the longest step: several minutes)"
# Host tools are Debian's qt6-base-dev-tools of the same version. The dfsg
# source has no wintab.h (tablet events off); the Windows platform plugin of
# this version needs desktop OpenGL; SQLite is the one above.
tar xf qt6-base_*.orig.tar.xz && cmake -S qtbase-everywhere-src-*/ -B qt-b -G Ninja -DCMAKE_TOOLCHAIN_FILE=$TC \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_INSTALL_PREFIX=$Q -DCMAKE_BUILD_TYPE=Release \
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_opengl=ON -DFEATURE_opengl_desktop=ON -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_system_sqlite=ON -DFEATURE_sql_sqlite=ON -DSQLite3_INCLUDE_DIR=$P/include -DSQLite3_LIBRARY=$P/lib/libsqlite3.dll.a \
  -DFEATURE_sql_psql=ON -DPostgreSQL_INCLUDE_DIR=$P/include -DPostgreSQL_LIBRARY=$P/lib/libpq.a \
  -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF -DINPUT_openssl=no -DFEATURE_schannel=ON >/dev/null \
  && ninja -C qt-b -j$J >/dev/null && ninja -C qt-b install >/dev/null && rm -rf "$Q/doc"

step "QScintilla"
# Through the cross qmake; the default mingw g++ has win32 threads: name the posix ones.
tar xzf qscintilla2_*.orig.tar.gz && (cd qscintilla2-*/src && "$Q/bin/qmake" -early CROSS_COMPILE=$H- QMAKE_CXX=$H-g++-posix \
  QMAKE_CC=$H-gcc-posix QMAKE_LINK=$H-g++-posix -after "CONFIG+=release" qscintilla.pro >/dev/null && make -j$J >/dev/null \
  && cp release/qscintilla2_qt6.dll "$P/bin/" && cp release/libqscintilla2_qt6.a "$P/lib/" && mkdir -p "$P/include/Qsci" && cp Qsci/*.h "$P/include/Qsci/")

# pkg-config files that find the libraries wherever the folder lies.
pc=$P/lib/pkgconfig; mkdir -p "$pc"
sed -i 's#^prefix=.*#prefix=${pcfiledir}/../..#' "$pc"/*.pc
printf 'prefix=${pcfiledir}/../..\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: SQLite\nDescription: SQL database engine\nVersion: 3.40.1\nLibs: -L${libdir} -lsqlite3\nCflags: -I${includedir}\n' > "$pc/sqlite3.pc"
printf 'prefix=${pcfiledir}/../..\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: zlib\nDescription: zlib\nVersion: 1.2.13\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' > "$pc/zlib.pc"
printf 'prefix=${pcfiledir}/../..\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: libcurl\nDescription: libcurl, static, Schannel\nVersion: 7.88.1\nLibs: -L${libdir} -lcurl -lz -lws2_32 -lcrypt32 -lbcrypt -lsecur32 -ladvapi32 -lnormaliz -lwldap32 -liphlpapi\nCflags: -I${includedir} -DCURL_STATICLIB\n' > "$pc/libcurl.pc"
rm -f "$P"/lib/*.la
cd "$out.part" && rm -rf "$W"
finish_folder "$out"
