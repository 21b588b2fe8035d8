#!/usr/bin/env bash
# Compiles zncell.mod into x86_64/libnrnmech.so with Debian's nrnivmodl, which run.py loads.
# Debian's packaging has two faults that this works around: nrnivmodl seeks its makefile in
# /usr/bin while it lies in /usr/lib/nrn, and the link needs -L/usr/lib/nrn with an rpath, as
# libnrniv.so lies there too. Only the mechanism library is built: the packaged `special`
# program does not build, and run.py loads the library with nrn_load_dll instead.
set -euo pipefail
cd "$(dirname "$0")"

nrnlib=/usr/lib/nrn
makefile=$nrnlib/nrnmech_makefile
for need in nrnivmodl nocmodl make; do
    command -v "$need" >/dev/null || {
        echo "build.sh: $need not found (install neuron and neuron-dev)" >&2
        exit 2
    }
done
[ -f "$makefile" ] || { echo "build.sh: $makefile not found (install neuron-dev)" >&2; exit 2; }

# nrnivmodl writes the build rules into x86_64/ and then runs `make -f /usr/bin/nrnmech_makefile
# ... special`; a `make` found first on the PATH runs the real one with the right makefile, the
# link flags and the library as its target. No fused multiply-add, as in zellnetz.
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
real_make=$(command -v make)
cat >"$shim/make" <<EOF
#!/usr/bin/env bash
args=()
for arg in "\$@"; do
    case "\$arg" in
        */nrnmech_makefile) args+=("$makefile") ;;
        UserLDFLAGS=*) args+=("UserLDFLAGS=-L$nrnlib -Wl,-rpath,$nrnlib") ;;
        UserINCFLAGS=*) args+=("UserINCFLAGS=-ffp-contract=off") ;;
        special) args+=(mech_lib_shared) ;;
        *) args+=("\$arg") ;;
    esac
done
exec "$real_make" "\${args[@]}"
EOF
chmod +x "$shim/make"

# nrnivmodl's last line would announce the `special` program that was not built.
PATH="$shim:$PATH" nrnivmodl zncell.mod | sed '/^Successfully created/d'
[ -f x86_64/libnrnmech.so ] || { echo "build.sh: x86_64/libnrnmech.so was not built" >&2; exit 1; }
echo "build.sh: built x86_64/libnrnmech.so"
