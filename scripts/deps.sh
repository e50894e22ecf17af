#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the test peers need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git python3 clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt 5
  qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5multimedia5-plugins
  qttools5-dev-tools libqt5svg5-dev
  # engine libraries
  libosip2-dev libopus-dev libfdk-aac-dev libtwolame-dev libmad0-dev
  libshout-dev libsrt-openssl-dev libssl-dev zlib1g-dev libminizip-dev
  libx264-dev libhidapi-dev libcurl4-openssl-dev
  # reference converter for the resampler benchmark
  libsoxr-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libpulse-dev libasound2-dev libjack-jackd2-dev libsndfile1-dev
  # test peers and independent readers
  sip-tester baresip kamailio icecast2 srt-tools ffmpeg sox libsox-fmt-base
  vsftpd openssh-server pulseaudio pulseaudio-utils jackd2 stun-server
  sndfile-programs mediainfo xvfb xauth procps iproute2
  # the DNS server of the destination tests; -base is the program without its system service
  dnsmasq-base
  # display-awake tests: a private session bus and the stand-in screen saver (/usr/bin/python3)
  dbus-daemon python3-dbus python3-gi
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# fdk-aac lives in Debian's non-free component; keep that in a sources file of its own,
# pointing at the same archive (and Signed-By) the machine's main component comes from,
# or apt refuses the duplicate origin.
main_archive() {
  local codename=$1 f
  # deb822 stanzas: the one whose Suites name the release itself and whose Components have main.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '
      function flush() { if (uris != "" && suites ~ ("(^| )" rel "( |$)") && comps ~ /(^| )main( |$)/) { print uris "|" key; found = 1; exit } uris = suites = comps = key = "" }
      /^[ \t]*$/ { flush(); next }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); split($0, u, " "); uris = u[1] }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); key = $0 }
      END { if (!found) flush() }' "$f"
  done | head -n 1
  # One-line sources: "deb [options] URI suite components".
  if [ -f /etc/apt/sources.list ]; then
    awk -v rel="$codename" '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ } if ($(i+1) == rel) { print $i "|"; exit } }' /etc/apt/sources.list
  fi
}

nonfree=/etc/apt/sources.list.d/zenu-non-free.sources
if [ ! -f "$nonfree" ]; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  found=$(main_archive "$codename" | head -n 1)
  uri=${found%%|*}
  key=${found#*|}
  if [ -z "$uri" ]; then
    echo "deps.sh: no apt source for ${codename} main found; add Debian's non-free component by hand" >&2
    exit 1
  fi
  [ -z "$key" ] && [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] && key=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    echo "Types: deb"
    echo "URIs: ${uri}"
    echo "Suites: ${codename} ${codename}-updates"
    echo "Components: non-free"
    [ -n "$key" ] && echo "Signed-By: $key"
  } | $SUDO tee "$nonfree" >/dev/null
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
