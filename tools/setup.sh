#!/usr/bin/env bash
# Installs what building, running and testing the editor needs on Debian/Ubuntu,
# and nothing when it is all there already.
# Usage: tools/setup.sh [--tests | --package]
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-serialport-dev qt6-translations-l10n
    # Qt's LinguistTools for CMake, and lupdate and lrelease that it runs.
    qt6-tools-dev qt6-l10n-tools
    libpng-dev zlib1g-dev libgif-dev
    # The engine effect scripts run in (QJSEngine).
    qt6-declarative-dev
    # Songs: decoding (libsndfile), beats and onsets (aubio), playing them
    # (Qt Multimedia); aubio's own tool is the beat benchmark's baseline.
    libsndfile1-dev libaubio-dev aubio-tools qt6-multimedia-dev
    # Qt Multimedia plays songs through GStreamer on Linux: its WAV, FLAC, OGG
    # and MP3 decoders and its PulseAudio output.
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    libgl1-mesa-dri libgl-dev xvfb xauth
    fonts-liberation2
)
# Making the Debian package (tools/package.sh): cpack's dpkg-shlibdeps and file.
packaging=(dpkg-dev file)
case "${1:-}" in
--package)
    packages+=("${packaging[@]}")
    ;;
--tests)
    # The test command also builds the sanitizer suite and the fuzz targets with
    # clang, the cube firmware (avr-gcc) with its tests in the simavr simulator,
    # builds the exported tables with avr-gcc, avr-as and gpasm, makes the
    # package, and checks the installed files with the desktop's own tools and
    # the package with Debian's (lintian). Uploads go through the real avrdude
    # to a simulated Uno running optiboot, built from the source
    # arduino-core-avr ships. The exported Arduino sketch is built with
    # arduino-builder against that core and run in the simulator. Songs are
    # played on a private PulseAudio daemon's null sink and recorded from it
    # (parec).
    packages+=(ccache clang libclang-rt-dev gcc-avr avr-libc binutils-avr libsimavr-dev gputils
        pulseaudio pulseaudio-utils avrdude arduino-core-avr arduino-builder
        "${packaging[@]}" desktop-file-utils appstream shared-mime-info lintian)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
