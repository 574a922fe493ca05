#!/usr/bin/env bash
# Compiler launcher. A precompiled header holds the absolute paths of its build folder, so it is never cached;
# the objects that use it are, under the checksum that CMake writes beside it.
[[ "$*" != *-emit-pch* ]] || exec "$@"

# CMake also names the header's source, which clang does not need and which would tie the cache to this folder.
command=()
while [ $# -gt 0 ]; do
    if [ "$1 ${2:-}" = "-Xclang -include" ]; then
        shift 4
    else
        command+=("$1")
        shift
    fi
done

export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=true CCACHE_NOHASHDIR=true CCACHE_DEPEND=true
exec ccache "${command[@]}"
