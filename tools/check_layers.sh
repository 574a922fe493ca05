#!/usr/bin/env bash
# Each folder of src/ includes only those before it, and the platform libraries stay inside engine/ and sdk/.
set -uo pipefail
cd "$(dirname "$0")/../src"

layers=(engine sdk framework ads crosspromo cloud daily_rewards game app)
platform='#include [<"](SDL|X11/|epoxy/|GL|EGL/|bt[A-Z]|[Bb]ullet|LinearMath/|[Rr]ecast|Detour|AL/|libav|libsw|curl/)'
status=0

# complain MESSAGE grep-arguments...
complain() {
    local found
    found=$(grep -rnE "${@:2}") || return 0
    printf '%s\n%s\n' "$1" "$found"
    status=1
}

for i in "${!layers[@]}"; do
    for later in "${layers[@]:i+1}"; do
        complain "${layers[i]}/ may not include $later/:" "#include \"$later/" "${layers[i]}"
    done
done
complain "Includes are written from src/:" '#include "\.\./' .
complain "Only engine/ and sdk/ may include a platform library:" "$platform" "${layers[@]:2}"

# A header that includes a platform library is private to its folder: nothing outside may reach it, even by way of
# another header.
for header in $(grep -rlE "$platform" --include='*.h' engine sdk); do
    private=("$header")
    for ((i = 0; i < ${#private[@]}; ++i)); do
        for user in $(grep -rl "#include \"${private[i]}\"" --include='*.h' engine sdk); do
            [[ " ${private[*]} " == *" $user "* ]] || private+=("$user")
        done
        complain "${private[i]} shows a platform library and must stay private:" "#include \"${private[i]}\"" "${layers[@]:2}"
    done
done
exit $status
