#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds quendra.exe for Windows x86-64 with MinGW-w64 and Qt for Windows (build-qt-windows.sh),
# and what a Windows user downloads: build-windows/quendra-VERSION-windows-x86_64.zip, a folder
# with the program, the Qt libraries and plugins it loads and the MinGW runtime, which runs as it
# is. The build-time tools come from a native build in build-windows-tools/. Prints the zip's path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
qt=$(bash "$top/scripts/build-qt-windows.sh")
tools=$top/build-windows-tools
build=$top/build-windows

{
  cmake -S "$top" -B "$tools" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  cmake --build "$tools" --parallel "$(nproc)" --target gamma_tables rasterise
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQUENDRA_HOST_BUILD="$tools"
  cmake --build "$build" --parallel "$(nproc)"
} >&2

version=$(sed -n 's/^project(Quendra VERSION \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")
name=quendra-$version-windows-x86_64
folder=$build/$name
rm -rf "$folder" "$folder.zip"
mkdir -p "$folder/platforms" "$folder/styles"
cp "$build/quendra.exe" "$top/LICENSE" "$folder/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
for runtime in libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$runtime")" "$folder/"
done
x86_64-w64-mingw32-strip "$folder"/*.dll "$folder"/*/*.dll "$folder/quendra.exe"
(cd "$build" && zip -q -X -r "$name.zip" "$name")
echo "$folder.zip"
