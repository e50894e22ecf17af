#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the test peers need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git python3 clang-format ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  # clang and its libFuzzer runtime: the fuzz programs of scripts/fuzz.sh
  clang libclang-rt-14-dev
  # Qt 5
  qtbase5-dev qtbase5-private-dev qtbase5-dev-tools qtmultimedia5-dev libqt5multimedia5-plugins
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
  # the checks of the "zenu" scheme's desktop entry and default handler
  desktop-file-utils xdg-utils
  # shell: the face standing in for "Neo Sans" (built into the resources) and the
  # metric-compatible Arial and Courier New the style sheets name
  fonts-dejavu-core fonts-liberation
  # platform layer: Secret Service client; the private session bus, keyring and stand-ins
  # of its tests and of the display-awake tests
  libsecret-1-dev dbus-daemon dbus-bin gnome-keyring python3-dbus python3-gi
  # looks: Qt's own translations (qt_xx.qm) beside the program's; lrelease is in qttools5-dev-tools
  qttranslations5-l10n
  # phonebook: the self-signed certificate of the TLS download test
  openssl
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
# pointing at the same archive (and Signed-By) the machine's main component comes from.
. "$(dirname "${BASH_SOURCE[0]}")/apt_sources.sh"
nonfree=/etc/apt/sources.list.d/zenu-non-free.sources
if [ ! -f "$nonfree" ]; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  if ! text=$(nonfree_sources "$codename"); then
    echo "deps.sh: no apt source for ${codename} main found; add Debian's non-free component by hand" >&2
    exit 1
  fi
  printf '%s\n' "$text" | $SUDO tee "$nonfree" >/dev/null
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
