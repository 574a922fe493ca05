#!/bin/sh
# Compiler launcher. A precompiled header holds the absolute paths of its build folder, so it is never cached;
# the objects that use it are, under the checksum that CMake writes beside it.
case "$*" in
    *-emit-pch*) exec "$@" ;;
esac
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=true CCACHE_NOHASHDIR=true CCACHE_DEPEND=true
exec ccache "$@"
